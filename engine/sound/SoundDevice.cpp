/*
 * Holds the process's single open audio device and decides which kind is made, asking the
 * installed factory or, without one, OpenAL Soft.
 */
#include "engine/sound/SoundDevice.h"

namespace Engine
{
iSoundDevice* g_soundDevice = nullptr;

namespace
{
iSoundDevice* (*g_makeDevice)() = nullptr; // null: OpenAL Soft
} // namespace

iSoundDevice* makeSoundDevice()
{
    return g_makeDevice ? g_makeDevice() : Platform::createALSoundDevice();
}

void setSoundDeviceFactory(iSoundDevice* (*_make)())
{
    g_makeDevice = _make;
}

Bool createSoundDevice()
{
    // The device reaches g_soundDevice only after it has opened, so a failed open leaves nothing
    // half-ready there.
    iSoundDevice* device = makeSoundDevice();
    if (!device->open())
    {
        delete device;
        return false;
    }
    g_soundDevice = device;
    return true;
}

void releaseSoundDevice()
{
    if (!g_soundDevice)
        return;
    g_soundDevice->close();
    delete g_soundDevice;
    g_soundDevice = nullptr;
}
} // namespace Engine
