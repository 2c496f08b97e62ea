/*
 * Checks the two ways of reading a wave file: readWav loads the samples whole into an sWavData,
 * and readWavInto feeds them to a sound buffer piece by piece. The files are built in memory from
 * a layout, either well formed, with unsuitable header values, or cut short. The last test runs
 * both readers on the same bytes and takes the result of readWav as the expected one.
 */
#include "engine/sound/Wav.h"

#include "tests/unit/support/MemoryFile.h"
#include "tests/unit/support/WavFile.h"

#include "platform/openal/SoundDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace Engine;
using TestSupport::cMemoryFile;
using TestSupport::makeWav;
using TestSupport::sWavLayout;
using namespace std::string_literals;

TEST(Wav, ReadsPlainPcmAndRefusesWhatItCannotPlay)
{
    struct sCase
    {
        const char* what;
        sWavLayout layout;
        const char* error; // null: loads; otherwise a part of the reason
    };
    // The rows pin the limits of the format block: 16 and 1024 bytes load, 14 and 1025 are
    // refused. The data chunk has to follow the format block directly, so even a well-formed chunk
    // between them is an error.
    const sCase cases[] = {
        {"16-bit mono with the 44-byte header", sWavLayout(), nullptr},
        {"8-bit stereo", sWavLayout().setChannels(2).setBits(8), nullptr},
        {"an 18-byte format block is read whole", sWavLayout().setFormatSize(18), nullptr},
        {"a format block of 1024 bytes", sWavLayout().setFormatSize(1024), nullptr},
        {"empty data", sWavLayout().setData(0), nullptr},
        {"a chunk between format and data", sWavLayout().setBetween("LIST\4\0\0\0abcd"s), "\"data\""},
        {"a format block over 1024 bytes", sWavLayout().setFormatSize(1025), "1025 bytes"},
        {"a format block under 16 bytes", sWavLayout().setFormatSize(14), "14 bytes"},
        {"a compressed format", sWavLayout().setTag(2), "format tag 2"},
        {"24 bits", sWavLayout().setBits(24), "24 bits"},
        {"six channels", sWavLayout().setChannels(6), "6 channels"},
        {"no channels", sWavLayout().setChannels(0), "0 channels"},
        {"a sample rate of 0", sWavLayout().setRate(0), "sample rate"},
        {"data larger than the file", sWavLayout().setDataSize(0xFFFFFFF0u), "bytes are left"},
        {"data cut short", sWavLayout().setDataSize(100), "bytes are left"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        cMemoryFile file(makeWav(c.layout));
        sWavData wav;
        String error;
        const Bool ok = readWav(&file, wav, &error);
        if (!c.error)
        {
            // A failed ASSERT leaves the whole test, so the rows after it do not run; the EXPECT
            // lines let the loop go on.
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(wav.size, c.layout.data_size);
            EXPECT_EQ(wav.channels, c.layout.channels);
            EXPECT_EQ(wav.bits, c.layout.bits);
            EXPECT_EQ(wav.frequency, static_cast<Int>(c.layout.rate));
            // Holds for the row with empty data too: a successful read gives a non-null pointer
            // even when size is 0, so data tells success from failure and size does not.
            EXPECT_TRUE(wav.data);
        }
        else
        {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), String::npos) << error;
            EXPECT_FALSE(wav.data);
            EXPECT_EQ(wav.size, 0u);
        }
    }
}

TEST(Wav, RefusesFilesThatAreNoWaveOrEndEarly)
{
    const std::string good = makeWav(sWavLayout());
    // The s suffix keeps the zero bytes inside a literal; a plain literal would end at the first
    // one. The cuts follow the 44-byte header: 10 ends inside the first 12 bytes, 30 leaves 10 of
    // the 16 format bytes, and 38 leaves 2 bytes after the format block, which ends at 36.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"an Ogg stream", "OggS\0\2\0\0\0\0\0\0\0\0\0\0"s},
        {"RIFF of another kind", "RIFF\0\0\0\0AVI fmt "s},
        {"cut inside the header", good.substr(0, 10)},
        {"cut inside the format block", good.substr(0, 30)},
        {"cut before the data chunk", good.substr(0, 38)},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        cMemoryFile file(bytes);
        sWavData wav;
        // The error argument may be left out.
        EXPECT_FALSE(readWav(&file, wav));
    }
}

TEST(Wav, ReadingAgainFreesWhatWasThereAndFreeKeepsTheFormat)
{
    sWavData wav;
    cMemoryFile first(makeWav(sWavLayout().setData(4).setChannels(2)));
    ASSERT_TRUE(readWav(&first, wav));
    // Freeing clears the samples and the size but leaves the format fields, so channels is still
    // 2. The same struct can then be passed to another read, and a failed one leaves its size at
    // 0.
    freeWav(wav);
    EXPECT_FALSE(wav.data);
    EXPECT_EQ(wav.size, 0u);
    EXPECT_EQ(wav.channels, 2);
    cMemoryFile bad("RIFF");
    EXPECT_FALSE(readWav(&bad, wav));
    EXPECT_EQ(wav.size, 0u);
}

// Keeps what the device is given, and the largest single piece.
class cPieceBuffer : public Platform::iSoundBuffer
{
public:
    bool create(int _frequency, int _bits, int _channels, int) override
    {
        format = {_frequency, _bits, _channels};
        return true;
    }
    bool setData(const std::uint8_t* _data, int _size) override
    {
        // A null pointer only reserves the size, filled with zeros, for setPart to fill in. It
        // counts as 0 in largest, because no samples were handed over.
        data.assign(std::size_t(_size), 0);
        if (_data)
            std::copy(_data, _data + _size, data.begin());
        largest = std::max(largest, std::size_t(_size) * (_data != nullptr));
        return true;
    }
    bool setPart(int _offset, const std::uint8_t* _data, int _size) override
    {
        // There is no bounds check here: setData must have reserved at least _offset + _size bytes
        // before.
        std::copy(_data, _data + _size, data.begin() + _offset);
        largest = std::max(largest, std::size_t(_size));
        return true;
    }
    std::vector<int> format;
    std::vector<std::uint8_t> data;
    std::size_t largest = 0;
};

TEST(Wav, ALongSoundGoesToTheDeviceInPiecesAndIsNeverHeldWhole)
{
    // 2.5 MiB of samples, each byte telling its place
    const std::string file = makeWav(sWavLayout().setData(5 * 512 * 1024).setChannels(2));
    cMemoryFile whole(file);
    sWavData read;
    ASSERT_TRUE(readWav(&whole, read));
    // A second file object, so that this reader also starts at the first byte.
    cMemoryFile again(file);
    cPieceBuffer device;
    String error;
    ASSERT_TRUE(readWavInto(&again, device, &error)) << error;
    EXPECT_EQ(device.format, (std::vector<int>{read.frequency, read.bits, read.channels}));
    ASSERT_EQ(device.data.size(), read.size);
    // A piece that was left out would show as zeros from setData, and a misplaced one as bytes in
    // the wrong position.
    EXPECT_TRUE(std::equal(device.data.begin(), device.data.end(), read.data.get()));
    // 2621440 bytes with at most 1048576 in one piece take at least three pieces.
    EXPECT_LE(device.largest, 1024u * 1024u);

    // A file cut inside its data is refused, as readWav refuses it.
    cMemoryFile cut(file.substr(0, file.size() - 1));
    EXPECT_FALSE(readWavInto(&cut, device, &error));
    EXPECT_EQ(error, "data of 2621440 bytes, but 2621439 bytes are left in the file");
}
} // namespace
