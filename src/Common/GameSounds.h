#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <map>
#include <vector>

namespace Engine
{
class iXML;
struct sSoundInstance;
} // namespace Engine

/// The game's sound catalogue: every sound of "Sounds/GameSounds.xml" by its short name, played
/// fire-and-forget or as one kept instance per name, with random variants; a queue of delayed sounds;
/// combo counts as series of combo sounds; and the main theme. All game code plays sound through it.
class cGameSounds : public Engine::cSingleton<cGameSounds>
{
public:
    /// Reads "Sounds/GameSounds.xml".
    cGameSounds();
    /// Stops and deletes the kept instances.
    ~cGameSounds() noexcept(false) override;

    // Two switches kept for the sound options; nothing reads them yet.
    virtual Engine::Bool& isSoundEnabled() { return m_soundEnabled; }
    virtual void setSoundEnabled(Engine::Bool _enabled) { m_soundEnabled = _enabled; }
    virtual Engine::Bool& isMusicEnabled() { return m_musicEnabled; }
    virtual void setMusicEnabled(Engine::Bool _enabled) { m_musicEnabled = _enabled; }

    virtual void loadXML(Engine::iXML* _xml);
    /// Starts the main theme on the looping music voice.
    virtual void playMusic();
    virtual void stopMusic();
    virtual void stopLooped();
    /// Plays the delayed sounds whose time has come, in queue order.
    virtual void process();

    /// A new instance of the named sound that the caller owns; null for an unknown name or no sound.
    Engine::sSoundInstance* createSound(const Engine::String& _name, Engine::Bool _loop, Engine::Bool _playNow);
    void playSoundOnce(const Engine::String& _name);
    /// Mode 1 plays a name once a frame; other modes keep one instance per name and never restart it
    /// while it sounds. With variants above 1 a random one of name1 ... nameN plays.
    Engine::Bool play(const Engine::String& _name, Engine::Int _variants, Engine::Int _mode);
    void playDelayed(const Engine::String& _name, Engine::Float _delay, Engine::Int _mode);
    /// Queues the combo sounds for a combo of _count, in whole cycles and the rest.
    void playComboMatch(Engine::Int _count);
    /// The match sound of an item colour, after the match delay, once a frame.
    void playMatching(Engine::Int _colour);

    struct sDelayedSound
    {
        Engine::String name;
        Engine::Float delay; // seconds left
        Engine::Int mode;
    };
    const std::vector<sDelayedSound>& getDelayed() const { return m_delayed; }
    const std::map<Engine::String, Engine::String>& getFiles() const { return m_files; }
    const std::map<Engine::String, Engine::sSoundInstance*>& getInstances() const { return m_instances; }
    Engine::Float getMatchingDelay() const { return m_matchingDelay; }
    const Engine::String& getMainTheme() const { return m_mainTheme; }

private:
    Engine::Bool m_soundEnabled = true;
    Engine::Bool m_musicEnabled = true;
    Engine::Float m_matchingDelay = 0.0f;
    Engine::String m_mainTheme;
    Engine::UInt m_comboCycle = 0;
    std::map<Engine::String, Engine::String> m_files;
    std::vector<sDelayedSound> m_delayed;
    std::map<Engine::String, Engine::sSoundInstance*> m_instances; // owned
    std::vector<Engine::String> m_onceThisFrame;
};

/// Stops and deletes an owned sound instance and clears the pointer; null does nothing.
void dropSoundInstance(Engine::sSoundInstance*& _sound);
/// Starts an owned sound instance from its beginning; null does nothing.
void restartSoundInstance(Engine::sSoundInstance* _sound);
