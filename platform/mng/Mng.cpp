#include "platform/mng/Mng.h"

#include "platform/mng/DeclaredSize.h"

#include <libmng.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

// libmng pulls its input through callbacks and draws frames onto a canvas it asks for row by row. Only
// the first frame is kept: the clock stands still, so an animation stops at its first delay, and a file
// that shows too many frames without one is refused. Its own allocations are capped, because an MNG
// may declare images of any size inside it.

namespace Platform
{
namespace
{
constexpr unsigned long LARGEST_SIDE = 8192;
constexpr std::size_t LARGEST_ALLOCATION = std::size_t{LARGEST_SIDE} * LARGEST_SIDE * 8;
constexpr unsigned MAX_REFRESHES = 4096;

struct sDecode
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    unsigned long flags = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    iMngCanvas* target = nullptr;
    std::uint8_t* rows = nullptr; // the target's, once the header is read
    std::size_t pitch = 0;
    unsigned refreshes = 0;
    bool shown = false;
    std::string error;
};

sDecode& decodeOf(mng_handle _handle)
{
    return *static_cast<sDecode*>(mng_get_userdata(_handle));
}

mng_ptr MNG_DECL allocate(mng_size_t _length)
{
    if (_length > LARGEST_ALLOCATION)
        return nullptr;
    return std::calloc(1, _length);
}

void MNG_DECL release(mng_ptr _pointer, mng_size_t)
{
    std::free(_pointer);
}

mng_bool MNG_DECL openStream(mng_handle)
{
    return MNG_TRUE;
}

mng_bool MNG_DECL closeStream(mng_handle)
{
    return MNG_TRUE;
}

mng_bool MNG_DECL readData(mng_handle _handle, mng_ptr _buffer, mng_uint32 _length, mng_uint32p _read)
{
    sDecode& decode = decodeOf(_handle);
    const std::size_t count = std::min<std::size_t>(_length, decode.size - decode.position);
    std::memcpy(_buffer, decode.data + decode.position, count);
    decode.position += count;
    *_read = static_cast<mng_uint32>(count);
    return MNG_TRUE;
}

mng_bool MNG_DECL processHeader(mng_handle _handle, mng_uint32 _width, mng_uint32 _height)
{
    sDecode& decode = decodeOf(_handle);
    if (decode.rows != nullptr)
        return MNG_TRUE; // a later header of the same stream: the canvas stays
    if (_width == 0 || _height == 0 || _width > LARGEST_SIDE || _height > LARGEST_SIDE)
    {
        decode.error = "size " + std::to_string(_width) + " x " + std::to_string(_height) + " is outside 1 to " +
                       std::to_string(LARGEST_SIDE);
        return MNG_FALSE;
    }
    std::size_t pitch = 0;
    std::uint8_t* rows = decode.target->getRows(_width, _height, pitch);
    if (rows == nullptr || pitch < std::size_t{_width} * 4)
    {
        decode.error = "no memory for the pixels";
        return MNG_FALSE;
    }
    // libmng blends onto the canvas: it must start transparent.
    for (std::uint32_t y = 0; y < _height; ++y)
        std::memset(rows + y * pitch, 0, std::size_t{_width} * 4);
    decode.rows = rows;
    decode.pitch = pitch;
    decode.width = _width;
    decode.height = _height;
    return mng_set_canvasstyle(_handle, decode.flags) == MNG_NOERROR ? MNG_TRUE : MNG_FALSE;
}

mng_ptr MNG_DECL canvasLine(mng_handle _handle, mng_uint32 _line)
{
    sDecode& decode = decodeOf(_handle);
    if (decode.rows == nullptr || _line >= decode.height)
        return nullptr;
    return decode.rows + std::size_t{_line} * decode.pitch;
}

mng_bool MNG_DECL refresh(mng_handle _handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
{
    sDecode& decode = decodeOf(_handle);
    decode.shown = true;
    if (++decode.refreshes > MAX_REFRESHES)
    {
        decode.error = "more than " + std::to_string(MAX_REFRESHES) + " frames without a delay";
        return MNG_FALSE;
    }
    return MNG_TRUE;
}

mng_uint32 MNG_DECL tickCount(mng_handle)
{
    return 0;
}

mng_bool MNG_DECL setTimer(mng_handle, mng_uint32)
{
    return MNG_TRUE;
}

mng_bool MNG_DECL onError(mng_handle _handle, mng_int32 _code, mng_int8, mng_chunkid, mng_uint32, mng_int32,
                          mng_int32, mng_pchar _text)
{
    sDecode& decode = decodeOf(_handle);
    if (decode.error.empty())
        decode.error = _text != nullptr && _text[0] != '\0' ? std::string(_text) : "error " + std::to_string(_code);
    return MNG_FALSE;
}

struct sHandleCleanup
{
    void operator()(mng_handle _handle) const { mng_cleanup(&_handle); }
};

/// Pixels of their own for the caller to free with freeData.
class cOwnCanvas : public iMngCanvas
{
public:
    ~cOwnCanvas() { std::free(m_pixels); }
    std::uint8_t* getRows(unsigned long _width, unsigned long _height, std::size_t& _pitch) override
    {
        m_pixels = static_cast<std::uint32_t*>(std::malloc(std::size_t{_width} * _height * 4));
        _pitch = std::size_t{_width} * 4;
        return reinterpret_cast<std::uint8_t*>(m_pixels);
    }
    std::uint32_t* release() { return std::exchange(m_pixels, nullptr); }

private:
    std::uint32_t* m_pixels = nullptr;
};
} // namespace

bool readMNG(const void* _data, std::size_t _size, unsigned long& _width, unsigned long& _height,
             std::uint32_t*& _pixels, unsigned long _flags, std::string* _error)
{
    _pixels = nullptr;
    cOwnCanvas canvas;
    if (!readMNG(_data, _size, _width, _height, canvas, _flags, _error))
        return false;
    _pixels = canvas.release();
    return true;
}

bool readMNG(const void* _data, std::size_t _size, unsigned long& _width, unsigned long& _height,
             iMngCanvas& _canvas, unsigned long _flags, std::string* _error)
{
    sDecode decode;
    decode.target = &_canvas;
    decode.data = static_cast<const std::uint8_t*>(_data);
    decode.size = _data == nullptr ? 0 : _size;
    decode.flags = _flags == MNG_PIXELS_BGRA ? MNG_CANVAS_BGRA8 : MNG_CANVAS_RGBA8;

    const auto fail = [&](const std::string& _reason)
    {
        if (_error != nullptr)
            *_error = _reason;
        return false;
    };
    if (decode.size == 0)
        return fail("no data");
    // A header may declare a canvas its data could never fill: refuse it before libmng allocates it.
    if (std::string unfillable = checkDeclaredSize(decode.data, decode.size); !unfillable.empty())
        return fail(unfillable);
    std::unique_ptr<std::remove_pointer_t<mng_handle>, sHandleCleanup> handle(
        mng_initialize(&decode, allocate, release, MNG_NULL));
    if (!handle)
        return fail("the decoder cannot start");
    mng_handle h = handle.get();
    if (mng_setcb_openstream(h, openStream) != MNG_NOERROR || mng_setcb_closestream(h, closeStream) != MNG_NOERROR ||
        mng_setcb_readdata(h, readData) != MNG_NOERROR || mng_setcb_processheader(h, processHeader) != MNG_NOERROR ||
        mng_setcb_getcanvasline(h, canvasLine) != MNG_NOERROR || mng_setcb_refresh(h, refresh) != MNG_NOERROR ||
        mng_setcb_gettickcount(h, tickCount) != MNG_NOERROR || mng_setcb_settimer(h, setTimer) != MNG_NOERROR ||
        mng_setcb_errorproc(h, onError) != MNG_NOERROR)
        return fail("the decoder cannot be set up");

    // For a single PNG or JNG image, libmng's playback cache holds a second full copy of the pixels beside
    // its stored image. Only an MNG stream has anything to play back (its LOOP chunks need the cache).
    static const std::uint8_t png[4] = {0x89, 'P', 'N', 'G'}, jng[4] = {0x8B, 'J', 'N', 'G'};
    const bool single =
        decode.size >= 4 && (std::memcmp(decode.data, png, 4) == 0 || std::memcmp(decode.data, jng, 4) == 0);
    if (single && mng_set_cacheplayback(h, MNG_FALSE) != MNG_NOERROR)
        return fail("the decoder cannot be set up");
    mng_retcode result = mng_readdisplay(h);
    // libmng hands a picture of several data chunks over in parts, asking for a timer between them.
    for (unsigned parts = 0; result == MNG_NEEDTIMERWAIT && parts < MAX_REFRESHES; ++parts)
        result = mng_display_resume(h);
    if (result != MNG_NOERROR && result != MNG_NEEDTIMERWAIT)
        return fail(decode.error.empty() ? "damaged data (libmng error " + std::to_string(result) + ")"
                                         : decode.error);
    if (decode.rows == nullptr || !decode.shown)
        return fail(decode.error.empty() ? "no image in the data" : decode.error);
    handle.reset();
    _width = decode.width;
    _height = decode.height;
    return true;
}

void freeData(std::uint32_t*& _pixels)
{
    std::free(_pixels);
    _pixels = nullptr;
}
} // namespace Platform
