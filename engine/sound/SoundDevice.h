#pragma once
#include "engine/base/Types.h"
#include "platform/openal/SoundDevice.h"

namespace Engine
{
using Platform::iSoundBuffer;
using Platform::iSoundDevice;
using Platform::iSoundSource;

/// The one open audio device of the process, null when there is none. The sound mixer sets and clears
/// it; sounds read it to make their buffers.
extern iSoundDevice* g_soundDevice;

/// Makes a closed device: OpenAL Soft's, or the one a test put in its place.
iSoundDevice* makeSoundDevice();
/// Tests play through a device of their own: _make returns a new closed device on every call. Null
/// restores OpenAL Soft.
void setSoundDeviceFactory(iSoundDevice* (*_make)());

/// Makes and opens a device into g_soundDevice; false (and g_soundDevice unchanged) when it cannot open.
Bool createSoundDevice();
/// Closes and deletes g_soundDevice, if any.
void releaseSoundDevice();
} // namespace Engine
