/*
 * Plays sound through OpenAL: a device with one context hands out sources and buffers, each
 * wrapping an OpenAL name that its destructor deletes. A buffer goes through create, setData and
 * perhaps setPart before a source takes it with setBuffer and plays it. The source and buffer
 * calls act on the current context, which open and resume set and suspend and close clear. So open
 * comes first, and sources and buffers are deleted before close.
 */
#include "platform/openal/SoundDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <cstdlib>
#include <dlfcn.h>

// Every OpenAL call is followed by alGetError, so that a failure never lingers into the next call's
// check; only the four results the interfaces report are looked at.
namespace Platform
{
namespace
{
// Has the full variable-argument signature because ALSA calls it through a pointer of exactly that
// type.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// With no sound card, ALSA writes a line to the terminal for every device OpenAL Soft tries, and OpenAL
// Soft one more. The game says once in its own log that there is no sound; ALSA's lines are silenced in
// the copy of the library that OpenAL Soft loads (the handle is kept, so it stays the same copy), and
// OpenAL Soft's unless its log level was asked for.
void quietSoundLibraries()
{
    // The last 0 means "do not overwrite": a level already in the environment stays.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // A static initialiser runs once, so closing and reopening the device does not load the
    // library or set the handler again.
    static const bool quieted = []
    {
        // Without ALSA there is nothing to silence, and open carries on as usual.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa)
            return false;
        using fHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto setHandler = reinterpret_cast<int (*)(fHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler)
            setHandler(&ignoreAlsaError);
        return setHandler != nullptr;
    }();
    (void)quieted;
}

class cALSoundBuffer : public iSoundBuffer
{
public:
    ~cALSoundBuffer() override
    {
        // Name 0 stands for "no buffer". OpenAL does not delete a buffer that a source still
        // holds, so sources detach first.
        if (m_name != 0)
        {
            alDeleteBuffers(1, &m_name);
            alGetError();
        }
    }

    // Makes only the name and keeps the format; the sound's storage comes with setData.
    bool create(int _frequency, int _bits, int _channels, int) override
    {
        if (m_name != 0)
        {
            alDeleteBuffers(1, &m_name);
            alGetError();
            m_name = 0;
        }
        alGenBuffers(1, &m_name);
        if (alGetError() != AL_NO_ERROR)
        {
            // Back to 0 after a failure, so that the destructor has nothing to delete.
            m_name = 0;
            return false;
        }
        m_frequency = _frequency;
        m_bits = _bits;
        m_channels = _channels;
        return true;
    }

    bool setData(const std::uint8_t* _data, int _size) override
    {
        // The size has to be whole sample frames: 16-bit stereo takes 4 bytes each, so one second
        // at 44100 Hz is 176400 bytes.
        alBufferData(m_name, alFormatOf(m_channels, m_bits), _data, _size, m_frequency);
        return alGetError() == AL_NO_ERROR;
    }

    bool setPart(int _offset, const std::uint8_t* _data, int _size) override
    {
        // The format has to match the one the storage was made with, hence both calls derive it
        // from the same members.
        alBufferSubDataSOFT(m_name, alFormatOf(m_channels, m_bits), _data, _offset, _size);
        return alGetError() == AL_NO_ERROR;
    }

    ALuint getName() const { return m_name; }

private:
    ALuint m_name = 0;
    int m_frequency = 0; // samples per second
    int m_bits = 0;
    int m_channels = 0;
};

// Keeps no playing state of its own: getters ask OpenAL each time, so a sound that ran out by
// itself shows as not playing.
class cALSoundSource : public iSoundSource
{
public:
    explicit cALSoundSource(ALuint _name) : m_name(_name) {}
    ~cALSoundSource() override
    {
        if (m_name != 0)
        {
            alDeleteSources(1, &m_name);
            alGetError();
        }
    }

    void setBuffer(iSoundBuffer* _buffer) override
    {
        // The cast is unchecked, so only buffers from this implementation may come here. Null
        // becomes name 0, which detaches. OpenAL changes the buffer only of a source that is not
        // playing or paused, so stop comes first.
        const auto* buffer = static_cast<cALSoundBuffer*>(_buffer);
        setInt(AL_BUFFER, buffer ? static_cast<ALint>(buffer->getName()) : 0);
    }
    void detachBuffer() override { setInt(AL_BUFFER, 0); }
    bool hasBuffer() override { return getInt(AL_BUFFER) != 0; }
    void play() override { call(alSourcePlay); }
    void pause() override { call(alSourcePause); }
    void stop() override { call(alSourceStop); }
    void setLooping(bool _loop) override { setInt(AL_LOOPING, _loop ? AL_TRUE : AL_FALSE); }
    bool isLooping() override { return getInt(AL_LOOPING) == AL_TRUE; }
    void setGain(float _gain) override { setFloat(AL_GAIN, _gain); }
    float getGain() override { return getFloat(AL_GAIN); }
    void setPitch(float _pitch) override { setFloat(AL_PITCH, _pitch); }
    float getPitch() override { return getFloat(AL_PITCH); }
    bool isPlaying() override { return getInt(AL_SOURCE_STATE) == AL_PLAYING; }
    bool isPaused() override { return getInt(AL_SOURCE_STATE) == AL_PAUSED; }

private:
    void call(void (*_function)(ALuint))
    {
        _function(m_name);
        alGetError();
    }
    void setInt(ALenum _parameter, ALint _value)
    {
        alSourcei(m_name, _parameter, _value);
        alGetError();
    }
    ALint getInt(ALenum _parameter)
    {
        // Stays 0 when OpenAL refuses the query, so the callers then read "no" rather than a stray
        // value.
        ALint value = 0;
        alGetSourcei(m_name, _parameter, &value);
        alGetError();
        return value;
    }
    void setFloat(ALenum _parameter, float _value)
    {
        alSourcef(m_name, _parameter, _value);
        alGetError();
    }
    float getFloat(ALenum _parameter)
    {
        ALfloat value = 0.0f;
        alGetSourcef(m_name, _parameter, &value);
        alGetError();
        return value;
    }

    ALuint m_name = 0;
};

// Device and context are either both set or both null between calls, which lets the methods test
// just one of them.
class cALSoundDevice : public iSoundDevice
{
public:
    bool open() override
    {
        if (m_device)
            return true;
        quietSoundLibraries();
        m_device = alcOpenDevice(nullptr);
        if (!m_device)
            return false;
        m_context = alcCreateContext(m_device, nullptr);
        if (!m_context)
        {
            // Undoes the half-finished open, so that a later open can try again and close finds
            // nothing to do.
            alcCloseDevice(m_device);
            m_device = nullptr;
            return false;
        }
        alcMakeContextCurrent(m_context);
        // Sources are never placed: no attenuation by distance.
        alDistanceModel(AL_NONE);
        alGetError();
        alcProcessContext(m_context);
        return true;
    }

    void close() override
    {
        if (!m_device)
            return;
        // The order matters: a context is released before it is destroyed, and a device closes
        // only once its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
        m_context = nullptr;
        m_device = nullptr;
    }

    iSoundSource* createSource() override
    {
        ALuint name = 0;
        alGenSources(1, &name);
        if (alGetError() != AL_NO_ERROR || name == 0)
            return nullptr;
        return new cALSoundSource(name);
    }

    iSoundBuffer* createBuffer() override { return new cALSoundBuffer; }

    void suspend() override
    {
        if (!m_context)
            return;
        // Suspends while the context is still current; resume goes the opposite way, current first
        // and then processing.
        alcSuspendContext(m_context);
        alcMakeContextCurrent(nullptr);
    }

    void resume() override
    {
        if (!m_context)
            return;
        alcMakeContextCurrent(m_context);
        alcProcessContext(m_context);
    }

private:
    ALCdevice* m_device = nullptr;   // null when closed
    ALCcontext* m_context = nullptr; // null when closed
};
} // namespace

iSoundDevice* createALSoundDevice()
{
    return new cALSoundDevice;
}

int alFormatOf(int _channels, int _bits)
{
    if (_channels == 1)
        return _bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return _bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}
} // namespace Platform
