/*
 * Replaces the sound device by one that plays nothing and records what is asked of it. install()
 * registers a factory with the engine, makeFake() builds the device when the factory is called and
 * remembers it for last(), and the device hands out sources and buffers. Each of them shares its
 * record with the device, so a test can read what happened even after the source or buffer itself
 * is deleted.
 */
#include "tests/unit/support/FakeSoundDevice.h"

#include "engine/sound/SoundDevice.h"

#include <algorithm>

namespace TestSupport
{
namespace
{
using eState = cFakeSoundDevice::eState;

// Kept from install() until the factory runs, as the factory takes no arguments.
cFakeSoundDevice::sOptions g_options;
// Doesn't own the device; its destructor clears this pointer.
cFakeSoundDevice* g_last = nullptr;

class cBuffer : public Platform::iSoundBuffer
{
public:
    // m_keep holds the record alive even if the device goes first, so the reference stays valid up
    // to the destructor's last write.
    explicit cBuffer(std::shared_ptr<cFakeSoundDevice::sBuffer> _record) : m_keep(_record), m_record(*_record) {}
    ~cBuffer() override { m_record.deleted = true; }
    bool create(int _frequency, int _bits, int _channels, int) override
    {
        m_record.frequency = _frequency;
        m_record.bits = _bits;
        m_record.channels = _channels;
        m_record.data.clear();
        return true;
    }
    bool setData(const std::uint8_t* _data, int _size) override
    {
        // Null data still sets the size: the buffer becomes that many zero bytes, which setPart()
        // can fill later.
        if (_data)
            m_record.data.assign(_data, _data + _size);
        else
            m_record.data.assign(std::size_t(_size), 0);
        return true;
    }
    bool setPart(int _offset, const std::uint8_t* _data, int _size) override
    {
        // Negative values are ruled out first, as the casts would turn them into huge sizes. In a
        // buffer of 8 bytes, 2 bytes at offset 6 fit and 3 are refused, with nothing written or
        // counted.
        if (_offset < 0 || _size < 0 || std::size_t(_offset) + std::size_t(_size) > m_record.data.size())
            return false;
        std::copy(_data, _data + _size, m_record.data.begin() + _offset);
        ++m_record.parts;
        return true;
    }
    const cFakeSoundDevice::sBuffer& record() const { return m_record; }

private:
    std::shared_ptr<cFakeSoundDevice::sBuffer> m_keep;
    cFakeSoundDevice::sBuffer& m_record;
};

class cSource : public Platform::iSoundSource
{
public:
    explicit cSource(std::shared_ptr<cFakeSoundDevice::sSource> _record) : m_keep(_record), m_record(*_record) {}
    ~cSource() override { m_record.deleted = true; }
    void setBuffer(Platform::iSoundBuffer* _buffer) override
    {
        // The cast is unchecked, so the buffer has to be one made by this fake.
        m_record.buffer = _buffer ? &static_cast<cBuffer*>(_buffer)->record() : nullptr;
    }
    void detachBuffer() override { m_record.buffer = nullptr; }
    bool hasBuffer() override { return m_record.buffer != nullptr; }
    void play() override
    {
        m_record.state = eState::Playing;
        ++m_record.plays;
        // Notes the buffer attached at this moment, null included, so the order of playing
        // survives later changes of buffer.
        m_record.played.push_back(m_record.buffer);
    }
    void pause() override
    {
        // Only a playing source can pause; a stopped or fresh one keeps its state.
        if (m_record.state == eState::Playing)
            m_record.state = eState::Paused;
    }
    void stop() override
    {
        // A source that has never played stays Initial, so a test can tell it from one that was
        // stopped.
        if (m_record.state != eState::Initial)
            m_record.state = eState::Stopped;
    }
    void setLooping(bool _loop) override { m_record.looping = _loop; }
    bool isLooping() override { return m_record.looping; }
    void setGain(float _gain) override { m_record.gain = _gain; }
    float getGain() override { return m_record.gain; }
    void setPitch(float _pitch) override { m_record.pitch = _pitch; }
    float getPitch() override { return m_record.pitch; }
    bool isPlaying() override { return m_record.state == eState::Playing; }
    bool isPaused() override { return m_record.state == eState::Paused; }

private:
    std::shared_ptr<cFakeSoundDevice::sSource> m_keep;
    cFakeSoundDevice::sSource& m_record;
};

Platform::iSoundDevice* makeFake()
{
    g_last = new cFakeSoundDevice(g_options);
    return g_last;
}
} // namespace

void cFakeSoundDevice::install(const sOptions& _options)
{
    g_options = _options;
    // Forgets the device of an earlier install, so last() is null until the factory has run again.
    g_last = nullptr;
    Engine::setSoundDeviceFactory(makeFake);
}

void cFakeSoundDevice::install()
{
    install(sOptions{});
}

void cFakeSoundDevice::uninstall()
{
    Engine::setSoundDeviceFactory(nullptr);
    g_last = nullptr;
}

cFakeSoundDevice* cFakeSoundDevice::last()
{
    return g_last;
}

cFakeSoundDevice::~cFakeSoundDevice()
{
    // A newer device may have taken the place already, and its pointer must stay.
    if (g_last == this)
        g_last = nullptr;
}

bool cFakeSoundDevice::open()
{
    m_open = m_options.opens;
    return m_open;
}

Platform::iSoundSource* cFakeSoundDevice::createSource()
{
    // A device that failed to open, or was never opened, gives no sources. Records of deleted
    // sources stay in the list and count towards the limit.
    if (!m_open || m_sources.size() >= m_options.max_sources)
        return nullptr;
    m_sources.push_back(std::make_shared<sSource>());
    return new cSource(m_sources.back());
}

Platform::iSoundBuffer* cFakeSoundDevice::createBuffer()
{
    m_buffers.push_back(std::make_shared<sBuffer>());
    return new cBuffer(m_buffers.back());
}
} // namespace TestSupport
