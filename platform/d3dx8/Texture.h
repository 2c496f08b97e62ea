#pragma once
#include "platform/d3d8/Device.h"
#include "platform/d3dx8/ImageFile.h"

#include <cstdint>
#include <string>

namespace Platform
{
/// What D3DXCreateTextureFromFileInMemoryEx reports of the file it read.
struct D3DXIMAGE_INFO
{
    UINT Width = 0; // of the image in the file, which the texture may exceed
    UINT Height = 0;
    UINT Depth = 0;
    UINT MipLevels = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN; // A8R8G8B8 when the file has alpha, else X8R8G8B8
    D3DRESOURCETYPE ResourceType = D3DRTYPE_TEXTURE;
    D3DXIMAGE_FILEFORMAT ImageFileFormat = D3DXIFF_BMP;
};

struct PALETTEENTRY
{
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
};

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_BOX = 5;

/// A texture from a PNG, JPEG, BMP, TGA or DDS file held in memory.
/// - _width and _height 0 or D3DX_DEFAULT take the image's size. When the device refuses a texture of
///   that size, one of the next powers of two is made instead; the image fills its top-left corner and
///   the rest is transparent black. Explicit sizes crop or pad the image the same way (no scaling).
/// - _mip_levels 0 or D3DX_DEFAULT makes the whole chain; lower levels are box-filtered.
/// - _format D3DFMT_UNKNOWN takes A8R8G8B8 for files with alpha, X8R8G8B8 otherwise.
/// - A non-zero _color_key makes texels of exactly that colour (alpha included) transparent black.
/// - _palette must be null. _info, when given, receives the file's description.
/// D3DXERR_INVALIDDATA for a file it cannot read (the reader's reason is then in lastReadError); the
/// device's answer when the texture cannot be made.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* _device, const void* _data, UINT _size, UINT _width,
                                            UINT _height, UINT _mip_levels, DWORD _usage, D3DFORMAT _format,
                                            D3DPOOL _pool, DWORD _filter, DWORD _mip_filter, D3DCOLOR _color_key,
                                            D3DXIMAGE_INFO* _info, PALETTEENTRY* _palette,
                                            IDirect3DTexture8** _texture);

/// Why the last D3DXCreateTextureFromFileInMemoryEx on this thread answered D3DXERR_INVALIDDATA, as the
/// image reader said it ("JPEG image: ...", "TGA image: ..."), as the system's last-error value is kept.
std::string& lastReadError();
} // namespace Platform
