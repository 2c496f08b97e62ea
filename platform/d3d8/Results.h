#pragma once
#include <cstdint>

namespace Platform
{
/// The result of a device call: 0 or above is success, below 0 a failure. The values are our own;
/// only their names and their success or failure mean anything to callers.
using HRESULT = std::int32_t;

constexpr bool SUCCEEDED(HRESULT _result)
{
    return _result >= 0;
}
constexpr bool FAILED(HRESULT _result)
{
    return _result < 0;
}

namespace detail
{
constexpr HRESULT makeFailure(std::uint32_t _code)
{
    return static_cast<HRESULT>(0x80D30000u | _code);
}
} // namespace detail

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT E_FAIL = detail::makeFailure(0x01);
constexpr HRESULT E_OUTOFMEMORY = detail::makeFailure(0x02);
constexpr HRESULT E_NOTIMPL = detail::makeFailure(0x03);
constexpr HRESULT D3DERR_INVALIDCALL = detail::makeFailure(0x10);
constexpr HRESULT D3DERR_NOTAVAILABLE = detail::makeFailure(0x11);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = detail::makeFailure(0x12);
constexpr HRESULT D3DERR_DEVICELOST = detail::makeFailure(0x13);
constexpr HRESULT D3DERR_DEVICENOTRESET = detail::makeFailure(0x14);
constexpr HRESULT D3DERR_NOTFOUND = detail::makeFailure(0x15);
constexpr HRESULT D3DERR_INVALIDDEVICE = detail::makeFailure(0x16);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = detail::makeFailure(0x17);
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = detail::makeFailure(0x18);
constexpr HRESULT D3DXERR_INVALIDDATA = detail::makeFailure(0x20);
} // namespace Platform
