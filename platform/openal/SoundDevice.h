#pragma once
#include <cstdint>

// The audio device, its voices (sources that play one buffer each) and its PCM buffers. The program
// plays every sound through these interfaces; the OpenAL Soft implementation is made by
// createALSoundDevice, and tests put a device of their own in its place. Failures are reported by a
// false or null result only: nothing here throws or logs. Main thread only.
namespace Platform
{
class iSoundBuffer;

class iSoundSource
{
public:
    virtual ~iSoundSource() = default;
    virtual void setBuffer(iSoundBuffer* _buffer) = 0;
    virtual void detachBuffer() = 0;
    virtual bool hasBuffer() = 0;
    /// Resumes a paused source; starts a stopped or playing one from the beginning.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setLooping(bool _loop) = 0;
    virtual bool isLooping() = 0;
    virtual void setGain(float _gain) = 0;
    virtual float getGain() = 0;
    virtual void setPitch(float _pitch) = 0;
    virtual float getPitch() = 0;
    virtual bool isPlaying() = 0;
    virtual bool isPaused() = 0;
};

class iSoundBuffer
{
public:
    virtual ~iSoundBuffer() = default;
    /// Makes the device's buffer (a second call replaces the first) and keeps the format for setData;
    /// _size is not used.
    virtual bool create(int _frequency, int _bits, int _channels, int _size) = 0;
    /// Uploads interleaved PCM; the device keeps its own copy. 8 bits is 8-bit, any other depth 16-bit;
    /// 1 channel is mono, any other count stereo. Null _data makes room for _size bytes that setPart fills.
    virtual bool setData(const std::uint8_t* _data, int _size) = 0;
    /// Writes _size bytes at _offset of the room setData made, so that a long sound never needs a second
    /// copy of itself on its way to the device.
    virtual bool setPart(int _offset, const std::uint8_t* _data, int _size) = 0;
};

/// Whoever creates a source or buffer owns it and deletes it before the device is closed.
class iSoundDevice
{
public:
    virtual ~iSoundDevice() = default;
    /// Opens the system's default output with one context; false when there is none.
    virtual bool open() = 0;
    /// Nothing when not open. The destructor does not close: the owner does.
    virtual void close() = 0;
    /// Null when no more voices can be made.
    virtual iSoundSource* createSource() = 0;
    /// Never null; the device buffer is made by iSoundBuffer::create.
    virtual iSoundBuffer* createBuffer() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

/// A closed OpenAL Soft device.
iSoundDevice* createALSoundDevice();
/// The OpenAL buffer format for a channel count and bit depth, as setData picks it.
int alFormatOf(int _channels, int _bits);
} // namespace Platform
