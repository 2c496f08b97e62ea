/*
 * Overwrites the shared call-stack text with the failed call and its result, then throws that
 * text; earlier content is lost.
 */
#include "engine/graphics/DirectXError.h"

#include "engine/base/Trace.h"

#include "platform/d3dx8/Errors.h"

namespace Engine
{
void throwDirect3DError(const String& _call, Platform::HRESULT _result)
{
    TRACE_BEGIN
    String& stack = getErrorCallStack();
    stack = "Direct3D function call failed\n" + _call + "\n" + Platform::DXGetErrorString8(_result);
    throw cString(stack);
    TRACE_END("\nCall Stack:")
}
} // namespace Engine
