#include "platform/d3dx8/Texture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Platform
{
namespace
{
UINT nextPowerOfTwo(UINT _value)
{
    UINT power = 1;
    while (power < _value)
        power *= 2;
    return power;
}

/// Level _level of _texture from _source (w x h, 4 bytes a texel, rows packed) placed at its top-left.
HRESULT fillLevel(IDirect3DTexture8& _texture, UINT _level, const std::uint8_t* _source, UINT _w, UINT _h)
{
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    HRESULT result = _texture.GetLevelDesc(_level, &desc);
    if (FAILED(result) || FAILED(result = _texture.LockRect(_level, &locked, nullptr, 0)))
        return result;
    auto* rows = static_cast<std::uint8_t*>(locked.pBits);
    const UINT copy_w = std::min(_w, desc.Width);
    for (UINT y = 0; y < desc.Height; ++y)
    {
        std::uint8_t* row = rows + std::size_t(y) * locked.Pitch;
        const UINT copied = y < _h ? copy_w : 0;
        if (copied > 0)
            std::memcpy(row, _source + std::size_t{y} * _w * 4, std::size_t{copied} * 4);
        std::memset(row + std::size_t{copied} * 4, 0, std::size_t{desc.Width - copied} * 4);
    }
    return _texture.UnlockRect(_level);
}

/// Halves an image (w x h) with a 2 x 2 box; sizes of 1 stay 1.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& _pixels, UINT& _w, UINT& _h)
{
    const UINT w = std::max(1u, _w / 2), h = std::max(1u, _h / 2);
    std::vector<std::uint8_t> out(std::size_t{w} * h * 4);
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x)
            for (UINT c = 0; c < 4; ++c)
            {
                unsigned sum = 0;
                for (UINT dy = 0; dy < 2; ++dy)
                    for (UINT dx = 0; dx < 2; ++dx)
                    {
                        const UINT sx = std::min(x * 2 + dx, _w - 1), sy = std::min(y * 2 + dy, _h - 1);
                        sum += _pixels[(std::size_t{sy} * _w + sx) * 4 + c];
                    }
                out[(std::size_t{y} * w + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    _w = w;
    _h = h;
    return out;
}
} // namespace

std::string& lastReadError()
{
    thread_local std::string text;
    return text;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* _device, const void* _data, UINT _size, UINT _width,
                                            UINT _height, UINT _mip_levels, DWORD _usage, D3DFORMAT _format,
                                            D3DPOOL _pool, DWORD, DWORD, D3DCOLOR _color_key, D3DXIMAGE_INFO* _info,
                                            PALETTEENTRY* _palette, IDirect3DTexture8** _texture)
{
    if (_texture == nullptr)
        return D3DERR_INVALIDCALL;
    *_texture = nullptr;
    if (_device == nullptr || _data == nullptr || _size == 0 || _palette != nullptr)
        return D3DERR_INVALIDCALL;
    if (_format != D3DFMT_UNKNOWN && _format != D3DFMT_A8R8G8B8 && _format != D3DFMT_X8R8G8B8)
        return D3DERR_INVALIDCALL;

    sImageFile image;
    try
    {
        image = readImageFile(_data, _size);
    }
    catch (const std::exception& _error)
    {
        lastReadError() = _error.what();
        return D3DXERR_INVALIDDATA;
    }
    if (_color_key != 0)
        for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        {
            std::uint8_t* p = image.pixels.data() + i;
            const D3DCOLOR argb = (D3DCOLOR(p[3]) << 24) | (D3DCOLOR(p[2]) << 16) | (D3DCOLOR(p[1]) << 8) | p[0];
            if (argb == _color_key)
                std::memset(p, 0, 4);
        }

    const D3DFORMAT format =
        _format != D3DFMT_UNKNOWN ? _format : image.has_alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    const UINT width = _width == 0 || _width == D3DX_DEFAULT ? image.width : _width;
    const UINT height = _height == 0 || _height == D3DX_DEFAULT ? image.height : _height;
    const UINT levels = _mip_levels == D3DX_DEFAULT ? 0 : _mip_levels;
    IDirect3DTexture8* texture = nullptr;
    HRESULT result = _device->CreateTexture(width, height, levels, _usage, format, _pool, &texture);
    if (result == D3DERR_INVALIDCALL || result == D3DERR_NOTAVAILABLE)
        result = _device->CreateTexture(nextPowerOfTwo(width), nextPowerOfTwo(height), levels, _usage, format, _pool,
                                        &texture);
    if (FAILED(result))
        return result;

    UINT w = image.width, h = image.height;
    std::vector<std::uint8_t> pixels = std::move(image.pixels);
    for (UINT level = 0; level < texture->GetLevelCount(); ++level)
    {
        if (level > 0)
            pixels = halve(pixels, w, h);
        result = fillLevel(*texture, level, pixels.data(), w, h);
        if (FAILED(result))
        {
            texture->Release();
            return result;
        }
    }
    if (_info != nullptr)
    {
        _info->Width = image.width;
        _info->Height = image.height;
        _info->Depth = 1;
        _info->MipLevels = 1;
        _info->Format = image.has_alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        _info->ResourceType = D3DRTYPE_TEXTURE;
        _info->ImageFileFormat = image.format;
    }
    *_texture = texture;
    return D3D_OK;
}
} // namespace Platform
