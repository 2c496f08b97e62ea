/*
 * Plays sounds by short name through the mixer. loadXML fills a map from name to file, and the
 * play methods look a name up there before they fetch its sound from the resource manager. Match
 * and combo sounds wait in m_delayed until process has counted them down by the frame time, then
 * go to playSoundOnce or play. Instances made by play stay in m_instances and are owned here;
 * those createSound returns to other callers are theirs to delete.
 */
#include "src/Common/GameSounds.h"

#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMixer.h"

#include <algorithm>

using namespace Engine;

namespace
{
cSound* findSound(const String& _file)
{
    // The cast gives null when the resource is not a cSound, so callers test the result before
    // using it.
    return dynamic_cast<cSound*>(cResourceManager::getInstance()->getSound(_file));
}
} // namespace

cGameSounds::cGameSounds()
{
    TRACE_BEGIN
    loadXML(cResourceManager::getInstance()->getXML("Sounds/GameSounds.xml"));
    TRACE_END("cGameSounds::cGameSounds()")
}

cGameSounds::~cGameSounds() noexcept(false)
{
    TRACE_BEGIN
    cSoundMixer* mixer = cSoundMixer::getInstance();
    for (auto& [name, instance] : m_instances)
    {
        // Stopped before the delete, so the mixer is not left playing an instance that no longer
        // exists.
        if (mixer)
            mixer->stop(instance);
        delete instance;
    }
    m_instances.clear();
    m_files.clear();
    m_delayed.clear();
    m_onceThisFrame.clear();
    TRACE_END_UNLESS_UNWINDING("cGameSounds::~cGameSounds()")
}

void cGameSounds::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    _xml->getNode("MainTheme", m_mainTheme);
    _xml->getNode("matching_deley", m_matchingDelay);
    Long cycle = static_cast<Long>(m_comboCycle);
    // A negative value is refused, as the unsigned field would turn it into a huge cycle; the
    // previous cycle then stays.
    if (_xml->getNode("ComboSoundsCycle", cycle) && cycle >= 0)
        m_comboCycle = static_cast<UInt>(cycle);
    iXML* child = nullptr;
    String name;
    // Walks all children by index, so settings that read as strings, such as MainTheme, enter the
    // map beside the sounds.
    for (UInt i = 0; _xml->get(i, child, &name); ++i)
    {
        String file;
        if (_xml->getNode(name, file))
            m_files[name] = file;
    }
    TRACE_END("void cGameSounds::loadXML(iXML* _xml)")
}

sSoundInstance* cGameSounds::createSound(const String& _name, Bool _loop, Bool _playNow)
{
    TRACE_BEGIN
    const auto file = m_files.find(_name);
    cSoundMixer* mixer = cSoundMixer::getInstance();
    if (file == m_files.end() || !mixer)
        return nullptr;
    cSound* sound = findSound(file->second);
    return sound ? mixer->createSound(sound, _loop, _playNow) : nullptr;
    TRACE_END("sSoundInstance* cGameSounds::createSound(const String& _name, Bool _loop, Bool _playNow)")
}

void cGameSounds::playSoundOnce(const String& _name)
{
    TRACE_BEGIN
    const auto file = m_files.find(_name);
    cSoundMixer* mixer = cSoundMixer::getInstance();
    if (file == m_files.end() || !mixer || !mixer->isInitialized())
        return;
    if (cSound* sound = findSound(file->second))
        mixer->playOnce(sound);
    TRACE_END("void cGameSounds::playSoundOnce(const String& _name)")
}

Bool cGameSounds::play(const String& _name, Int _variants, Int _mode)
{
    TRACE_BEGIN
    cSoundMixer* mixer = cSoundMixer::getInstance();
    // Instances are stored under the plain name, not the variant's, so one variant still sounding
    // blocks all the others of that name.
    auto kept = m_instances.find(_name);
    if (kept != m_instances.end() && mixer && mixer->isPlaying(kept->second))
        return false;

    String key = _name;
    if (_variants > 1)
    {
        // The kept instance may hold a different variant from the one about to be drawn, so it is
        // dropped and made anew.
        if (kept != m_instances.end())
        {
            if (mixer)
                mixer->stop(kept->second);
            delete kept->second;
            m_instances.erase(kept);
        }
        // Scales the draw to a suffix from 1: with 3 variants, a draw of 20000 gives 60000 / 32768
        // = 1, plus 1, so name2.
        key += std::to_string(_variants * nextRandom() / 32768 + 1);
    }

    if (_mode == 1)
    {
        // Compares the name with its suffix, so two different variants may both play.
        if (std::find(m_onceThisFrame.begin(), m_onceThisFrame.end(), key) != m_onceThisFrame.end())
            return false;
        m_onceThisFrame.push_back(key);
        playSoundOnce(key);
        return true;
    }

    // Looked up again because the erase above leaves the old iterator invalid.
    kept = m_instances.find(_name);
    if (kept == m_instances.end())
    {
        if (sSoundInstance* instance = createSound(key, false, false))
            kept = m_instances.emplace(_name, instance).first;
    }
    if (kept == m_instances.end())
        return false;
    kept->second->paused = false;
    mixer->play(kept->second);
    return true;
    TRACE_END("Bool cGameSounds::play(const String& _name, Int _variants, Int _mode)")
}

void cGameSounds::playDelayed(const String& _name, Float _delay, Int _mode)
{
    m_delayed.push_back({_name, _delay, _mode});
}

void cGameSounds::playComboMatch(Int _count)
{
    TRACE_BEGIN
    const Int cycle = static_cast<Int>(m_comboCycle);
    // Without a cycle the count names its sound directly, which also keeps the division below from
    // dividing by zero.
    if (cycle == 0)
    {
        playDelayed("MatchComboX" + std::to_string(_count), m_matchingDelay, 0);
        return;
    }
    // A count of 7 with a cycle of 3 queues MatchComboX3 twice, then MatchComboX1 for the rest.
    // All get the same delay.
    for (Int i = 0; i < _count / cycle; ++i)
        playDelayed("MatchComboX" + std::to_string(cycle), m_matchingDelay, 0);
    if (_count % cycle != 0)
        playDelayed("MatchComboX" + std::to_string(_count % cycle), m_matchingDelay, 0);
    TRACE_END("void cGameSounds::playComboMatch(Int _count)")
}

void cGameSounds::playMatching(Int _colour)
{
    // Mode 1 lets several matches of one colour that fall due together sound once.
    playDelayed("Matching" + std::to_string(_colour), m_matchingDelay, 1);
}

void cGameSounds::playMusic()
{
    TRACE_BEGIN
    cSoundMixer* mixer = cSoundMixer::getInstance();
    if (mixer && mixer->isInitialized())
        mixer->setMusic(m_mainTheme);
    TRACE_END("void cGameSounds::playMusic()")
}

void cGameSounds::stopMusic()
{
    Engine::stopMusic();
}

void cGameSounds::stopLooped()
{
    if (cSoundMixer* mixer = cSoundMixer::getInstance())
        mixer->stopLooped();
}

void cGameSounds::process()
{
    TRACE_BEGIN
    if (m_delayed.empty())
        return;
    const Float frameTime = cTimer::getInstance()->getFrameTime();
    for (std::size_t i = 0; i < m_delayed.size();)
    {
        m_delayed[i].delay -= frameTime;
        if (m_delayed[i].delay > 0.0f)
        {
            ++i;
            continue;
        }
        // Playing may queue more; take the entry out first.
        const sDelayedSound due = m_delayed[i];
        // The index stays put, since the erase moves the next entry into this place.
        m_delayed.erase(m_delayed.begin() + static_cast<std::ptrdiff_t>(i));
        if (due.mode == 0)
            playSoundOnce(due.name);
        else
            play(due.name, 0, due.mode);
    }
    m_onceThisFrame.clear();
    TRACE_END("void cGameSounds::process()")
}

void dropSoundInstance(sSoundInstance*& _sound)
{
    if (!_sound)
        return;
    if (cSoundMixer* mixer = cSoundMixer::getInstance())
        mixer->stopAndDeleteSound(_sound);
    else
        delete _sound;
    _sound = nullptr;
}

void restartSoundInstance(sSoundInstance* _sound)
{
    if (!_sound)
        return;
    _sound->paused = false;
    if (cSoundMixer* mixer = cSoundMixer::getInstance())
    {
        mixer->stop(_sound);
        mixer->play(_sound);
    }
}
