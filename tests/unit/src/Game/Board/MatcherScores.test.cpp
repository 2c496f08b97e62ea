// The score texts of the match manager, made by the effects manager on the headless engine.
#include "src/Game/Board/Matcher.h"

#include "src/Common/EffectsManager.h"
#include "src/Effects/FlyTextEffect.h"
#include "tests/unit/src/Effects/EffectTest.h"
#include "tests/unit/src/Game/Board/BoardScene.h"
#include "tests/unit/src/Game/Board/BoardText.h"

#include "src/Game/Board/Items/Item.h"

#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The Multiplier of 2 is the base that a record's size scales: with Size 1.5 the text must fly at
// 2 x 1.5 = 3.
const char* const SCORE_EFFECTS = R"(<Effects><FlyTextEffect Visible="0" Enable="1" Multiplier="2" Delay="1"/></Effects>)";

// Looks at the direct children of the manager's root and passes over hidden texts, so that the
// count covers only those on show.
std::vector<cFlyTextEffect*> flyTexts(const cEffectsManager& _manager)
{
    std::vector<cFlyTextEffect*> texts;
    for (Engine::cView* view : _manager.getRoot()->getChildren())
        if (auto* text = dynamic_cast<cFlyTextEffect*>(view); text && text->isVisible())
            texts.push_back(text);
    return texts;
}

TEST(MatcherScores, TheChosenRecordFliesWithItsScoreAndSize)
{
    // The effects manager takes no arguments and must find the engine and the effects text in
    // place, so the scene is built first; it is also destroyed last.
    TestSupport::cEffectScene scene(16, SCORE_EFFECTS);
    cEffectsManager manager;
    const auto settings = BoardText::parseXML(
        "<Matches><Combo><R Combo='1' String='Combo XXX!' Size='1.5'/></Combo></Matches>");
    cMatcher matcher(settings.get());

    // The one record is for combo 1: 0 lies below it and finds nothing, while 3 lies beyond it and
    // falls back to it.
    matcher.showComboScores(0, 40, Engine::Vector2(100.0f, 200.0f));
    EXPECT_TRUE(flyTexts(manager).empty()) << "no record for combo 0: nothing shown";

    matcher.showComboScores(3, 40, Engine::Vector2(100.0f, 200.0f));
    const auto texts = flyTexts(manager);
    ASSERT_EQ(texts.size(), 1u) << "the last record stands for longer combos";
    EXPECT_EQ(texts[0]->getText(), L"Combo 40!");
    EXPECT_FLOAT_EQ(texts[0]->getMultiplier(), 3.0f);
    EXPECT_NEAR(texts[0]->getStartPosition().x, 100.0f, 20.0f);
}

// The longest score texts of the sample data (every combo record at a four-digit score), started at the
// corner cells of the filled sample board, are drawn over its items and stay whole inside the board's
// columns (beside it stand the level's bar and its labels, and the buttons) and inside the design area,
// for their whole flight and swell.
TEST(MatcherScores, LongTextsAtTheBoardsEdgesStayOverTheBoardsColumnsAndInsideTheDesignArea)
{
    BoardScene::sScene scene(std::string(), 6, 1, {"sys"});
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    board.fadeBoard(true);
    scene.settle();
    ASSERT_TRUE(scene.isFullAndStill());
    float topItem = 0.0f;
    for (const cItem* item : cBoard::sItems)
        topItem = std::max(topItem, item->getDeep());
    cMatcher* matcher = cMatcher::getInstance();
    ASSERT_NE(matcher, nullptr);
    const Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    ASSERT_NE(graphics, nullptr);
    ASSERT_EQ(graphics->getWidth(), 1024);
    ASSERT_EQ(graphics->getHeight(), 768);
    // The board's position is its centre, so half the size leads to an edge.
    const float left = board.getPosition().x - board.getSize().x / 2.0f;
    const float right = left + board.getSize().x;
    const float top = board.getPosition().y - board.getSize().y / 2.0f;
    const float bottom = top + board.getSize().y;
    const float cell = board.getCellSize().x;
    // The centres of the corner cells, half a cell in from the edges, where a wide text would
    // stick out furthest.
    const Engine::Vector2 corners[] = {{left + cell / 2.0f, top + cell / 2.0f},
                                       {right - cell / 2.0f, top + cell / 2.0f},
                                       {left + cell / 2.0f, bottom - cell / 2.0f},
                                       {right - cell / 2.0f, bottom - cell / 2.0f}};
    Engine::seedRandom(5);
    for (Engine::UInt combo = 0; combo <= 4; ++combo)
        for (const Engine::Vector2& corner : corners)
        {
            SCOPED_TRACE("combo " + std::to_string(combo) + " at " + std::to_string(int(corner.x)) + "," +
                         std::to_string(int(corner.y)));
            matcher->showComboScores(combo, 9999, corner);
            std::vector<cFlyTextEffect*> texts;
            // On a built board the text is a child of the board, not of the effects manager's root
            // as in the test above. The previous flight has ended by now, so exactly one is found.
            for (Engine::cView* view : board.getChildren())
                if (auto* text = dynamic_cast<cFlyTextEffect*>(view); text && text->isVisible())
                    texts.push_back(text);
            ASSERT_EQ(texts.size(), 1u);
            cFlyTextEffect* text = texts[0];
            EXPECT_GT(text->getDeep(), topItem) << "the text is drawn over the board's items";
            // The text ceases to exist when its flight ends, so the pointer is tested before each
            // use. The limit of 200 frames stops the loop if a flight never ends.
            for (int frame = 0; frame < 200 && Engine::cView::isValid(text); ++frame)
            {
                Engine::Vector2 topLeft, bottomRight;
                text->getBox(topLeft, bottomRight);
                // An empty box could pass the edge checks below; the minimum width rules that out.
                ASSERT_GT(bottomRight.x - topLeft.x, 40.0f) << "the text is laid out in the sample font";
                const float rounding = 0.01f;
                // Sideways the board's edges are the limit, up and down the whole height of the
                // design area.
                ASSERT_GE(topLeft.x, left - rounding) << "frame " << frame;
                ASSERT_LE(bottomRight.x, right + rounding) << "frame " << frame;
                ASSERT_GE(topLeft.y, -rounding) << "frame " << frame;
                ASSERT_LE(bottomRight.y, 768.0f + rounding) << "frame " << frame;
                // Stepping comes after the checks, so the starting frame is measured too.
                scene.harness.stepFrames(1);
            }
            ASSERT_FALSE(Engine::cView::isValid(text)) << "the flight ends";
        }
}
} // namespace

namespace
{
// Returns copies of the strings, which stay usable after the texts are gone. They keep the order
// of the board's children, and the last check relies on the newest text coming last.
std::vector<std::wstring> boardTexts(const cBoard& _board)
{
    std::vector<std::wstring> texts;
    for (Engine::cView* view : _board.getChildren())
        if (auto* text = dynamic_cast<cFlyTextEffect*>(view); text && text->isVisible())
            texts.push_back(text->getText());
    return texts;
}

// The bar stands still at a crystal not yet taken: a text that flew with the whole score would tell of
// points the Score box never shows.
TEST(MatcherScores, WhileTheBarStandsStillTheTextsTellWhatTheLevelTakes)
{
    BoardScene::sScene scene(std::string(), 6, 1, {"sys"});
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    board.fadeBoard(true);
    scene.settle();
    ASSERT_TRUE(scene.isFullAndStill());
    std::vector<cItem*> stones;
    // Free items of level 0 are picked so that the full score worked out from the first stone also
    // holds for the third.
    for (cItem* item : cBoard::sItems)
        if (item->getBlock() == cBasicItem::Free && item->getLevel() == 0 && stones.size() < 3)
            stones.push_back(item);
    ASSERT_EQ(stones.size(), 3u);
    const Engine::Long full = Engine::Long(scene.balance->getMatchScore(0, 0) * (stones[0]->getScoreMultiplier() + 1));
    // The cut to 4 points can be seen only if the whole score is larger.
    ASSERT_GT(full, 4);
    const auto shows = [](const std::wstring& _text, Engine::Long _score)
    { return _text.find(std::to_wstring(_score)) != std::wstring::npos; };

    // The room is an absolute score, not a remainder: at a score of 100 it would be 104.
    scene.level.room = scene.level.score + 4; // four points short of the crystal
    const Engine::Long before = scene.level.score;
    // No frame is stepped between the three destructions, so score and text must be there at once,
    // and the first text is still flying at the later counts.
    stones[0]->destroy();
    std::vector<std::wstring> texts = boardTexts(board);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(scene.level.score - before, 4);
    EXPECT_TRUE(shows(texts[0], 4) && !shows(texts[0], full)) << Engine::toNarrow(texts[0]);

    stones[1]->destroy(); // at the crystal: the level takes nothing, and nothing flies
    EXPECT_EQ(scene.level.score - before, 4);
    EXPECT_EQ(boardTexts(board).size(), 1u);

    scene.level.room = -1; // the crystal taken
    stones[2]->destroy();
    texts = boardTexts(board);
    ASSERT_EQ(texts.size(), 2u);
    // The first stone gave 4, the second nothing and the third its whole score.
    EXPECT_EQ(scene.level.score - before, 4 + full);
    EXPECT_TRUE(shows(texts[1], full)) << Engine::toNarrow(texts[1]);
}
} // namespace
