#include "engine/sound/Wav.h"

#include "engine/base/Bytes.h"
#include "engine/base/Text.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Engine
{
namespace
{
constexpr UInt MIN_FORMAT_SIZE = 16;
constexpr UInt MAX_FORMAT_SIZE = 1024;
constexpr UInt FORMAT_PCM = 1;

Bool readFully(iFile* _file, void* _buffer, ULong _length)
{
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

Bool readWav(iFile* _file, sWavData& _wav, String* _error)
{
    freeWav(_wav);
    if (!_file)
        return refuse(_wav, _error, "no file");
    Byte header[12];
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
    if (_wav.frequency <= 0)
        return refuse(_wav, _error, "a sample rate of 0");

    if (!readFully(_file, chunk, sizeof(chunk)) || std::memcmp(chunk, "data", 4) != 0)
        return refuse(_wav, _error, "no \"data\" chunk right after the format block");
    const UInt size = readLE32(chunk + 4);
    const ULong position = _file->seek(0, eSeekFrom::Current);
    const ULong fileSize = _file->getSize();
    if (position > fileSize || size > fileSize - position)
        return refuse(_wav, _error,
                      "data of " + toString(size) + " bytes, but " + toString(fileSize - std::min(position, fileSize)) +
                          " bytes are left in the file");
    _wav.data.reset(new (std::nothrow) Byte[size == 0 ? 1 : size]);
    if (!_wav.data)
        return refuse(_wav, _error, "no memory for " + toString(size) + " bytes of data");
    _wav.size = size;
    if (!readFully(_file, _wav.data.get(), size))
        return refuse(_wav, _error, "the file ends inside the data");
    return true;
}

Bool loadWavFile(const String& _path, sWavData& _wav, String* _error)
{
    cFileManager* files = cFileManager::getInstance();
    if (!files)
        return refuse(_wav, _error, "no file manager");
    // Asked first, so that a missing file is not also logged by the file manager.
    if (!files->isExist(_path))
        return refuse(_wav, _error, "not found in the data folder");
    std::unique_ptr<iFile> file;
    try
    {
        file = files->open(_path);
    }
    catch (...)
    {
        return refuse(_wav, _error, "cannot be opened");
    }
    const Bool ok = readWav(file.get(), _wav, _error);
    file->close();
    return ok;
}

void freeWav(sWavData& _wav)
{
    _wav.data.reset();
    _wav.size = 0;
}
} // namespace Engine
