// The CPU cost of the sound mixer's frame step with every voice sounding, on OpenAL Soft's null output
// (or the wave writer, with ALSOFT_CONF): per voice the step asks the source whether it still plays and
// sets its gain and pitch. The device is OpenAL's own, so the figures include the library's calls.
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMixer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace Engine;

namespace
{
// A mixer with _voices looping instances sounding, each at its own volume and pitch.
class cBusyMixer
{
public:
    explicit cBusyMixer(int _voices)
    {
        if (!std::getenv("ALSOFT_CONF"))
            setenv("ALSOFT_DRIVERS", "null", 0);
        m_mixer = std::make_unique<cSoundMixer>();
        if (!m_mixer->isInitialized())
            return;
        m_sound = std::make_unique<cSound>("bench.wav");
        m_sound->m_buffer = g_soundDevice->createBuffer();
        const std::vector<Byte> silence(22050 * 2, 0); // one second of 16-bit mono
        m_sound->m_buffer->create(22050, 16, 1, static_cast<Int>(silence.size()));
        m_sound->m_buffer->setData(silence.data(), static_cast<Int>(silence.size()));
        for (int i = 0; i < _voices; ++i)
        {
            sSoundInstance* instance = m_mixer->createSound(m_sound.get(), true, true);
            instance->volume = 0.5f + 0.01f * static_cast<Float>(i);
            instance->pitch = 1.0f;
            m_instances.push_back(instance);
        }
    }
    ~cBusyMixer()
    {
        for (sSoundInstance* instance : m_instances)
            m_mixer->stopAndDeleteSound(instance);
        m_sound.reset(); // its buffer goes before the device closes
        m_mixer.reset();
    }
    bool ready() const { return m_mixer->isInitialized(); }
    cSoundMixer& mixer() { return *m_mixer; }
    std::size_t sounding() const
    {
        std::size_t count = 0;
        for (sSoundInstance* instance : m_instances)
            count += m_mixer->isPlaying(instance) ? 1 : 0;
        return count;
    }

private:
    std::unique_ptr<cSoundMixer> m_mixer;
    std::unique_ptr<cSound> m_sound;
    std::vector<sSoundInstance*> m_instances;
};

void BM_MixerFrame(benchmark::State& _state)
{
    cBusyMixer busy(static_cast<int>(_state.range(0)));
    if (!busy.ready())
    {
        _state.SkipWithError("no OpenAL output (null or wave) could be opened");
        return;
    }
    for (auto _ : _state)
        busy.mixer().process();
    _state.counters["voices"] = static_cast<double>(busy.sounding());
}
BENCHMARK(BM_MixerFrame)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
} // namespace
