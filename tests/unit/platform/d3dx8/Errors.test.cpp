/*
 * Checks that DXGetErrorString8 turns each listed Direct3D and D3DX result into the spelling of
 * its constant, and a value outside the table into "Unknown".
 */
#include "platform/d3dx8/Errors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
using namespace Platform;

TEST(DXGetErrorString8, NamesEveryResultTheDeviceGives)
{
    const struct
    {
        HRESULT result;
        const char* name;
    } cases[] = {
        {D3D_OK, "D3D_OK"},
        {E_FAIL, "E_FAIL"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
        {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
        {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
        {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
        {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE"},
        {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
        {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT"},
        {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA"},
    };
    // A set drops duplicates, so two constants defined with the same value would leave it smaller
    // than the table.
    std::set<HRESULT> distinct;
    for (const auto& c : cases)
    {
        EXPECT_STREQ(DXGetErrorString8(c.result), c.name);
        // D3D_OK is the one success in the table, so FAILED must be false for it and true for the
        // other results.
        EXPECT_EQ(FAILED(c.result), c.result != D3D_OK) << c.name;
        distinct.insert(c.result);
    }
    EXPECT_EQ(distinct.size(), std::size(cases)); // no two results share a value
    EXPECT_STREQ(DXGetErrorString8(-12345), "Unknown");
}
} // namespace
