#pragma once
#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/FakeSoundDevice.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class iXML;
}

namespace TestSupport
{
/// A white PNG picture of 4 x 4 pixels.
std::string smallPicture();
/// Options with frames of _frameMs and no callbacks.
cEngineHarness::sOptions frameOptions(Engine::UInt _frameMs);
/// Options that run the game's own start-up, shut-down and display-loss callbacks.
cEngineHarness::sOptions gameOptions(Engine::UInt _frameMs = 16);
/// Writes the smallest data the game's start-up callback needs: the application, loading screen,
/// the smallest balance, sounds and effects files, the exit question, module files that load nothing, a logo
/// sequence of two pictures (fade up 0.2 s, show 1 s, fade down 0.2 s), the menu's screens and panels
/// with their buttons but without pictures or fonts, achievements nobody reaches, comics with no comic and
/// the level screen's layouts.
void writeGameData(const cEngineHarness& _harness);
/// Starts the game and steps the frames up to the logo sequence's first: the managers (sounds, effects,
/// achievements, balance, tips) are made then. Throws when they do not come within a hundred frames.
void startGame(cEngineHarness& _harness);
/// The eleven achievements, every one with the threshold _value, and the popup's layout.
void writeAchievementData(const cEngineHarness& _harness, int _value);
/// The 43 tips, each with its id as its text and _tipAttributes, and the two tip windows: kind 0 with
/// frame arrows, kind 1 without; both 200 x 100 text boxes with a 100 x 40 OK button at (512, 420).
void writeTutorialData(const cEngineHarness& _harness, const std::string& _tipAttributes = "");
/// The same files, by name, for a harness that takes its files before it starts.
std::vector<std::pair<std::string, std::string>> tutorialFiles(const std::string& _tipAttributes = "");
/// The node at a path of child names ("A/B") below a loaded layout's root; a failure names what is missing.
Engine::iXML* layoutNode(const char* _layout, const std::string& _path);
/// Copies the named folders of the game's own data folder, with everything below them.
void copySampleData(const cEngineHarness& _harness, std::initializer_list<const char*> _folders);
/// The shop screen's layout for a balance of _acts acts: buttons, statues, one monument per act with
/// _stagesPerAct stages; _extra goes inside the root (houses, say).
std::string shopLayout(unsigned _acts, unsigned _stagesPerAct, const std::string& _extra = "");
/// The upgrade scroll's layout: each level a medal of _sockets sockets and steps 0 to _maxUpgrade;
/// _levelExtra goes into every level node.
std::string scrollLayout(unsigned _sockets, unsigned _maxUpgrade, const std::string& _levelExtra = "");
/// The enemy's layout with the same animations in groups 0 and 1.
std::string enemyLayout(const std::string& _groupContent);
/// Writes the shop's layouts, the hearts button, the enemy and the unlock panels.
void writeShopLayouts(const cEngineHarness& _harness, unsigned _acts, unsigned _stagesPerAct);
/// The level screen's layouts, without pictures or fonts: the HUD of "Game/Game.xml" (a counter of three
/// frames, 0.5 s each), the in-game menu, the exit question, the level's options and the buy offers.
void writeLevelLayouts(const cEngineHarness& _harness);
/// Lets frames as long as _seconds count whole (the frame clock clamps longer ones).
void allowFramesOf(const cEngineHarness& _harness, Engine::Float _seconds);

/// The game's sound catalogue heard on the fake audio device of a harness with sound on: each sound is a
/// file of its own length, so the buffer a voice plays names the sound.
///
///     cSoundEar ear(harness, {"StartLevel", "BreakCrystal"});   // before the harness starts
///     harness.start(); ... the moment ...
///     ear.heard();   // {"BreakCrystal", "BreakCrystal"}: a name for every play since the last call
class cSoundEar
{
public:
    /// Writes "Sounds/GameSounds.xml" naming _names, with _settings inside it, and a file for each.
    cSoundEar(const cEngineHarness& _harness, std::vector<std::string> _names, const std::string& _settings = "");
    /// A name for every play (a restart or a resume included) since the last call, in name order. The
    /// sounds told end there, but for looping ones.
    std::vector<std::string> heard();
    /// The sounds whose voices play now, in name order.
    std::vector<std::string> sounding() const;

private:
    std::string nameOf(const cFakeSoundDevice::sBuffer* _buffer) const;

    std::vector<std::string> m_names;
    std::vector<std::size_t> m_reported; // plays already told, per voice
};
} // namespace TestSupport
