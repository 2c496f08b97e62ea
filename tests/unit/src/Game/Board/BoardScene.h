#pragma once
// A board on the sample data, headless: the engine harness with the game's data copied in, a balance,
// a player with the colours a test opens, and fakes of the level and the tips that count what the
// board tells them.
#include "src/Common/Balance.h"
#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/LevelPlay.h"
#include "tests/unit/support/EngineHarness.h"

#include "engine/UI/View.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace BoardScene
{
/// The running level as the board sees it.
class cFakeLevel : public iLevelPlay
{
public:
    Engine::UInt getBackIndex() const override { return backIndex; }
    void onFinishBoard(void* _data) override
    {
        ++finished;
        finishData = _data;
    }
    void onPlaying() override { ++playing; }
    void addScore(const Engine::Long& _score) override { score += getScoreTaken(_score); }
    /// With a room, the bar takes no more than that in all (a crystal it stands at, say).
    Engine::Long getScoreTaken(const Engine::Long& _score) const override
    {
        return room < 0 ? _score : std::max<Engine::Long>(0, std::min(_score, room - score));
    }
    void decStep() override { ++steps; }
    void takeCrystal() override { ++crystals; }
    Engine::UInt getCrystalsLeft() const override { return crystalsLeft; }
    void decCrystalsLeft() override
    {
        if (crystalsLeft > 0)
            --crystalsLeft;
    }
    Engine::Vector2 getPositionOfNextCrystal() const override { return {300.0f, 0.0f}; }
    Engine::Bool showRedminer() override { return redminer; }
    Engine::UInt getProgressTipCounter() const override { return 0; }
    Engine::Vector2 getPositionOfProgress() const override { return {10.0f, 10.0f}; }
    Engine::Vector2 getTimeBarPosition() const override { return {20.0f, 20.0f}; }

    Engine::UInt backIndex = 0;
    Engine::UInt crystalsLeft = 0;
    Engine::Bool redminer = false;
    int finished = 0;
    void* finishData = nullptr;
    int playing = 0;
    Engine::Long score = 0;
    Engine::Long room = -1;
    int steps = 0;
    int crystals = 0;
};

/// The sample file of the build's data folder.
std::string sampleFile(const std::string& _name);

struct sScene
{
    /// _colours: how many colours (from 0) the player has open at level 0; _levels: up to which level;
    /// _folders: more folders of the sample data to copy in (the tips' windows, say).
    explicit sScene(const std::string& _boardXml = std::string(), Engine::UInt _colours = 6, Engine::UInt _levels = 1,
                    std::initializer_list<const char*> _folders = {});
    ~sScene();

    /// Builds the board under a shown, enabled holder; null and the error text when it refuses.
    cBoard* build();
    /// Queues a full generation and runs frames until the board is full and still (or _frames pass).
    Engine::UInt settle(Engine::UInt _frames = 600);
    Engine::Bool isFullAndStill() const;

    TestSupport::cEngineHarness harness;
    std::unique_ptr<cEffectsManager> effects;
    std::unique_ptr<cBalance> balance;
    std::unique_ptr<cPlayer> player;
    cFakeLevel level;
    std::unique_ptr<Engine::cView> holder;
    cBoard* board = nullptr;
    std::string error;
};
} // namespace BoardScene
