/*
 * Turns a result code into its symbolic name through a switch; the strings are literals, so
 * callers may keep the pointer and must not free it.
 */
#include "platform/d3dx8/Errors.h"

namespace Platform
{
const char* DXGetErrorString8(HRESULT _result)
{
    switch (_result)
    {
// The # operator quotes the argument unexpanded, giving the name rather than its number. Two names
// with the same value cannot both be listed, as duplicate case labels do not compile.
#define SUNSTONES_RESULT_NAME(name)                                                                                    \
    case name:                                                                                                         \
        return #name;
        SUNSTONES_RESULT_NAME(D3D_OK)
        SUNSTONES_RESULT_NAME(E_FAIL)
        SUNSTONES_RESULT_NAME(E_OUTOFMEMORY)
        SUNSTONES_RESULT_NAME(E_NOTIMPL)
        SUNSTONES_RESULT_NAME(D3DERR_INVALIDCALL)
        SUNSTONES_RESULT_NAME(D3DERR_NOTAVAILABLE)
        SUNSTONES_RESULT_NAME(D3DERR_OUTOFVIDEOMEMORY)
        SUNSTONES_RESULT_NAME(D3DERR_DEVICELOST)
        SUNSTONES_RESULT_NAME(D3DERR_DEVICENOTRESET)
        SUNSTONES_RESULT_NAME(D3DERR_NOTFOUND)
        SUNSTONES_RESULT_NAME(D3DERR_INVALIDDEVICE)
        SUNSTONES_RESULT_NAME(D3DERR_DRIVERINTERNALERROR)
        SUNSTONES_RESULT_NAME(D3DERR_WRONGTEXTUREFORMAT)
        SUNSTONES_RESULT_NAME(D3DXERR_INVALIDDATA)
#undef SUNSTONES_RESULT_NAME
    }
    return "Unknown";
}
} // namespace Platform
