/*
 * Checks how a Direct3D error's text is built: throwDirect3DError gives the call and the result's
 * name, and the trace macros add the function it passes through.
 */
#include "engine/graphics/DirectXError.h"

#include "engine/base/Trace.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
void resetDevice()
{
    TRACE_BEGIN
    throwDirect3DError("Reset(&present)", Platform::D3DERR_DEVICELOST);
    TRACE_END("void cGraphics::reset()")
}
} // namespace

TEST(DirectXError, ReportsTheCallAndTheResultNameThenTheCallStack)
{
    try
    {
        resetDevice();
        FAIL() << "no exception";
    }
    catch (const cString& e)
    {
        EXPECT_EQ(e, "Direct3D function call failed\nReset(&present)\nD3DERR_DEVICELOST\n\nCall Stack:\n"
                     "void cGraphics::reset()");
        // The stored text includes the error lines too.
        EXPECT_EQ(getErrorCallStack(), e);
    }
}
