// The special items' tips with the game's own tip catalogue, on the sample board with every item open: the
// first item of a kind that comes to rest on the board shows its tip pointing at it; once the player has
// closed it, another item of the kind never shows it again unless its help cloud asks for it.
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Tutorial/BlockingTip.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include "engine/base/Random.h"
#include "engine/loop/Engine.h"
#include "engine/UI/TextButton.h"
#include "src/main/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using BoardScene::sScene;
using Engine::UInt;

namespace
{
struct sKind
{
    const char* name;
    UInt color, level, upgrade;
    eTip tip; // Tip_NONE: the kind has none
};

std::string withoutHints()
{
    std::string board = BoardScene::sampleFile("Game/Board/Board.xml");
    const std::string period = "MoveHintPeriod=\"";
    const std::size_t at = board.find(period) + period.size();
    board.replace(at, board.find('"', at) - at, "100000");
    return board;
}

class cTipsScene
{
public:
    // A board of stripes has no move: the hint period, after which the board would break it up, never ends.
    cTipsScene()
        : m_scene(withoutHints(), cBoard::COLOURS, cBoard::LEVELS, {"Tutorial", "UI/Art", "MainMenu/Art"})
    {
        m_tips = std::make_unique<cTutorials>(nullptr);
        Engine::cEngine::getInstance()->idle_callback = [](void*) { cApplication::processManagers(); };
        EXPECT_NE(m_scene.build(), nullptr) << m_scene.error;
    }
    ~cTipsScene()
    {
        Engine::cEngine::getInstance()->idle_callback = nullptr;
        m_scene.holder.reset();
        m_tips.reset();
    }

    cTutorials& tips() { return *m_tips; }
    sScene& scene() { return m_scene; }
    cBoard& board() { return *m_scene.board; }

    cItem* itemAt(UInt _col, UInt _row) { return static_cast<cItem*>(board().getCell(_col, _row)->getItem()); }

    /// Gives the whole board plain items of the five colours other than _except in diagonal stripes, so that
    /// no two neighbours share a colour and nothing can match, then sets the item at the cell.
    cItem* put(UInt _col, UInt _row, UInt _color, UInt _level)
    {
        for (UInt row = 0; row < board().getRows(); ++row)
            for (UInt col = 0; col < board().getCols(); ++col)
            {
                const UInt stripe = (col + 2 * row) % 5;
                itemAt(col, row)->replaceBy(cBasicItem::eItemColor(stripe < _color ? stripe : stripe + 1),
                                            cBasicItem::eItemLevel(0), cBasicItem::NoPrize, cBasicItem::Free);
            }
        itemAt(_col, _row)->replaceBy(cBasicItem::eItemColor(_color), cBasicItem::eItemLevel(_level),
                                      cBasicItem::NoPrize, cBasicItem::Free);
        return itemAt(_col, _row);
    }
    /// The board of stripes alone.
    void clear() { put(0, 0, 5, 0); }
    /// Runs frames until _done holds, at most _frames of them.
    template <class F> bool stepUntil(F _done, int _frames)
    {
        for (int i = 0; i < _frames && !_done(); ++i)
            m_scene.harness.stepFrames(1);
        return _done();
    }

private:
    sScene m_scene;
    std::unique_ptr<cTutorials> m_tips;
};

TEST(SpecialTips, TheFirstItemOfAKindShowsItsTipOnceAndOnlyItsHelpCloudShowsItAgain)
{
    const sKind kinds[] = {
        {"corner", 0, 1, 0, Tip_CORNER_ELEMENT},
        {"universal corner", 0, 2, 0, Tip_UNIVERSAL_ELEMENT},
        {"drag-line of colour 1", 1, 1, 0, Tip_DRAGGING_ELEMENT},
        {"ultra", 1, 2, 0, Tip_ULTRA_ELEMENT},
        {"frog", 2, 1, 0, Tip_FROG_ELEMENT},
        {"sort", 2, 2, 0, Tip_SORT_ELEMENT},
        {"drag-line of colour 3", 3, 1, 0, Tip_DRAGGING_ELEMENT_BLUE},
        {"extinguisher", 3, 2, 0, Tip_QUENCHER_ELEMENT},
        {"fire snake", 4, 1, 0, Tip_SHAKE_ELEMENT},
        {"bomb", 4, 2, 0, Tip_BOMB_ELEMENT},
        {"electric snake", 5, 1, 0, Tip_ELECTROSHAKE_ELEMENT},
        {"lightning", 5, 2, 0, Tip_LIGHTING_ELEMENT},
        {"ultra upgraded once", 1, 2, 1, Tip_ULTRA2_ELEMENT},
        {"ultra upgraded twice", 1, 2, 2, Tip_NONE},
    };
    cTipsScene s;
    cTutorials& tips = s.tips();
    // The board's own tips (start, hints, progress, time) are learned, so only the items ask.
    std::set<eTip> ofItems;
    for (const sKind& kind : kinds)
        ofItems.insert(kind.tip);
    for (UInt tip = 0; tip < TIPS_COUNT; ++tip)
        if (!ofItems.count(eTip(tip)))
            tips.complete(eTip(tip));
    Engine::seedRandom(5);
    s.board().fadeBoard(true);
    s.scene().settle();
    ASSERT_TRUE(s.scene().isFullAndStill());

    const auto pauseOver = [&] { return tips.getPauseCountdown() <= 0.0f; };
    for (const sKind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        ASSERT_TRUE(s.stepUntil(pauseOver, 400));
        cItem* first = s.put(2, 3, kind.color, kind.level);
        first->setUpgrade(kind.upgrade);
        if (kind.tip == Tip_NONE)
        {
            EXPECT_FALSE(s.stepUntil([&] { return tips.isTipShowing(); }, 150)) << "it has no tip";
            first->reshowTutorial();
            EXPECT_FALSE(tips.isTipShowing()) << "not even on request";
            s.clear();
            continue;
        }
        ASSERT_TRUE(s.stepUntil([&] { return tips.getCurrentTip() == kind.tip; }, 300)) << tips.getCurrentTip();
        auto* window = dynamic_cast<cBlockingTip*>(tips.getCurrentWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getItem(), first) << "the tip points at the item";
        EXPECT_FALSE(tips.isTipCompleted(kind.tip));

        const Engine::Vector2 ok = window->getOkButton()->getPosition();
        s.scene().harness.click(int(ok.x), int(ok.y));
        ASSERT_TRUE(s.stepUntil([&] { return !tips.isTipShowing(); }, 20));
        EXPECT_TRUE(tips.isTipCompleted(kind.tip)) << "closing it learns it";
        s.clear();

        ASSERT_TRUE(s.stepUntil(pauseOver, 400));
        cItem* second = s.put(6, 5, kind.color, kind.level);
        second->setUpgrade(kind.upgrade);
        EXPECT_FALSE(s.stepUntil([&] { return tips.isTipShowing(); }, 150)) << "shown once: " << tips.getCurrentTip();
        // The item's help cloud asks for it again: learned or not, it shows at once, at that item.
        second->reshowTutorial();
        EXPECT_EQ(tips.getCurrentTip(), kind.tip) << "shown again on request";
        EXPECT_EQ(tips.getTipItem(), second);
        tips.clear();
        s.clear();
    }
}
} // namespace
