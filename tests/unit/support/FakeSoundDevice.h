#pragma once
#include "platform/openal/SoundDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TestSupport
{
/// An audio device that plays nothing and keeps what it was told. Sources play until a test ends them
/// (finish), as a real voice ends with its buffer.
///
///     cFakeSoundDevice::install();            // the engine's next device is a fake one
///     ... make the mixer, play ...
///     cFakeSoundDevice::last()->sources()[0]   // the first voice and its state
///     cFakeSoundDevice::uninstall();
class cFakeSoundDevice : public Platform::iSoundDevice
{
public:
    struct sBuffer;
    enum class eState
    {
        Initial,
        Playing,
        Paused,
        Stopped,
    };
    struct sSource
    {
        const sBuffer* buffer = nullptr;
        eState state = eState::Initial;
        bool looping = false;
        float gain = 1.0f;
        float pitch = 1.0f;
        int plays = 0;                      // play calls, resumes included
        std::vector<const sBuffer*> played; // the buffer of each play call, in order
        bool deleted = false;
    };
    struct sBuffer
    {
        int frequency = 0;
        int bits = 0;
        int channels = 0;
        std::vector<std::uint8_t> data;
        int parts = 0; // pieces written into room made beforehand
        bool deleted = false;
    };
    struct sOptions
    {
        bool opens = true; // false: no audio device
        std::size_t max_sources = 64;
    };

    /// Makes every device the engine asks for a fake one with these options.
    static void install(const sOptions& _options);
    static void install();
    static void uninstall();
    /// The device made last; null before the first.
    static cFakeSoundDevice* last();

    explicit cFakeSoundDevice(const sOptions& _options) : m_options(_options) {}
    ~cFakeSoundDevice() override;

    bool open() override;
    void close() override { m_open = false; }
    Platform::iSoundSource* createSource() override;
    Platform::iSoundBuffer* createBuffer() override;
    void suspend() override {}
    void resume() override {}

    bool isOpen() const { return m_open; }
    /// Every source ever made, in creation order; the records outlive their objects (deleted is set).
    const std::vector<std::shared_ptr<sSource>>& sources() const { return m_sources; }
    const std::vector<std::shared_ptr<sBuffer>>& buffers() const { return m_buffers; }
    /// The sound of the source came to its end.
    static void finish(sSource& _source) { _source.state = eState::Stopped; }

private:
    sOptions m_options;
    bool m_open = false;
    // Shared with the objects made from them: a sound may keep its buffer after the device is gone.
    std::vector<std::shared_ptr<sSource>> m_sources;
    std::vector<std::shared_ptr<sBuffer>> m_buffers;
};
} // namespace TestSupport
