/*
 * Creates a texture from an image file in memory. The usual way decodes the whole picture, applies
 * the colour key, creates the texture and fills its levels, halving the picture for each next one.
 * A JPEG that needs one level and no colour key is instead decoded straight into the texture, and
 * falls back to the usual way when that cannot be done. The picture is never stretched: it sits at
 * the top left and is cropped or padded with zeros. Decoding failures leave their message in
 * lastReadError.
 */
#include "platform/d3dx8/Texture.h"

#include "platform/d3dx8/detail/ImageReaders.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace Platform
{
namespace
{
// Smallest power of two not below _value: 300 gives 512, 256 stays 256, and 0 gives 1.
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
    // The level may be larger or smaller than the picture. A 300 x 200 picture in a 512 x 256
    // level copies 300 texels and clears 212 in rows 0 to 199, and clears rows 200 to 255 whole.
    const UINT copy_w = std::min(_w, desc.Width);
    for (UINT y = 0; y < desc.Height; ++y)
    {
        // The level's rows are Pitch bytes apart while the source rows are packed, so they cannot
        // be copied in one block.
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
    // Rounds down but not below 1, so 5 x 1 becomes 2 x 1.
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
                        // The clamp matters for a side of 1, where the second sample would lie
                        // outside; the same texel is then counted twice and the divisor stays 4.
                        const UINT sx = std::min(x * 2 + dx, _w - 1), sy = std::min(y * 2 + dy, _h - 1);
                        sum += _pixels[(std::size_t{sy} * _w + sx) * 4 + c];
                    }
                // Adding 2 rounds to nearest: 10, 11, 11, 11 sum to 43 and give 45 / 4 = 11.
                out[(std::size_t{y} * w + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    // Changed only now, as the loops above still index with the old size.
    _w = w;
    _h = h;
    return out;
}
/// A texture of the asked size, or of powers of two where the device refuses that.
HRESULT createTexture(IDirect3DDevice8& _device, UINT _width, UINT _height, UINT _levels, DWORD _usage,
                      D3DFORMAT _format, D3DPOOL _pool, IDirect3DTexture8*& _texture)
{
    HRESULT result = _device.CreateTexture(_width, _height, _levels, _usage, _format, _pool, &_texture);
    // Only these two answers suggest that the size was the trouble; other failures go back at
    // once. After a retry the texture can be larger than asked, so callers read its real size from
    // the level.
    if (result == D3DERR_INVALIDCALL || result == D3DERR_NOTAVAILABLE)
        result = _device.CreateTexture(nextPowerOfTwo(_width), nextPowerOfTwo(_height), _levels, _usage, _format,
                                       _pool, &_texture);
    return result;
}

// Describes the picture in the file, not the texture, which may differ in size, format and levels.
// A caller that wants no description passes null.
void fillInfo(D3DXIMAGE_INFO* _info, UINT _width, UINT _height, bool _alpha, D3DXIMAGE_FILEFORMAT _format)
{
    if (_info == nullptr)
        return;
    _info->Width = _width;
    _info->Height = _height;
    _info->Depth = 1;
    _info->MipLevels = 1;
    _info->Format = _alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    _info->ResourceType = D3DRTYPE_TEXTURE;
    _info->ImageFileFormat = _format;
}

/// A JPEG decoded straight into the locked rows of a one-level texture: no image of its own in between.
/// D3DERR_NOTAVAILABLE when the texture comes out smaller than the picture (the general path crops it).
HRESULT createJpegTexture(IDirect3DDevice8& _device, const std::uint8_t* _data, std::size_t _size, UINT _width,
                          UINT _height, DWORD _usage, D3DFORMAT _format, D3DPOOL _pool, D3DXIMAGE_INFO* _info,
                          IDirect3DTexture8*& _texture)
{
    // The size is known once the decoder is constructed, while the pixels follow in decodeInto.
    // That lets the texture be created in between.
    std::unique_ptr<detail::cJpegDecoder> jpeg;
    try
    {
        jpeg = std::make_unique<detail::cJpegDecoder>(_data, _size);
    }
    catch (const std::exception& _error)
    {
        lastReadError() = _error.what();
        return D3DXERR_INVALIDDATA;
    }
    const UINT width = _width == 0 || _width == D3DX_DEFAULT ? jpeg->width() : _width;
    const UINT height = _height == 0 || _height == D3DX_DEFAULT ? jpeg->height() : _height;
    IDirect3DTexture8* texture = nullptr;
    HRESULT result = createTexture(_device, width, height, 1, _usage,
                                   _format == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : _format, _pool, texture);
    if (FAILED(result))
        return result;
    // Releases the texture on each return below, until owned.release() hands it to the caller.
    std::unique_ptr<IDirect3DTexture8, void (*)(IDirect3DTexture8*)> owned(texture,
                                                                          [](IDirect3DTexture8* _t) { _t->Release(); });
    D3DSURFACE_DESC desc;
    if (FAILED(result = texture->GetLevelDesc(0, &desc)))
        return result;
    // decodeInto writes the whole picture, so it must fit. A 640 x 480 JPEG asked for as 256 x 256
    // leaves here, before anything is locked.
    if (desc.Width < jpeg->width() || desc.Height < jpeg->height())
        return D3DERR_NOTAVAILABLE;
    D3DLOCKED_RECT locked;
    if (FAILED(result = texture->LockRect(0, &locked, nullptr, 0)))
        return result;
    auto* rows = static_cast<std::uint8_t*>(locked.pBits);
    const std::size_t pitch = std::size_t(locked.Pitch);
    try
    {
        jpeg->decodeInto(rows, pitch);
    }
    catch (const std::exception& _error)
    {
        // Unlocked first, since returning releases the texture.
        texture->UnlockRect(0);
        lastReadError() = _error.what();
        return D3DXERR_INVALIDDATA;
    }
    // A texture larger than the picture is transparent black around it.
    for (UINT y = 0; y < desc.Height; ++y)
    {
        // Below the picture the clearing starts at column 0, beside it at the picture's right
        // edge.
        const UINT from = y < jpeg->height() ? jpeg->width() : 0;
        std::memset(rows + y * pitch + std::size_t{from} * 4, 0, std::size_t{desc.Width - from} * 4);
    }
    if (FAILED(result = texture->UnlockRect(0)))
        return result;
    fillInfo(_info, jpeg->width(), jpeg->height(), false, D3DXIFF_JPG);
    _texture = owned.release();
    return D3D_OK;
}
} // namespace

// One text per thread, returned by reference so that the loaders can assign to it. A successful
// load here does not empty it, so it tells something only right after D3DXERR_INVALIDDATA.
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
    // The accepted formats have four bytes a texel in the order the decoders deliver, so rows are
    // copied without conversion.
    if (_format != D3DFMT_UNKNOWN && _format != D3DFMT_A8R8G8B8 && _format != D3DFMT_X8R8G8B8)
        return D3DERR_INVALIDCALL;

    const auto* bytes = static_cast<const std::uint8_t*>(_data);
    // The direct way fills a single level and does not look at the pixels, so more levels or a
    // colour key rule it out.
    if (detail::isJpeg(bytes, _size) && _mip_levels == 1 && _color_key == 0)
    {
        const HRESULT result = createJpegTexture(*_device, bytes, _size, _width, _height, _usage, _format, _pool, _info,
                                                 *_texture);
        // D3DERR_NOTAVAILABLE is the one result that goes on to the general path; success and
        // other failures are final.
        if (result != D3DERR_NOTAVAILABLE)
            return result;
    }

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
            // The key is compared with alpha included. Opaque green, stored as 0, 255, 0, 255,
            // becomes 0xFF00FF00, and a key of 0x0000FF00 would not match it.
            const D3DCOLOR argb = (D3DCOLOR(p[3]) << 24) | (D3DCOLOR(p[2]) << 16) | (D3DCOLOR(p[1]) << 8) | p[0];
            if (argb == _color_key)
                std::memset(p, 0, 4);
        }

    const D3DFORMAT format =
        _format != D3DFMT_UNKNOWN ? _format : image.has_alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    const UINT width = _width == 0 || _width == D3DX_DEFAULT ? image.width : _width;
    const UINT height = _height == 0 || _height == D3DX_DEFAULT ? image.height : _height;
    // A level count of 0 asks the device for the full chain down to 1 x 1.
    const UINT levels = _mip_levels == D3DX_DEFAULT ? 0 : _mip_levels;
    IDirect3DTexture8* texture = nullptr;
    HRESULT result = createTexture(*_device, width, height, levels, _usage, format, _pool, texture);
    if (FAILED(result))
        return result;

    // Copies, because halve shrinks them while fillInfo below still needs the picture's own size.
    UINT w = image.width, h = image.height;
    std::vector<std::uint8_t> pixels = std::move(image.pixels);
    for (UINT level = 0; level < texture->GetLevelCount(); ++level)
    {
        // Each level is made from the one before. In a 512 texture a 300 wide picture takes 150 of
        // the next level's 256, so it keeps its share of the width.
        if (level > 0)
            pixels = halve(pixels, w, h);
        result = fillLevel(*texture, level, pixels.data(), w, h);
        if (FAILED(result))
        {
            // Nothing owns the texture yet on this path, so it is released by hand.
            texture->Release();
            return result;
        }
    }
    fillInfo(_info, image.width, image.height, image.has_alpha, image.format);
    *_texture = texture;
    return D3D_OK;
}
} // namespace Platform
