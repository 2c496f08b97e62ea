// Whole levels on the headless engine with the sample board under the level screen: a seeded scripted
// player finds its moves through the board's hint query and clicks them with the mouse, from the start
// counter to the finish panel's suns and the result in the profile; and a level left half-way resumes
// in a second start of the engine on the same per-user folder; with the game's tip catalogue and
// achievements, the board's first tips show and an achievement waits for a tip to close.
#include "src/Game/Game.h"

#include "engine/base/Random.h"
#include "engine/UI/Picture.h"
#include "engine/UI/View.h"
#include "engine/loop/Engine.h"
#include "engine/UI/TextButton.h"
#include "src/Common/AchievementManager.h"
#include "src/main/Application.h"
#include "src/Common/Balance.h"
#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/FinishLevelPanel.h"
#include "src/Game/ProgressBar.h"
#include "src/Game/StartLevelCounter.h"
#include "src/Game/TimeBar.h"
#include "src/Tutorial/BlockingTip.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/Game/LevelFixture.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace Engine;

namespace
{
/// The test balance with an aim of _aim, no crystals, 10 for each item of a match, and the start budget and
/// marks given.
std::string balance(int _aim, const std::string& _time)
{
    std::string text = TestSupport::levelBalance(_time);
    const std::string stage = R"(winScores="1000" crystals="2")";
    text.replace(text.find(stage), stage.size(), R"(winScores=")" + std::to_string(_aim) + R"(" crystals="0")");
    // Every item of a match scores 10, whatever its upgrade.
    const std::string match = "<Level0>10</Level0><Level1/><Level2/>";
    text.replace(text.find(match), match.size(),
                 "<Level0><Up0>10</Up0></Level0><Level1><Up0>10</Up0></Level1><Level2><Up0>10</Up0></Level2>");
    return text;
}

/// The level screen as the level module builds it, on its own engine: the controller under a shown
/// root, the sample board under the controller, 100 ms frames. With _tips, the game's own tip catalogue
/// and achievements are made as the game makes them, on the sample data, and run every frame.
class cLevelScreen
{
public:
    cLevelScreen(const std::filesystem::path& _home, const std::string& _balance, bool _tips = false)
        : m_harness(options(_home))
    {
        TestSupport::writeLevelLayouts(m_harness);
        TestSupport::copySampleData(m_harness, {"Effects", "Particles", "art", "fonts"});
        if (_tips)
            TestSupport::copySampleData(m_harness, {"Tutorial", "Achivments", "UI/Art", "MainMenu/Art"});
        m_harness.data("sys/constants.xml", R"(<constants>
            <game window_title="Sunstones" app_directory="Sunstones" profiles="profiles"/>
            <graphics ShowSysCursor="1" only_windowed="0" back_color="FF1E2A48"/>
            <Time MinFps="5" MaxFps="60"/></constants>)");
        m_harness.data("Balance.xml", _balance);
        m_harness.data("Shop/HeartsButton.xml", R"(<HeartsButton position="512,600" size="100,50" Visible="1" Enable="1"/>)");
        m_harness.start();
        m_effects = std::make_unique<cEffectsManager>();
        if (_tips)
            m_achievements = std::make_unique<cAchievementManager>();
        m_balance = std::make_unique<cBalance>();
        if (_tips)
        {
            m_tips = std::make_unique<cTutorials>(nullptr);
            Engine::cEngine::getInstance()->idle_callback = [](void*) { cApplication::processManagers(); };
        }
        m_player = std::make_unique<cPlayer>(L"Ann");
        if (m_player->getStars() == 0)
            m_player->setStars(100);
        m_root = std::make_unique<cView>();
        m_root->show();
        m_root->enable();
        m_root->absoluteEnable();
        game = new cGame(m_root.get());
        board = new cBoard(game);
        board->hide();
    }
    ~cLevelScreen()
    {
        if (m_tips)
            Engine::cEngine::getInstance()->idle_callback = nullptr;
        m_root.reset();
        m_player.reset();
        m_effects.reset();
        m_achievements.reset();
        m_balance.reset();
        m_tips.reset();
    }

    /// Enters the level as the module does when it runs: a saved level resumes.
    void enter()
    {
        game->show();
        game->enable();
        game->startGame(cGame::isSaveGameExist());
    }
    template <class F> bool stepUntil(F _done, int _limit)
    {
        for (int i = 0; i < _limit && !_done(); ++i)
            m_harness.stepFrames(1);
        return _done();
    }
    /// The board takes the next move: in play, every item still, no sweep or fill running and no match
    /// waiting for the board's next look.
    bool boardReady() const
    {
        if (!board->isPlaying() || !board->isEnabled() || board->isBusy() || !game->getTimeBar()->isEnabled())
            return false;
        for (const cItem* item : cBoard::sItems)
            if (!item->isIdle())
                return false;
        return cBoard::sItems.size() == board->getCellsCount() && !board->checkMatches();
    }
    /// Waits for the board, asks it for a move and clicks its two items; false when it has none.
    bool playMove()
    {
        if (!stepUntil([&] { return boardReady() || game->getFinishPanel()->isShown(); }, 300) || !boardReady())
            return false;
        cBasicItem::sPossibleMove move;
        if (!board->getPossibleMove(move))
            return false;
        for (cBasicItem* item : {move.first, move.second})
        {
            const Vector2 at = dynamic_cast<cItem*>(item)->getPosition();
            m_harness.click(int(at.x), int(at.y));
        }
        m_harness.stepFrames(2);
        return true;
    }
    /// Plays until the finish panel shows, at most _moves moves; the moves made.
    int playToTheEnd(int _moves)
    {
        int moves = 0;
        while (moves < _moves && !game->getFinishPanel()->isShown() && playMove())
            ++moves;
        stepUntil([&] { return game->getFinishPanel()->isShown(); }, 300);
        return moves;
    }
    TestSupport::cEngineHarness& harness() { return m_harness; }

    cGame* game = nullptr;
    cBoard* board = nullptr;

private:
    static TestSupport::cEngineHarness::sOptions options(const std::filesystem::path& _home)
    {
        TestSupport::cEngineHarness::sOptions options = TestSupport::frameOptions(100);
        options.user_home = _home;
        return options;
    }

    TestSupport::cEngineHarness m_harness;
    std::unique_ptr<cEffectsManager> m_effects;
    std::unique_ptr<cAchievementManager> m_achievements;
    std::unique_ptr<cBalance> m_balance;
    std::unique_ptr<cTutorials> m_tips;
    std::unique_ptr<cPlayer> m_player;
    std::unique_ptr<cView> m_root;
};

struct sWholeLevel
{
    const char* name;
    const char* time; // start budget and marks
    UInt suns;
    ULong goldGames;
};

// Won with steps to spare (three suns, a gold medal) and lost, the budget run below zero before the aim
// (no sun, no medal): either way the counter runs first, every move costs a step, the level ends at the
// aim with the board taken away, and the finish panel records the result in the profile.
TEST(LevelRun, AScriptedPlayerPlaysALevelFromTheCounterToTheSuns)
{
    const sWholeLevel cases[] = {
        {"won", R"(bronze="10" silver="20" gold="30" start="30")", 3, 1},
        {"lost", R"(bronze="10" silver="20" gold="30" start="1")", 0, 0},
    };
    for (const sWholeLevel& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::cTempFolder home;
        cLevelScreen level(home.path(), balance(150, c.time));
        level.enter();
        seedRandom(7);
        cGame* game = level.game;
        EXPECT_TRUE(game->getStartCounter()->isShown());
        EXPECT_FALSE(game->getTimeBar()->isEnabled()) << "no step counts before the counter ends";
        ASSERT_TRUE(level.stepUntil([&] { return level.boardReady(); }, 300)) << "the board came in and plays";
        EXPECT_FALSE(game->getStartCounter()->isShown());

        const Float start = game->getTimeBar()->getTime();
        const int moves = level.playToTheEnd(60);
        ASSERT_TRUE(game->getFinishPanel()->isShown()) << moves << " moves, score " << game->getScore();
        EXPECT_GE(game->getProgressBar()->getProgress(), 150.0f);
        EXPECT_EQ(game->getTimeBar()->getTime(), start - Float(moves)) << "one step a move";
        EXPECT_TRUE(level.board->isFinished());
        EXPECT_FALSE(cGame::isSaveGameExist());

        cFinishLevelPanel* panel = game->getFinishPanel();
        ASSERT_TRUE(level.stepUntil([&] { return panel->isFinished(); }, 600));
        EXPECT_EQ(panel->getSuns(), c.suns);
        for (UInt i = 0; i < 3; ++i)
            EXPECT_EQ(panel->getSun(i)->isShown(), i < c.suns) << "sun " << i;
        EXPECT_TRUE(level.stepUntil([&] { return !level.board->isShown(); }, 50)) << "the finished board goes away";
        const cPlayer* player = cPlayer::getInstance();
        EXPECT_EQ(player->getLevelsComplete(), 1u);
        EXPECT_GT(player->getStars(), 100u);
        EXPECT_EQ(player->getGoldGamesCount(), c.goldGames);
    }
}

/// Every cell's colour and level, row by row.
std::string cellsOf(const cBoard& _board)
{
    std::string cells;
    for (UInt r = 0; r < _board.getRows(); ++r)
        for (UInt c = 0; c < _board.getCols(); ++c)
        {
            const cBasicItem* item = _board.getCell(c, r)->getItem();
            cells += item ? std::string{char('0' + item->getColor()), char('0' + item->getLevel())} : "..";
        }
    return cells;
}

/// Whether three items of a colour stand in a line. Items that fell in after a match may do so without
/// matching, but the record keeps no such flag: a restored line matches as the board comes back.
bool holdsALine(const cBoard& _board)
{
    const std::string cells = cellsOf(_board);
    const UInt cols = _board.getCols(), rows = _board.getRows();
    const auto colour = [&](UInt _c, UInt _r) { return cells[(_r * cols + _c) * 2]; };
    for (UInt r = 0; r < rows; ++r)
        for (UInt c = 0; c < cols; ++c)
            if ((c + 2 < cols && colour(c, r) == colour(c + 1, r) && colour(c, r) == colour(c + 2, r)) ||
                (r + 2 < rows && colour(c, r) == colour(c, r + 1) && colour(c, r) == colour(c, r + 2)))
                return true;
    return false;
}

// A level left half-way (the player saved as the game does when it loses focus or shuts down) resumes
// in a second start of the engine on the same per-user folder with the same board, score, steps and
// background, though the next new level would take the next background in turn.
TEST(LevelRun, ALevelLeftHalfWayResumesInTheNextStartOfTheGame)
{
    TestSupport::cTempFolder home;
    const std::string rules = balance(100000, R"(bronze="10" silver="20" gold="30" start="30")");
    std::string cells;
    Float progress = 0.0f, budget = 0.0f;
    UInt back = 0;
    {
        cLevelScreen level(home.path(), rules);
        level.enter();
        back = level.game->getBackIndex();
        seedRandom(5);
        ASSERT_TRUE(level.stepUntil([&] { return level.boardReady(); }, 300));
        int moves = 0;
        while (moves < 3 || holdsALine(*level.board))
        {
            ASSERT_LT(moves, 20);
            ASSERT_TRUE(level.playMove());
            ++moves;
            ASSERT_TRUE(level.stepUntil([&] { return level.boardReady(); }, 300));
        }
        progress = level.game->getProgressBar()->getProgress();
        budget = level.game->getTimeBar()->getTime();
        ASSERT_GT(progress, 0.0f);
        ASSERT_LT(budget, 30.0f);
        cells = cellsOf(*level.board);
        cPlayer::save();
        ASSERT_TRUE(cGame::isSaveGameExist());
    }
    ASSERT_NE(cGame::upcomingBackIndex(), back) << "the next level's background in turn is another";
    cLevelScreen level(home.path(), rules);
    level.enter();
    cGame* game = level.game;
    EXPECT_EQ(game->getBackIndex(), back);
    EXPECT_EQ(game->getProgressBar()->getProgress(), progress);
    EXPECT_EQ(game->getScore(), static_cast<Long>(progress));
    EXPECT_EQ(game->getTimeBar()->getTime(), budget);
    ASSERT_TRUE(level.stepUntil([&] { return level.boardReady(); }, 300));
    EXPECT_EQ(cellsOf(*level.board), cells);
    EXPECT_EQ(game->getProgressBar()->getProgress(), progress) << "nothing matched on the way in";
}

// A level saved half-way and then won: its save stays while the board finishes (a kill then resumes the level
// from before the winning move) and goes once the finish panel has paid the level; a save of the player on
// the finish panel (a quit there) writes none, so the next start of the game offers no finished level to
// continue and starts a fresh one.
TEST(LevelRun, AWonLevelLeavesNoSaveToContinue)
{
    TestSupport::cTempFolder home;
    const std::string rules = balance(300, R"(bronze="10" silver="20" gold="30" start="60")");
    {
        cLevelScreen level(home.path(), rules);
        level.enter();
        seedRandom(7);
        ASSERT_TRUE(level.stepUntil([&] { return level.boardReady(); }, 300));
        ASSERT_TRUE(level.playMove());
        ASSERT_TRUE(level.stepUntil([&] { return level.boardReady(); }, 300));
        ASSERT_LT(level.game->getProgressBar()->getProgress(), 300.0f);
        cPlayer::save();
        ASSERT_TRUE(cGame::isSaveGameExist());

        // The first frame that sees the board finished still sees the save.
        bool finished = false, savedAtTheEnd = false;
        const auto ready = [&] {
            if (!finished && level.board->isFinished())
            {
                finished = true;
                savedAtTheEnd = cGame::isSaveGameExist();
            }
            return finished || level.boardReady();
        };
        for (int moves = 0; !finished; ++moves)
        {
            ASSERT_LT(moves, 60);
            ASSERT_TRUE(level.playMove()) << "score " << level.game->getScore();
            ASSERT_TRUE(level.stepUntil(ready, 300));
        }
        EXPECT_FALSE(level.game->getFinishPanel()->isShown());
        EXPECT_TRUE(savedAtTheEnd) << "kept while the winning move plays";
        ASSERT_TRUE(level.stepUntil([&] { return level.game->getFinishPanel()->isShown(); }, 300));
        EXPECT_FALSE(cGame::isSaveGameExist()) << "deleted once the panel has paid the level";
        cPlayer::save();
        EXPECT_FALSE(cGame::isSaveGameExist()) << "nothing saved on the finish panel";
    }
    cLevelScreen level(home.path(), rules);
    level.enter();
    EXPECT_EQ(level.game->getProgressBar()->getProgress(), 0.0f);
    EXPECT_EQ(level.game->getTimeBar()->getTime(), 60.0f);
}

// The board's first tips in a level, with the game's own tips and achievements: the round-start tip
// points at an item of a possible move once the counter is over; an achievement whose counter passes its
// threshold while the tip is up opens only after the player closes the tip with its OK button; after the
// pause and the hint period the possible-move tip points at an item of the board, and a move takes it away
// unlearned.
TEST(LevelRun, TheBoardsFirstTipsShowInALevelAndAnAchievementWaitsForThem)
{
    TestSupport::cTempFolder home;
    cLevelScreen level(home.path(), balance(100000, R"(bronze="10" silver="20" gold="30" start="30")"), true);
    level.enter();
    seedRandom(11);
    cTutorials* tips = cTutorials::getInstance();
    cAchievementManager* achievements = cAchievementManager::getInstance();
    ASSERT_TRUE(level.stepUntil([&] { return tips->getCurrentTip() == Tip_ROUND_START; }, 300));
    EXPECT_FALSE(level.game->getStartCounter()->isShown()) << "no tip over the start counter";
    auto* window = dynamic_cast<cBlockingTip*>(tips->getCurrentWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, tips->getWindow(0)) << "the board's window";
    EXPECT_TRUE(window->isShown());
    EXPECT_EQ(cBoard::sItems.count(dynamic_cast<cItem*>(window->getItem())), 1u) << "it points at an item on the board";

    const Long threshold = achievements->getAchievementInfo(ACHIEVE_MATCH_X_ELEMENTS).value;
    ASSERT_GT(threshold, 0);
    cPlayer::getInstance()->setMaxMatchLength(UInt(threshold));
    level.harness().stepFrames(10);
    EXPECT_FALSE(achievements->isAchievementOpened(ACHIEVE_MATCH_X_ELEMENTS)) << "the tip is up";
    EXPECT_FALSE(achievements->isPopupVisible());
    ASSERT_EQ(tips->getCurrentTip(), Tip_ROUND_START);

    // The press lands on the button where a stone lies under it: the tip takes it, the stone stays unselected.
    cControl* button = window->getOkButton();
    Vector2 press = button->getPosition();
    bool overStone = false;
    for (Float dy = -button->getSize().y / 2 + 2; dy < button->getSize().y / 2 - 2 && !overStone; dy += 2)
        for (Float dx = -button->getSize().x / 2 + 2; dx < button->getSize().x / 2 - 2 && !overStone; dx += 2)
        {
            const Vector2 point = button->getPosition() + Vector2(dx, dy);
            for (cItem* item : cBoard::sItems)
                if (item->isShown() && item->cControl::pointInRect(point))
                {
                    press = point;
                    overStone = true;
                    break;
                }
        }
    ASSERT_TRUE(overStone) << "the tip's button lies over the board";
    level.harness().click(int(press.x), int(press.y));
    level.harness().stepFrames(2);
    EXPECT_EQ(cBoard::getInstance()->getSelected(), nullptr) << "the press on OK selected the stone under it";
    ASSERT_TRUE(level.stepUntil([&] { return achievements->isPopupVisible(); }, 20));
    EXPECT_TRUE(achievements->isAchievementOpened(ACHIEVE_MATCH_X_ELEMENTS));
    EXPECT_TRUE(tips->isTipCompleted(Tip_ROUND_START));
    EXPECT_EQ(tips->getCurrentTip(), Tip_NONE);

    ASSERT_TRUE(level.stepUntil([&] { return tips->getCurrentTip() == Tip_POSSIBLE_MOVE; }, 400));
    EXPECT_FALSE(achievements->isPopupVisible()) << "a tip never shows over the popup";
    EXPECT_EQ(cBoard::sItems.count(dynamic_cast<cItem*>(tips->getCurrentWindow()->getItem())), 1u);
    ASSERT_TRUE(level.playMove());
    EXPECT_TRUE(level.stepUntil([&] { return tips->getCurrentTip() == Tip_NONE; }, 50));
    EXPECT_FALSE(tips->isTipCompleted(Tip_POSSIBLE_MOVE)) << "it is never learned by closing";
}
} // namespace
