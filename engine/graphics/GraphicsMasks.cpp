// The read-backs of cGraphics: an image file turned into a one-bit hit mask or into an array of colours.
#include "engine/graphics/Graphics.h"

#include "engine/base/Trace.h"
#include "engine/graphics/DirectXError.h"
#include "engine/graphics/Mask.h"
#include "engine/graphics/PvrDecoder.h"
#include "engine/graphics/TextureCreation.h"
#include "engine/graphics/detail/ImageFileBytes.h"

#include <cstring>
#include <functional>
#include <memory>

namespace Engine
{
namespace
{
using fTexel = std::function<void(UInt _x, UInt _y, const Byte* _bgra)>;

/// Which decoders read an image for its texels: the engine's (JNG, PNG, PVR) before D3DX, or only the JNG
/// decoder for JNG files.
enum class eReadBy
{
    EngineDecoders,
    JngDecoder,
};

/// The image file _path as a texture to read, with its size in _info: through the engine's decoders as
/// _read_by says, else the D3DX way (its own size, A8R8G8B8, in system memory).
std::unique_ptr<Platform::IDirect3DTexture8> readableImage(Platform::IDirect3DDevice8* _device, const String& _path,
                                                           const std::vector<Byte>& _bytes, eReadBy _read_by,
                                                           Platform::D3DXIMAGE_INFO& _info)
{
    using namespace Platform;
    IDirect3DTexture8* texture = nullptr;
    detail::namingImageFile(
        _path,
        [&]
        {
            if (_read_by == eReadBy::EngineDecoders && getTexture(_bytes.data(), _bytes.size(), texture, &_info))
                return;
            if (_read_by == eReadBy::JngDecoder && _bytes.size() >= 4 && std::memcmp(_bytes.data(), "\x8BJNG", 4) == 0)
                return getJNGTexture(_bytes.data(), _bytes.size(), texture, &_info);
            const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
                _device, _bytes.data(), UInt(_bytes.size()), 0, 0, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &_info, nullptr, &texture);
            if (FAILED(result) || !texture)
                throwDirect3DError("D3DXCreateTextureFromFileInMemoryEx(...)", result);
        });
    return std::unique_ptr<IDirect3DTexture8>(texture);
}

/// Calls _texel for every texel of the image in level 0 of _texture, rows by the locked pitch.
void readTexels(Platform::IDirect3DTexture8& _texture, UInt _width, UInt _height, const fTexel& _texel)
{
    using namespace Platform;
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    HRESULT result = _texture.GetLevelDesc(0, &desc);
    if (SUCCEEDED(result))
        result = _texture.LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    if (FAILED(result))
        throwDirect3DError("LockRect(0, &locked, NULL, D3DLOCK_READONLY)", result);
    const UInt width = std::min(_width, desc.Width), height = std::min(_height, desc.Height);
    for (UInt y = 0; y < height; ++y)
    {
        const Byte* row = static_cast<const Byte*>(locked.pBits) + std::size_t(y) * locked.Pitch;
        for (UInt x = 0; x < width; ++x)
            _texel(x, y, row + std::size_t{x} * 4);
    }
    _texture.UnlockRect(0);
}
} // namespace

void cGraphics::getMask(const String& _texture, cMask& _res)
{
    TRACE_BEGIN
    const std::vector<Byte> bytes = detail::readImageFileBytes(_texture);
    if (isPVRFile(bytes.data(), bytes.size()))
        return;
    Platform::D3DXIMAGE_INFO info;
    const auto texture = readableImage(m_device.get(), _texture, bytes, eReadBy::EngineDecoders, info);
    _res.resize(info.Width, info.Height);
    readTexels(*texture, info.Width, info.Height,
               [&](UInt _x, UInt _y, const Byte* _bgra) { _res.set(_x, _y, _bgra[3] != 0); });
    TRACE_END("void cGraphics::getMask(const String& texture, cMask& res)")
}

void cGraphics::getColorMask(const String& _texture, std::vector<DXColor>& _colours, UInt& _width, UInt& _height)
{
    TRACE_BEGIN
    const std::vector<Byte> bytes = detail::readImageFileBytes(_texture);
    if (isPVRFile(bytes.data(), bytes.size()))
        return;
    Platform::D3DXIMAGE_INFO info;
    const auto texture = readableImage(m_device.get(), _texture, bytes, eReadBy::JngDecoder, info);
    _width = info.Width;
    _height = info.Height;
    _colours.assign(std::size_t{_width} * _height, DXColor(0, 0, 0, 0));
    readTexels(*texture, _width, _height,
               [&](UInt _x, UInt _y, const Byte* _bgra)
               {
                   _colours[std::size_t{_y} * _width + _x] =
                       DXColor(_bgra[2] / 255.0f, _bgra[1] / 255.0f, _bgra[0] / 255.0f, _bgra[3] / 255.0f);
               });
    TRACE_END("void cGraphics::getColorMask(const String& texture, std::vector<DXColor>& colours, UInt& width, "
              "UInt& height)")
}
} // namespace Engine
