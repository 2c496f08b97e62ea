// Bytes given to the WAV reader: whatever they hold, the reader either refuses them or returns exactly
// the samples the file holds, in a format the audio device can take. The input is read twice from one
// file holding two copies, so that a read that stops anywhere but at the end of its data shows.
#include "engine/sound/Wav.h"

#include "tests/unit/support/MemoryFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Engine;

namespace
{
UInt formatSizeOf(const std::uint8_t* _data)
{
    return _data[16] | (_data[17] << 8) | (_data[18] << 16) | (static_cast<UInt>(_data[19]) << 24);
}

// A taken file: its samples are the bytes of the file right after the "data" chunk header.
void checkTaken(const sWavData& _wav, const std::string& _file)
{
    const UInt formatSize = formatSizeOf(reinterpret_cast<const std::uint8_t*>(_file.data()));
    const std::size_t start = 28 + formatSize;
    if (formatSize < 16 || formatSize > 1024 || start > _file.size() || _wav.size > _file.size() - start)
        std::abort();
    if ((_wav.bits != 8 && _wav.bits != 16) || (_wav.channels != 1 && _wav.channels != 2) || _wav.frequency <= 0)
        std::abort();
    if (!_wav.data || std::memcmp(_wav.data.get(), _file.data() + start, _wav.size) != 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string copies = bytes + bytes;
    TestSupport::cMemoryFile file(copies);
    sWavData first;
    String error;
    const Bool taken = readWav(&file, first, &error);
    if (!taken)
    {
        if (error.empty() || first.data || first.size != 0)
            std::abort(); // a refusal names its reason and leaves nothing behind
        return 0;
    }
    checkTaken(first, copies);

    // The second copy starts where the first one's data ended when that data ran to its copy's end.
    if (28 + formatSizeOf(data) + first.size == size)
    {
        sWavData second;
        if (!readWav(&file, second) || second.size != first.size ||
            std::memcmp(second.data.get(), first.data.get(), first.size) != 0)
            std::abort();
    }
    return 0;
}
