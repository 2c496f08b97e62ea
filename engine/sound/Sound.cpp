#include "engine/sound/Sound.h"

#include "engine/base/Log.h"
#include "engine/sound/Wav.h"

namespace Engine
{
cSound::cSound(const String& _path) : iResource(_path)
{
    load(_path);
}

cSound::~cSound() noexcept(false)
{
    unload();
}

iResource* cSound::make(const String& _path)
{
    return new cSound(_path);
}

// A file the reader refuses is named in the system log, so that a silent sound can be traced.
Bool cSound::load(const String& _path)
{
    unload();
    if (!g_soundDevice)
        return false;
    m_buffer = g_soundDevice->createBuffer();
    if (!m_buffer)
        return false;
    String error;
    if (!loadWavInto(_path, *m_buffer, &error))
    {
        logToSyslog("Sound \"" + _path + "\" stays silent: " + error + ".");
        unload();
        return false;
    }
    return true;
}

void cSound::unload()
{
    delete m_buffer;
    m_buffer = nullptr;
}
} // namespace Engine
