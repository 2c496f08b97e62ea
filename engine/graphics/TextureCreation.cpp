/*
 * Makes Direct3D textures from images in memory, or blank ones when there is no source.
 * cGraphics::getResource first offers the data to getTexture, which picks a decoder by the leading
 * bytes; whatever that declines goes to D3DX. The decoders picked here end in a cLockedTexture,
 * which keeps the texture locked while pixels are written and owns it until release passes it to
 * the caller, so an exception on the way leaves nothing locked.
 */
#include "engine/graphics/TextureCreation.h"

#include "engine/base/Trace.h"
#include "engine/graphics/DirectXError.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/PvrDecoder.h"

#include "platform/mng/Mng.h"

#include <cstring>
#include <exception>
#include <memory>

namespace Engine
{
namespace
{
const Byte jngSignature[4] = {0x8B, 'J', 'N', 'G'};
const Byte pngSignature[4] = {0x89, 'P', 'N', 'G'};

// The smallest power of two that is not below _value: 100 gives 128, 128 stays 128 and 0 gives 1.
UInt powerOfTwoAbove(ULong _value)
{
    UInt power = 1;
    while (power < _value)
        power *= 2;
    return power;
}

/// An A8R8G8B8 texture in the managed pool for a _width x _height image, locked: the pixels go straight
/// into its top-left corner. A device that refuses the size gets powers of two.
class cLockedTexture
{
public:
    cLockedTexture(ULong _width, ULong _height)
    {
        using namespace Platform;
        IDirect3DDevice8* device = cGraphics::getInstance() ? cGraphics::getInstance()->getDevice() : nullptr;
        if (!device)
            throw cString("No graphics device to make the texture on");
        IDirect3DTexture8* texture = nullptr;
        HRESULT result =
            device->CreateTexture(UInt(_width), UInt(_height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
        // Any failure leads to the second attempt, not just a refused size. A 100 x 60 image then
        // lies in a 128 x 64 texture, and texture coordinates must be scaled to match.
        if (FAILED(result))
            result = device->CreateTexture(powerOfTwoAbove(_width), powerOfTwoAbove(_height), 1, 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_MANAGED, &texture);
        if (FAILED(result) || !texture)
            throwDirect3DError("CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &res)", result);
        // Owned before the lock is tried: if LockRect fails, the constructor throws and this
        // class's destructor does not run, but the member still gives the texture up.
        m_texture.reset(texture);
        D3DLOCKED_RECT locked;
        result = m_texture->LockRect(0, &locked, nullptr, 0);
        if (FAILED(result))
            throwDirect3DError("LockRect(0, &locked, NULL, 0)", result);
        m_rows = static_cast<Byte*>(locked.pBits);
        // The driver chooses the distance between rows, which may be more than width x 4 bytes, so
        // rows must be stepped by it.
        m_pitch = std::size_t(locked.Pitch);
    }
    ~cLockedTexture()
    {
        // Null rows mean that release has already unlocked the texture and given it away.
        if (m_rows)
            m_texture->UnlockRect(0);
    }
    Byte* rows() const { return m_rows; }
    std::size_t pitch() const { return m_pitch; }
    /// Unlocks the texture and hands it over.
    Platform::IDirect3DTexture8* release()
    {
        // The unlock has to come first, because m_texture is empty once its pointer is released.
        m_texture->UnlockRect(0);
        m_rows = nullptr;
        return m_texture.release();
    }

private:
    std::unique_ptr<Platform::IDirect3DTexture8> m_texture;
    Byte* m_rows = nullptr;
    std::size_t m_pitch = 0;
};

/// The decoder's canvas: a texture made once the image's size is known, decoded into as it stands. The
/// decoder is C code that nothing may throw through: an error waits in the canvas until it returns.
class cTextureCanvas : public Platform::iMngCanvas
{
public:
    std::uint8_t* getRows(unsigned long _width, unsigned long _height, std::size_t& _pitch) override
    {
        try
        {
            m_texture = std::make_unique<cLockedTexture>(_width, _height);
        }
        catch (...)
        {
            m_error = std::current_exception();
            return nullptr;
        }
        _pitch = m_texture->pitch();
        return m_texture->rows();
    }
    std::unique_ptr<cLockedTexture> m_texture;
    std::exception_ptr m_error;
};

// Reports the image's own size, even where the texture was enlarged to powers of two. Other fields
// of the structure are left untouched.
void setImageInfo(Platform::D3DXIMAGE_INFO* _image_info, ULong _width, ULong _height)
{
    if (_image_info)
    {
        _image_info->Width = UInt(_width);
        _image_info->Height = UInt(_height);
    }
}

/// A texture holding _pixels (width x height, blue, green, red, alpha) in its top-left corner.
void makeTexture(const Byte* _pixels, ULong _width, ULong _height, Platform::IDirect3DTexture8*& _res,
                 Platform::D3DXIMAGE_INFO* _image_info)
{
    setImageInfo(_image_info, _width, _height);
    cLockedTexture texture(_width, _height);
    const std::size_t row = std::size_t(_width) * 4;
    // Copied row by row because the source is tightly packed while the texture's rows may have
    // padding: a width of 3 fills 12 bytes of each row.
    for (ULong y = 0; y < _height; ++y)
        std::memcpy(texture.rows() + y * texture.pitch(), _pixels + y * row, row);
    _res = texture.release();
}
} // namespace

Bool getTexture(const void* _source, const ULong& _source_size, Platform::IDirect3DTexture8*& _res,
                Platform::D3DXIMAGE_INFO* _image_info)
{
    TRACE_BEGIN
    const auto* bytes = static_cast<const Byte*>(_source);
    // The signatures are 4 bytes long, so shorter data cannot be compared. On false _res is left
    // as it was, and the caller may try another reader.
    if (_source_size < 4)
        return false;
    if (std::memcmp(bytes, jngSignature, 4) == 0)
    {
        getJNGTexture(_source, _source_size, _res, _image_info);
        return true;
    }
    if (isPVRFile(bytes, _source_size))
    {
        ULong width = 0, height = 0;
        std::vector<Byte> pixels;
        // Data that looks like PVR but does not decode is reported as not handled, so getResource
        // still passes it to D3DX.
        if (!decodePVRTC(bytes, _source_size, width, height, pixels))
            return false;
        makeTexture(pixels.data(), width, height, _res, _image_info);
        return true;
    }
    if (std::memcmp(bytes, pngSignature, 4) == 0)
    {
        // PNG takes the same decoder as JNG; getJNGTexture does not look at the signature itself.
        getJNGTexture(_source, _source_size, _res, _image_info);
        return true;
    }
    return false;
    TRACE_END("Bool getTexture(const void* source, const ULong& source_size, IDirect3DTexture8*& res, "
              "D3DXIMAGE_INFO* image_info)")
}

void getJNGTexture(const void* _source, const ULong& _source_size, Platform::IDirect3DTexture8*& _res,
                   Platform::D3DXIMAGE_INFO* _image_info)
{
    TRACE_BEGIN
    unsigned long width = 0, height = 0;
    cTextureCanvas canvas;
    String reason;
    if (!Platform::readMNG(_source, _source_size, width, height, canvas, Platform::MNG_PIXELS_BGRA, &reason))
    {
        // An error kept by the canvas comes before the decoder's reason, so the caller gets the
        // original exception, such as a failed CreateTexture.
        if (canvas.m_error)
            std::rethrow_exception(canvas.m_error);
        throw cString("Image cannot be decoded: " + reason);
    }
    setImageInfo(_image_info, width, height);
    // The texture leaves the canvas only after a complete decode; on the throws above the canvas
    // unlocks and frees it.
    _res = canvas.m_texture->release();
    TRACE_END("void getJNGTexture(const void* source, const ULong& source_size, IDirect3DTexture8*& res, "
              "D3DXIMAGE_INFO* image_info)")
}

void cGraphics::getResource(const void* _source, const ULong& _source_size, Platform::IDirect3DTexture8*& _res,
                            eResourceLoadType _load_type, Platform::D3DXIMAGE_INFO* _image_info, ULong _w, ULong _h)
{
    TRACE_BEGIN
    using namespace Platform;
    // Cleared first, because the checks below take a null _res as failure even when the result
    // code reports success.
    _res = nullptr;
    noteTextureChange();
    if (!_source)
    {
        HRESULT result = m_device->CreateTexture(UInt(_w), UInt(_h), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL(_load_type), &_res);
        // Only a request for video memory falls back to the managed pool; other failures go on to
        // the throw below.
        if (result == D3DERR_OUTOFVIDEOMEMORY && _load_type == RLT_VIDEOMEM)
            result = m_device->CreateTexture(UInt(_w), UInt(_h), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &_res);
        if (FAILED(result) || !_res)
            throwDirect3DError("CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, pool, &res)", result);
        D3DLOCKED_RECT locked;
        // A new texture's contents are undefined, so it is zeroed, which makes it fully
        // transparent. A refused lock is no error here: the texture is then returned without being
        // cleared.
        if (SUCCEEDED(_res->LockRect(0, &locked, nullptr, 0)))
        {
            std::memset(locked.pBits, 0, std::size_t(locked.Pitch) * _h);
            _res->UnlockRect(0);
        }
        return;
    }
    // On this path _load_type, _w and _h have no effect: the texture goes into the managed pool at
    // the image's own size.
    if (getTexture(_source, _source_size, _res, _image_info))
        return;
    // Shared by both attempts so that they differ only in the pool. One mip level, no filtering,
    // and the pixel format follows the file.
    const auto create = [&](D3DPOOL _pool)
    {
        return D3DXCreateTextureFromFileInMemoryEx(m_device.get(), _source, UInt(_source_size), UInt(_w), UInt(_h), 1,
                                                   0, D3DFMT_UNKNOWN, _pool, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                                   _image_info, nullptr, &_res);
    };
    HRESULT result = create(D3DPOOL(_load_type));
    if (result == D3DERR_OUTOFVIDEOMEMORY && _load_type == RLT_VIDEOMEM)
        result = create(D3DPOOL_MANAGED);
    // Tested before the general failure so that undecodable data reports the reader's message
    // instead of a Direct3D error.
    if (result == D3DXERR_INVALIDDATA)
        throw cString("Image cannot be decoded: " + Platform::lastReadError());
    if (FAILED(result) || !_res)
        throwDirect3DError("D3DXCreateTextureFromFileInMemoryEx(...)", result);
    TRACE_END("void cGraphics::getResource(const void* source, const ULong& source_size, IDirect3DTexture8*& res, "
              "eResourceLoadType load_type, D3DXIMAGE_INFO* image_info, ULong w, ULong h)")
}
} // namespace Engine
