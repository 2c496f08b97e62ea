#pragma once
#include "src/Common/Balance.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Game/Game.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TestSupport
{
/// The level screen's controller with its HUD on the headless engine, without the board: a balance of
/// one act (marks 10, 20, 30, start 30, win score 1000, two crystals), a player "Ann" with 100 stars,
/// and HUD layouts without pictures. Frames are 100 ms long.
class cLevelFixture : public ::testing::Test
{
protected:
    /// Writes the level's files; a test may overwrite any of them before start().
    cLevelFixture() : cLevelFixture(false) {}
    /// With _withSound the engine has its sound mixer on the fake audio device and start() makes the
    /// game's sound catalogue ("Sounds/GameSounds.xml") before the level.
    explicit cLevelFixture(bool _withSound);
    ~cLevelFixture() override;

    /// Starts the engine and makes the balance, the player and the controller (under a root view).
    void start();
    /// Throws the level screen away and makes a new controller; starts everything the first time.
    void newLevel();
    /// Steps frames until _done or _limit frames; true when _done held.
    template <class F> bool stepUntil(F _done, int _limit = 1000)
    {
        for (int i = 0; i < _limit; ++i)
        {
            if (_done())
                return true;
            harness.stepFrames(1);
        }
        return _done();
    }
    /// Writes the save file of the current profile with _bytes.
    void writeSave(const std::string& _bytes);
    /// The save file's bytes; empty when there is none.
    std::string readSave() const;
    /// The save file's path on disk.
    std::string savePath() const;

    cEngineHarness harness;
    cGame* game = nullptr;
    Engine::cView* root = nullptr;

private:
    static cEngineHarness::sOptions frameOptions100(bool _withSound);
    bool m_withSound;
    std::unique_ptr<cGameSounds> m_sounds;
    std::unique_ptr<cBalance> m_balance;
    std::unique_ptr<cPlayer> m_player;
};

/// The level's balance with its marks and medal values; the act's other tables are the smallest.
std::string levelBalance(const std::string& _time = R"(bronze="10" silver="20" gold="30" start="30")");
} // namespace TestSupport
