/*
 * Plays buffers through the OpenAL sound device and checks the state that its sources and buffers
 * report. A plain test covers the choice of format, and the others share a fixture that opens a
 * device for each test. Its helpers create buffers and sources, keep ownership of them and hand
 * out raw pointers, which stay valid until TearDown.
 */
#include "platform/openal/SoundDevice.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Runs on OpenAL Soft's null output (ALSOFT_DRIVERS=null): sources play and end as on real hardware.
namespace
{
using namespace Platform;

TEST(ALFormat, FormatsFollowChannelsAndBitsOnly)
{
    struct sCase
    {
        int channels, bits, format;
    };
    // Values without a format of their own fall back: 24 bits use the 16-bit format, and 6
    // channels use stereo.
    const sCase cases[] = {
        {2, 16, AL_FORMAT_STEREO16}, {1, 8, AL_FORMAT_MONO8},   {1, 16, AL_FORMAT_MONO16},
        {2, 8, AL_FORMAT_STEREO8},   {1, 24, AL_FORMAT_MONO16}, {6, 16, AL_FORMAT_STEREO16},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        EXPECT_EQ(alFormatOf(c.channels, c.bits), c.format);
    }
}

class ALSoundDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_device.reset(createALSoundDevice());
        ASSERT_TRUE(m_device->open()) << "OpenAL Soft's null output should always open";
    }
    void TearDown() override
    {
        m_buffers.clear();
        m_sources.clear();
        m_device->close();
        m_device->close(); // a second close does nothing
    }

    // The vector may grow later without harm to the returned pointer, since only the owning
    // pointers move, not the buffers.
    iSoundBuffer* buffer(int _frequency, int _bits, int _channels, const std::vector<std::uint8_t>& _pcm)
    {
        m_buffers.emplace_back(m_device->createBuffer());
        iSoundBuffer* made = m_buffers.back().get();
        EXPECT_TRUE(made->create(_frequency, _bits, _channels, static_cast<int>(_pcm.size())));
        EXPECT_TRUE(made->setData(_pcm.data(), static_cast<int>(_pcm.size())));
        return made;
    }
    iSoundSource* source()
    {
        m_sources.emplace_back(m_device->createSource());
        return m_sources.back().get();
    }

    std::unique_ptr<iSoundDevice> m_device;
    std::vector<std::unique_ptr<iSoundSource>> m_sources; // deleted before the buffers they play
    std::vector<std::unique_ptr<iSoundBuffer>> m_buffers;
};

TEST_F(ALSoundDevice, ASourcePlaysPausesAndStopsItsBuffer)
{
    // One second of sound: 22050 frames of 2 channels x 2 bytes. Together with looping, this keeps
    // the source from ending before the checks.
    iSoundBuffer* tone = buffer(22050, 16, 2, std::vector<std::uint8_t>(22050 * 4, 0x10));
    iSoundSource* voice = source();
    ASSERT_NE(voice, nullptr);
    EXPECT_FALSE(voice->hasBuffer());
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FALSE(voice->isPaused());

    voice->setBuffer(tone);
    voice->setLooping(true);
    voice->setGain(0.25f);
    voice->setPitch(1.5f);
    EXPECT_TRUE(voice->hasBuffer());
    EXPECT_TRUE(voice->isLooping());
    EXPECT_FLOAT_EQ(voice->getGain(), 0.25f);
    EXPECT_FLOAT_EQ(voice->getPitch(), 1.5f);

    voice->play();
    EXPECT_TRUE(voice->isPlaying());
    voice->pause();
    // Paused and playing exclude each other, and stop clears both.
    EXPECT_TRUE(voice->isPaused());
    EXPECT_FALSE(voice->isPlaying());
    voice->stop();
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FALSE(voice->isPaused());
    voice->detachBuffer();
    EXPECT_FALSE(voice->hasBuffer());
}

TEST_F(ALSoundDevice, CreatingABufferAgainReplacesTheFirstAndUploadsInTheNewFormat)
{
    iSoundBuffer* reused = buffer(11025, 8, 1, std::vector<std::uint8_t>(100, 0x80));
    // Created again with size 0, the buffer still takes 400 bytes, which are 100 frames of the new
    // format.
    ASSERT_TRUE(reused->create(44100, 16, 2, 0));
    EXPECT_TRUE(reused->setData(std::vector<std::uint8_t>(400, 0).data(), 400));
    // 16-bit stereo takes whole four-byte frames only.
    EXPECT_FALSE(reused->setData(std::vector<std::uint8_t>(3, 0).data(), 3));
}

TEST_F(ALSoundDevice, ABufferIsFilledInPiecesIntoRoomMadeBeforehand)
{
    m_buffers.emplace_back(m_device->createBuffer());
    iSoundBuffer* pieces = m_buffers.back().get();
    ASSERT_TRUE(pieces->create(22050, 16, 1, 8));
    // Null data reserves the 8 bytes that setPart then fills; no sound is copied yet.
    ASSERT_TRUE(pieces->setData(nullptr, 8));
    const std::vector<std::uint8_t> half(4, 0x22);
    EXPECT_TRUE(pieces->setPart(0, half.data(), 4));
    EXPECT_TRUE(pieces->setPart(4, half.data(), 4));
    // 6 + 4 = 10 exceeds the 8 bytes of room.
    EXPECT_FALSE(pieces->setPart(6, half.data(), 4)); // past the room
    iSoundSource* voice = source();
    voice->setBuffer(pieces);
    voice->play();
    // Four mono frames at 22050 Hz last about 0.2 ms, so the source may already have ended. The
    // check therefore accepts playing or ended, but not paused.
    EXPECT_TRUE(voice->isPlaying() || !voice->isPaused());
}
} // namespace
