/*
 * Plays particle effects as controls. Particle files are loaded once per path and shared through a
 * cache, while each effect makes its own emitter from the file's first definition. After start(),
 * process() waits out the delay, advances the emitter and counts the time down, and finishRun()
 * then loops, replaces or discards the effect. The clock runs without an emitter too, so owners
 * still get their callback. Position, angle and scale are mirrored in m_pyro, whose dirty flag
 * marks a change.
 */
#include "engine/UI/PyroEffect.h"

#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/files/XML.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/ParticleSwitch.h"
#include "engine/UI/Scavenger.h"

#include "platform/pyro/Emitter.h"
#include "platform/pyro/Exception.h"
#include "platform/pyro/Library.h"
#include "platform/pyro/ParticleFile.h"

#include <algorithm>
#include <map>

namespace Engine
{
namespace
{
// Holds plain pointers: the constructors add an effect and the destructor removes it. As a local
// static, the list exists from its first use.
std::vector<cPyroEffect*>& liveEffects()
{
    static std::vector<cPyroEffect*> effects;
    return effects;
}

/// Loaded particle files by path. They belong to the device's particle library, so the cache holds
/// only while that library lives: a new library (a new device) starts it afresh.
struct sFileCache
{
    std::map<String, Platform::cParticleFile*> files;
    std::uint64_t library = 0; // serial of the library the files belong to
};
Platform::cParticleLibrary* particleLibrary()
{
    cGraphics* graphics = cGraphics::getInstance();
    return graphics ? graphics->getParticleLibrary() : nullptr;
}
/// The cache of the living library, emptied first when its files belong to one that has gone (they were
/// freed with it).
sFileCache& fileCache()
{
    static sFileCache cache;
    const Platform::cParticleLibrary* library = particleLibrary();
    // Compared by serial and not by address, since a new library may be allocated where the old
    // one was. Having no library counts as 0, which also drops the files of the last one.
    const std::uint64_t serial = library ? library->getSerial() : 0;
    if (cache.library != serial)
    {
        cache.files.clear();
        cache.library = serial;
    }
    return cache;
}
} // namespace

long cFilePyro::Read(void* _data, long _size)
{
    // The size is tested before the cast, because a negative one would become a huge unsigned
    // count. A missing file reads as 0 bytes.
    return m_file != nullptr && _size > 0 ? long(m_file->read(_data, ULong(_size))) : 0;
}

long cFilePyro::Write(const void* _data, long _size)
{
    return m_file != nullptr && _size > 0 ? long(m_file->write(_data, ULong(_size))) : 0;
}

long cFilePyro::Seek(long _offset, int _origin)
{
    // The origin is passed on by number, so the caller's values must match those of eSeekFrom.
    return m_file != nullptr ? long(m_file->seek(Long(_offset), eSeekFrom(_origin))) : 0;
}

cPyroEffect::cPyroEffect(cView* _parent, const String& _xml_file) : cControl(_parent)
{
    TRACE_BEGIN
    if (!_xml_file.empty())
        loadXML(cResourceManager::getInstance()->getXML(_xml_file));
    // Registered last: if loading throws, the destructor does not run, and an earlier entry would
    // be left dangling.
    liveEffects().push_back(this);
    TRACE_END("cPyroEffect::cPyroEffect(cView* _parent, const String& _xml_file)")
}

// Copies the settings but not the run: the copy gets a fresh emitter from the same file, and
// start() has to be called on it.
cPyroEffect::cPyroEffect(const cPyroEffect& _prototype)
    : cControl(_prototype), m_pyro_file(_prototype.m_pyro_file), m_live_time(_prototype.m_live_time),
      m_time_delta(_prototype.m_time_delta), m_loop(_prototype.m_loop), m_start_delay(_prototype.m_start_delay),
      m_recreate(_prototype.m_recreate), m_time_multiplier(_prototype.m_time_multiplier)
{
    TRACE_BEGIN
    createFromFile();
    if (m_emitter)
    {
        // Copied field by field, because the whole structure would bring along the pointer to the
        // prototype's emitter.
        const sPyroData& from = _prototype.m_pyro;
        m_pyro.position = from.position;
        m_pyro.position_z = from.position_z;
        m_pyro.offset = from.offset;
        m_pyro.z = from.z;
        m_pyro.scale = from.scale;
        m_pyro.use_local_matrix = from.use_local_matrix;
        m_pyro.angle = from.angle;
    }
    if (_prototype.isShown())
        show();
    liveEffects().push_back(this);
    TRACE_END("cPyroEffect::cPyroEffect(const cPyroEffect& _prototype)")
}

cPyroEffect::~cPyroEffect() noexcept(false)
{
    TRACE_BEGIN
    auto& effects = liveEffects();
    const auto found = std::find(effects.begin(), effects.end(), this);
    if (found != effects.end())
        effects.erase(found);
    destroy();
    TRACE_END_UNLESS_UNWINDING("cPyroEffect::~cPyroEffect()")
}

void cPyroEffect::destroy()
{
    // This pointer refers to the emitter released next, so it is cleared first.
    m_pyro.effect = nullptr;
    m_emitter.reset();
}

void cPyroEffect::enabled()
{
    cControl::enabled();
}

void cPyroEffect::disabled()
{
    cControl::disabled();
}

void cPyroEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cControl::loadXML(_xml);
    readAttribute(_xml, L"pyro_file", m_pyro_file);
    // Needs the file name read just above, and replaces any emitter from an earlier load.
    createFromFile();
    // Read also without an emitter: such an effect still runs its live time out and finishes.
    readAttribute(_xml, L"LiveTime", m_live_time);
    readAttribute(_xml, L"TimeDelta", m_time_delta);
    readAttribute(_xml, L"Loop", m_loop);
    readAttribute(_xml, L"StartDelay", m_start_delay);
    readAttribute(_xml, L"Recreate", m_recreate);
    readAttribute(_xml, L"TimeMultiplier", m_time_multiplier);
    readAttribute(_xml, L"PyroScale", m_pyro.scale);
    m_pyro.offset = Vector2(0.0f, 0.0f);
    readAttribute(_xml, L"PyroOffset", m_pyro.offset);
    readAttribute(_xml, L"PyroOffsetZ", m_pyro.z);
    readAttribute(_xml, L"UseLocalMatrix", m_pyro.use_local_matrix);
    m_pyro.position = getPosition();
    m_pyro.effect = m_emitter.get();
    m_pyro.dirty = true;
    TRACE_END("void cPyroEffect::loadXML(iXML* _xml)")
}

void cPyroEffect::createFromFile()
{
    TRACE_BEGIN
    destroy();
    // An effect not configured yet names no file: it plays as if particles were off.
    if (!areParticlesEnabled() || m_pyro_file.empty())
        return;
    // The file stays the library's property; only the emitter made from it is owned here.
    Platform::cParticleFile* file = loadPyroFile(m_pyro_file);
    const Platform::sEmitterDefinition* definition = file->getEmitter(0);
    if (!definition)
        return; // a file without emitters plays as if particles were off
    try
    {
        m_emitter = file->createEmitter(definition->getName());
    }
    catch (const Platform::CPyroException& error)
    {
        // Library errors leave as a String naming the file, so callers need not know the library's
        // exception type.
        throw String(m_pyro_file + ": " + error.text());
    }
    m_pyro.effect = m_emitter.get();
    m_pyro.dirty = true;
    m_pyro.file = m_pyro_file;
    m_pyro.limited = false;
    TRACE_END("void cPyroEffect::createFromFile()")
}

Platform::cParticleFile* cPyroEffect::loadPyroFile(const String& _path)
{
    TRACE_BEGIN
    Platform::cParticleLibrary* library = particleLibrary();
    if (!library)
        throw String("No particle library to load \"" + _path + "\"");
    sFileCache& cache = fileCache();
    const auto found = cache.files.find(_path);
    if (found != cache.files.end())
        return found->second;

    // The adapter only borrows the opened file, which must therefore outlive the reading below; it
    // closes when the function returns.
    std::unique_ptr<iFile> opened = cFileManager::getInstance()->open(_path);
    cFilePyro adapter(opened.get());
    Platform::cParticleFile* file = nullptr;
    try
    {
        file = library->loadFile(adapter);
    }
    catch (const Platform::CPyroException& error)
    {
        throw String(_path + ": " + error.text());
    }
    try
    {
        file->createTextures();
    }
    catch (const Platform::CPyroException& error)
    {
        // A failure with the textures is logged, not thrown: the file is still cached and used,
        // and the textures are not tried again on the next request.
        logToSyslog(_path + " - crashed: " + error.text());
    }
    // Reached only after a successful load, so a file that failed to load is tried again next
    // time.
    cache.files[_path] = file;
    return file;
    TRACE_END("Platform::cParticleFile* cPyroEffect::loadPyroFile(const String& _path)")
}

void cPyroEffect::start(Float _time, Bool _discard, fPyroCallback _callback, void* _data)
{
    m_start_time = _time;
    m_discard = _discard;
    m_delay_left = m_start_delay;
    // Also without an emitter: the run's end is what owners wait for.
    m_running = true;
    // A positive argument wins over the configured live time: start(2) with a live time of 5 runs
    // for 2.
    m_time_left = _time > 0.0f ? _time : m_live_time > 0.0f ? m_live_time : 0.0f;
    m_pyro.time = 0.0f;
    m_pyro.dirty = true;
    // Other starts leave a stored callback in place, so a looping effect calls it at the end of
    // every round.
    if (_discard && m_time_left > 0.0f)
    {
        m_callback = _callback;
        m_callback_data = _data;
    }
}

void cPyroEffect::process()
{
    TRACE_BEGIN
    cControl::process();
    if (!m_running)
        return;
    followPosition();
    const cTimer* timer = cTimer::getInstance();
    // The multiplier scales the delay as well: a delay of 1 with a multiplier of 2 passes in half
    // a second.
    const Float dt = (timer ? timer->getFrameTime() : 0.0f) * m_time_multiplier;
    if (m_delay_left > 0.0f)
    {
        m_delay_left -= dt;
        // The frame that uses up the delay plays nothing; the effect begins on the next one.
        return;
    }
    processPyroEffect(dt);
    // A live time of exactly 0 means an endless run. Otherwise the run ends once the time left has
    // dropped below zero, not when it equals zero.
    if (m_live_time == 0.0f || !(m_time_left < 0.0f))
        return;
    finishRun();
    TRACE_END("void cPyroEffect::process()")
}

void cPyroEffect::finishRun()
{
    m_time_left = 0.0f;
    m_running = false;
    // Called after the run is marked as stopped. Members are still read afterwards, so the
    // callback must not delete this effect on the spot.
    if (m_callback)
        m_callback(m_callback_data);
    // Looping takes precedence over recreating, and recreating over discarding.
    if (m_loop)
        start(m_start_time, false, nullptr, nullptr);
    else if (m_recreate)
    {
        auto* copy = new cPyroEffect(*this);
        copy->start(m_start_time, false, nullptr, nullptr);
        DISCARD(this);
    }
    else if (m_discard)
        DISCARD(this);
}

void cPyroEffect::processPyroEffect(Float _dt)
{
    // Both clocks move before the emitter test, so an effect without particles finishes on time.
    m_pyro.time += _dt;
    m_time_left -= _dt;
    if (!m_emitter)
        return;
    m_emitter->advance(m_pyro.time, _dt);
    // With a local matrix the particles are emitted at the origin, otherwise at the control's
    // position.
    if (m_pyro.use_local_matrix)
        m_emitter->emit(m_pyro.time, _dt, 0.0f, 0.0f, 0.0f, true);
    else
        m_emitter->emit(m_pyro.time, _dt, m_pyro.position.x, m_pyro.position.y, m_pyro.position_z, true);
}

// Removes the particles only; the clock and the running state go on.
void cPyroEffect::resetParticles()
{
    if (m_emitter)
        m_emitter->clear();
}

void cPyroEffect::followPosition()
{
    const Vector2& position = getPosition();
    if (m_pyro.position.x != position.x || m_pyro.position.y != position.y)
    {
        m_pyro.position = position;
        m_pyro.dirty = true;
    }
}

sPyroData& cPyroEffect::getPyroData()
{
    // Brings the position up to date first, since the control may have moved after the last
    // process().
    followPosition();
    return m_pyro;
}

void cPyroEffect::setPosition(const Vector2& _position)
{
    cControl::setPosition(_position);
    m_pyro.position = getPosition();
    m_pyro.dirty = true;
}

void cPyroEffect::setAngle(Float _degrees)
{
    if (_degrees != getAngle())
        cControl::setAngle(_degrees);
    // The control keeps degrees, the particle data radians: 180 becomes about 3.14.
    m_pyro.angle = _degrees * RADIANS_PER_DEGREE;
    m_pyro.dirty = true;
}

void cPyroEffect::setAlpha(Float _alpha)
{
    // The control keeps the value even without particles: fades of the effect start from it.
    if (_alpha != getAlpha())
    {
        cControl::setAlpha(_alpha);
        m_pyro.dirty = true;
    }
    if (!m_emitter)
        return;
    Float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    // The tint is read first so that only its alpha changes. This also happens when the control's
    // alpha is unchanged, so an emitter made since the last call receives it.
    m_emitter->getTint(r, g, b, a);
    m_emitter->setTint(r, g, b, _alpha);
}

void cPyroEffect::setPyroScale(Float _scale)
{
    m_pyro.scale = _scale;
    m_pyro.dirty = true;
}

void cPyroEffect::makeEffectsStats(iFile*)
{
    TRACE_BEGIN
    for (const auto& [path, file] : fileCache().files)
        sysLogf("pyro file %s: system memory %zu, texture memory %zu", path.c_str(), file->getSystemMemory(),
                file->getTextureMemory());
    for (const cPyroEffect* effect : liveEffects())
        sysLogf("pyro effect %s: enabled %d, visible %d, running %d", effect->m_pyro_file.c_str(),
                int(effect->isEnabled()), int(effect->isShown()), int(effect->m_running));
    TRACE_END("void cPyroEffect::makeEffectsStats(iFile* _unused)")
}

// Returns the list itself, so creating or destroying an effect while iterating over it invalidates
// the iteration.
const std::vector<cPyroEffect*>& cPyroEffect::getLiveEffects()
{
    return liveEffects();
}

std::size_t cPyroEffect::getLoadedFileCount()
{
    // Counts files of the living library only; without one the result is 0.
    return fileCache().files.size();
}
} // namespace Engine
