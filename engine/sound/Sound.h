#pragma once
#include "engine/base/Types.h"
#include "engine/files/Resource.h"
#include "engine/sound/SoundDevice.h"

namespace Engine
{
/// One sound effect as a resource: its samples in an audio buffer of the open device. A sound whose
/// file is missing or unreadable, or that was loaded without an audio device, has no buffer and plays
/// as silence.
class cSound : public iResource
{
public:
    static constexpr Int resourceType = RT_SOUND;

    /// Loads at once; a failure leaves the sound without a buffer and is no error.
    explicit cSound(const String& _path);
    ~cSound() noexcept(false) override;

    /// The resource manager's factory for sound files ("wav", and "ogg", which stays silent).
    static iResource* make(const String& _path);

    Int getType() const override { return RT_SOUND; }
    Bool load(const String& _path);
    void unload();

    iSoundBuffer* m_buffer = nullptr; // owned; null when there is nothing to play
};
} // namespace Engine
