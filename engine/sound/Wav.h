#pragma once
#include "engine/base/Types.h"

#include <memory>

namespace Platform
{
class iSoundBuffer;
}

namespace Engine
{
class iFile;

/// PCM samples and their format, as read from a WAV file. A fresh record is empty.
struct sWavData
{
    std::unique_ptr<Byte[]> data; // interleaved samples; null when empty
    UInt size = 0;                // bytes of data
    Int bits = 0;                 // per sample: 8 or 16
    Int frequency = 0;            // samples per second
    Int channels = 0;             // 1 or 2
};

/// Reads a RIFF/WAVE file from its current position: "fmt " first, then "data" at once. Only PCM with 8
/// or 16 bits and 1 or 2 channels is taken; a format block outside 16 to 1024 bytes, sizes the file
/// cannot back and short reads are refused. False with the reason in _error (when given); the record is
/// then empty.
Bool readWav(iFile* _file, sWavData& _wav, String* _error = nullptr);
/// Reads the header as readWav does and leaves the file at the first sample; _wav has the format and
/// size but no data.
Bool readWavHeader(iFile* _file, sWavData& _wav, String* _error = nullptr);
/// Reads the file as readWav does, straight into the device's buffer a piece at a time.
Bool readWavInto(iFile* _file, Platform::iSoundBuffer& _buffer, String* _error = nullptr);
/// Opens the path through the file manager and reads it; false when it cannot be opened or read.
Bool loadWavFile(const String& _path, sWavData& _wav, String* _error = nullptr);
/// Opens the path through the file manager and reads it into the device's buffer.
Bool loadWavInto(const String& _path, Platform::iSoundBuffer& _buffer, String* _error = nullptr);
/// Frees the samples; the format fields stay.
void freeWav(sWavData& _wav);
} // namespace Engine
