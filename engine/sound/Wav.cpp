/*
 * Reads WAV files of one strict layout and delivers the samples either in memory or straight into
 * a device buffer. Both ways start with readWavHeader, which checks the format and the data size
 * before any sample is read. A reader that fails goes through refuse, which empties the record,
 * passes on the reason and returns false, so each check is a single return. The path versions wrap
 * the stream versions in withWavFile, which finds, opens and closes the file and turns an
 * exception from opening into a plain false.
 */
#include "engine/sound/Wav.h"

#include "engine/base/Bytes.h"
#include "engine/base/Text.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"

#include "platform/openal/SoundDevice.h"

#include <algorithm>
#include <limits>
#include <cstring>
#include <new>
#include <vector>

namespace Engine
{
namespace
{
constexpr UInt MIN_FORMAT_SIZE = 16;
// Also the size of the stack array that takes the format block, so the check against it must come
// before the read.
constexpr UInt MAX_FORMAT_SIZE = 1024;
constexpr UInt FORMAT_PCM = 1;
constexpr UInt READ_PIECE = 1024 * 1024;

Bool readFully(iFile* _file, void* _buffer, ULong _length)
{
    // A short read counts as a failure, so callers never work on a partly filled buffer.
    return _file->read(_buffer, _length) == _length;
}

Bool refuse(sWavData& _wav, String* _error, const String& _reason)
{
    freeWav(_wav);
    if (_error)
        *_error = _reason;
    return false;
}
} // namespace

Bool readWavHeader(iFile* _file, sWavData& _wav, String* _error)
{
    freeWav(_wav);
    if (!_file)
        return refuse(_wav, _error, "no file");
    Byte header[12];
    // The size field in bytes 4 to 7 is not looked at; the data size is checked against the real
    // file further down.
    if (!readFully(_file, header, sizeof(header)) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return refuse(_wav, _error, "not a RIFF/WAVE file");

    Byte chunk[8];
    if (!readFully(_file, chunk, sizeof(chunk)) || std::memcmp(chunk, "fmt ", 4) != 0)
        return refuse(_wav, _error, "no \"fmt \" chunk after the header");
    const UInt formatSize = readLE32(chunk + 4);
    if (formatSize < MIN_FORMAT_SIZE || formatSize > MAX_FORMAT_SIZE)
        return refuse(_wav, _error, "format block of " + toString(formatSize) + " bytes (16 to 1024 expected)");
    Byte format[MAX_FORMAT_SIZE];
    if (!readFully(_file, format, formatSize))
        return refuse(_wav, _error, "the file ends inside the format block");
    // Only the first 16 bytes are used; a longer block is read whole so that the file then stands
    // at the next chunk.
    const UInt tag = readLE16(format);
    _wav.channels = static_cast<Int>(readLE16(format + 2));
    _wav.frequency = static_cast<Int>(readLE32(format + 4));
    _wav.bits = static_cast<Int>(readLE16(format + 14));
    if (tag != FORMAT_PCM)
        return refuse(_wav, _error, "format tag " + toString(tag) + " (only PCM, 1, is played)");
    if (_wav.bits != 8 && _wav.bits != 16)
        return refuse(_wav, _error, toString(_wav.bits) + " bits per sample (8 or 16 expected)");
    if (_wav.channels != 1 && _wav.channels != 2)
        return refuse(_wav, _error, toString(_wav.channels) + " channels (1 or 2 expected)");
    // A rate above 2147483647 turns negative in the cast to Int and is refused here as well.
    if (_wav.frequency <= 0)
        return refuse(_wav, _error, "a sample rate of 0");

    if (!readFully(_file, chunk, sizeof(chunk)) || std::memcmp(chunk, "data", 4) != 0)
        return refuse(_wav, _error, "no \"data\" chunk right after the format block");
    const UInt size = readLE32(chunk + 4);
    // Seeking by 0 moves nothing and gives the current position.
    const ULong position = _file->seek(0, eSeekFrom::Current);
    const ULong fileSize = _file->getSize();
    // The first test keeps the unsigned subtraction from wrapping. With a 16-byte format block the
    // samples start at 12 + 8 + 16 + 8 = 44, so a file of 1044 bytes can back at most 1000 bytes
    // of data.
    if (position > fileSize || size > fileSize - position)
        return refuse(_wav, _error,
                      "data of " + toString(size) + " bytes, but " + toString(fileSize - std::min(position, fileSize)) +
                          " bytes are left in the file");
    _wav.size = size;
    return true;
}

Bool readWav(iFile* _file, sWavData& _wav, String* _error)
{
    if (!readWavHeader(_file, _wav, _error))
        return false;
    const UInt size = _wav.size;
    // Empty data still gets one byte, so a null pointer can only mean that memory ran out; nothrow
    // makes that a refusal instead of an exception.
    _wav.data.reset(new (std::nothrow) Byte[size == 0 ? 1 : size]);
    if (!_wav.data)
        return refuse(_wav, _error, "no memory for " + toString(size) + " bytes of data");
    if (!readFully(_file, _wav.data.get(), size))
        return refuse(_wav, _error, "the file ends inside the data");
    return true;
}

Bool readWavInto(iFile* _file, Platform::iSoundBuffer& _buffer, String* _error)
{
    sWavData wav;
    if (!readWavHeader(_file, wav, _error))
        return false;
    // The device's buffer takes its sizes as Int, so a larger value would turn negative in the
    // casts below.
    if (wav.size > UInt(std::numeric_limits<Int>::max()))
        return refuse(wav, _error, "data of " + toString(wav.size) + " bytes");
    if (!_buffer.create(wav.frequency, wav.bits, wav.channels, Int(wav.size)) ||
        !_buffer.setData(nullptr, Int(wav.size)))
        return refuse(wav, _error, "the sound device takes no buffer of " + toString(wav.size) + " bytes");
    // The samples go to the device a piece at a time: a long sound is never held twice.
    std::vector<Byte> piece(std::min<UInt>(wav.size, READ_PIECE));
    // Data of 2.5 MiB goes as pieces of 1, 1 and 0.5 MiB; empty data skips the loop and succeeds.
    // A failure midway leaves the buffer partly filled, so the caller must not play it.
    for (UInt done = 0; done < wav.size;)
    {
        const UInt count = std::min<UInt>(wav.size - done, READ_PIECE);
        if (!readFully(_file, piece.data(), count))
            return refuse(wav, _error, "the file ends inside the data");
        if (!_buffer.setPart(Int(done), piece.data(), Int(count)))
            return refuse(wav, _error, "the sound device refuses the data");
        done += count;
    }
    return true;
}

namespace
{
// Opens the path through the file manager and reads it with _read; false when it cannot be opened.
template <class tRead> Bool withWavFile(const String& _path, String* _error, tRead _read)
{
    cFileManager* files = cFileManager::getInstance();
    if (!files)
    {
        if (_error)
            *_error = "no file manager";
        return false;
    }
    // Asked first, so that a missing file is not also logged by the file manager.
    if (!files->isExist(_path))
    {
        if (_error)
            *_error = "not found in the data folder";
        return false;
    }
    std::unique_ptr<iFile> file;
    try
    {
        file = files->open(_path);
    }
    catch (...)
    {
        if (_error)
            *_error = "cannot be opened";
        return false;
    }
    // The result is held until the file is closed, so a refused file is closed like a good one.
    const Bool ok = _read(file.get());
    file->close();
    return ok;
}
} // namespace

Bool loadWavFile(const String& _path, sWavData& _wav, String* _error)
{
    // withWavFile can fail before any reader runs, so the record is emptied here first.
    freeWav(_wav);
    return withWavFile(_path, _error, [&](iFile* _file) { return readWav(_file, _wav, _error); });
}

Bool loadWavInto(const String& _path, Platform::iSoundBuffer& _buffer, String* _error)
{
    return withWavFile(_path, _error, [&](iFile* _file) { return readWavInto(_file, _buffer, _error); });
}

void freeWav(sWavData& _wav)
{
    // Data and size go together, so a size never outlives its samples.
    _wav.data.reset();
    _wav.size = 0;
}
} // namespace Engine
