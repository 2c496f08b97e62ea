#include "engine/sound/Wav.h"

#include "tests/unit/support/MemoryFile.h"
#include "tests/unit/support/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(wav.size, c.layout.data_size);
            EXPECT_EQ(wav.channels, c.layout.channels);
            EXPECT_EQ(wav.bits, c.layout.bits);
            EXPECT_EQ(wav.frequency, static_cast<Int>(c.layout.rate));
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
        EXPECT_FALSE(readWav(&file, wav));
    }
}

TEST(Wav, ReadingAgainFreesWhatWasThereAndFreeKeepsTheFormat)
{
    sWavData wav;
    cMemoryFile first(makeWav(sWavLayout().setData(4).setChannels(2)));
    ASSERT_TRUE(readWav(&first, wav));
    freeWav(wav);
    EXPECT_FALSE(wav.data);
    EXPECT_EQ(wav.size, 0u);
    EXPECT_EQ(wav.channels, 2);
    cMemoryFile bad("RIFF");
    EXPECT_FALSE(readWav(&bad, wav));
    EXPECT_EQ(wav.size, 0u);
}
} // namespace
