// The whole frame step of a level screen on the sample data: the level's HUD (backgrounds, bars, texts,
// buttons) over the sample 9 x 9 board, on the headless engine with the recording device (recording
// off). One frame is the engine's loop step: messages, the logic's per-frame pass over the views and
// their tasks, the board's play task and the draw through the sprite batcher into the device.
//   BM_LevelFrameStill: the board plays and waits for a move.
//   BM_LevelFrameMoving: a move is made whenever the board is still, so swaps, matches, falls and
//   refills run through the frames measured.
//   BM_LevelFrameMovingKept: the same with the level and the profile kept on disk after every frame, as the
//   application's hook does: the level is written whenever a move has settled.
//   BM_LevelSave: one write of the settled level's save (its bytes made, written, moved over the old).
#include "engine/base/Random.h"
#include "engine/UI/View.h"
#include "src/Common/Balance.h"
#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Game.h"
#include "src/Game/TimeBar.h"
#include "tests/unit/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
std::string readFile(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class cLevelBench
{
public:
    cLevelBench() : m_harness(options())
    {
        const std::filesystem::path data(SUNSTONES_DATA_DIR);
        for (const char* folder : {"Game", "art", "Effects", "Particles", "fonts", "Shop", "Ui", "UI"})
            if (std::filesystem::exists(data / folder))
                for (const auto& entry : std::filesystem::recursive_directory_iterator(data / folder))
                    if (entry.is_regular_file())
                        m_harness.data(entry.path().lexically_relative(data).generic_string(), readFile(entry.path()));
        for (const char* name : {"Balance.xml", "sys/strings.xml"})
            m_harness.data(name, readFile(data / name));
        m_harness.start();
        m_effects = std::make_unique<cEffectsManager>();
        m_balance = std::make_unique<cBalance>();
        m_player = std::make_unique<cPlayer>(L"Bench");
        m_root = std::make_unique<Engine::cView>();
        m_root->show();
        m_root->enable();
        m_root->absoluteEnable();
        game = new cGame(m_root.get());
        board = new cBoard(game);
        board->hide();
        game->show();
        game->enable();
        game->startGame(false);
        Engine::seedRandom(1);
        for (int i = 0; i < 600 && !still(); ++i)
            m_harness.stepFrames(1);
    }
    ~cLevelBench()
    {
        m_root.reset();
        m_player.reset();
        m_balance.reset();
        m_effects.reset();
    }

    bool still() const
    {
        if (!board->isPlaying() || board->isBusy())
            return false;
        for (const cItem* item : cBoard::sItems)
            if (!item->isIdle())
                return false;
        return cBoard::sItems.size() == board->getCellsCount();
    }
    /// Selects the two items of a move the board hints; false when it has none.
    bool move()
    {
        cBasicItem::sPossibleMove possible;
        if (!board->getPossibleMove(possible))
            return false;
        board->select(*dynamic_cast<cItem*>(possible.first));
        board->select(*dynamic_cast<cItem*>(possible.second));
        return true;
    }
    TestSupport::cEngineHarness& harness() { return m_harness; }
    /// When the level's save was last written (a stat of the file).
    std::filesystem::file_time_type saveStamp()
    {
        std::error_code error;
        return std::filesystem::last_write_time(m_harness.userHome() / "Sunstones" / cGame::getSaveFileName(), error);
    }

    cGame* game = nullptr;
    cBoard* board = nullptr;

private:
    static TestSupport::cEngineHarness::sOptions options()
    {
        TestSupport::cEngineHarness::sOptions options;
        options.frame_ms = 16;
        return options;
    }

    TestSupport::cEngineHarness m_harness;
    std::unique_ptr<cEffectsManager> m_effects;
    std::unique_ptr<cBalance> m_balance;
    std::unique_ptr<cPlayer> m_player;
    std::unique_ptr<Engine::cView> m_root;
};

void BM_LevelFrameStill(benchmark::State& _state)
{
    cLevelBench level;
    if (!level.still())
    {
        _state.SkipWithError("the board never settled");
        return;
    }
    for (auto _ : _state)
        level.harness().stepFrames(1);
    _state.counters["items"] = double(cBoard::sItems.size());
}
BENCHMARK(BM_LevelFrameStill)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameMoving(benchmark::State& _state)
{
    cLevelBench level;
    Engine::UInt moves = 0;
    for (auto _ : _state)
    {
        if (level.still())
            moves += level.move() ? 1 : 0;
        level.harness().stepFrames(1);
    }
    _state.counters["moves"] = benchmark::Counter(double(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelFrameMoving)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_LevelFrameMovingKept(benchmark::State& _state)
{
    cLevelBench level;
    Engine::UInt moves = 0, saves = 0;
    for (auto _ : _state)
    {
        if (level.still())
            moves += level.move() ? 1 : 0;
        level.harness().stepFrames(1);
        const bool profileChanged = cPlayer::getInstance()->isChanged();
        const auto before = level.saveStamp();
        level.game->keepSaved();
        cPlayer::saveChanges();
        saves += (level.saveStamp() != before ? 1 : 0) + (profileChanged ? 1 : 0);
    }
    _state.counters["moves"] = benchmark::Counter(double(moves), benchmark::Counter::kAvgIterations);
    _state.counters["writes"] = benchmark::Counter(double(saves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelFrameMovingKept)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_LevelSave(benchmark::State& _state)
{
    cLevelBench level;
    if (!level.still())
    {
        _state.SkipWithError("the board never settled");
        return;
    }
    cTimeBar* bar = level.game->getTimeBar();
    Engine::Float coming = 0.0f;
    for (auto _ : _state)
    {
        // Another budget each time, so that every save differs from the last and is written.
        coming = coming == 0.0f ? 1.0f : 0.0f;
        bar->clearComingTime();
        bar->addComingTime(coming);
        if (!level.game->saveGame())
        {
            _state.SkipWithError("the level was not written");
            return;
        }
    }
}
BENCHMARK(BM_LevelSave)->Unit(benchmark::kMicrosecond);
} // namespace
