// Every level-1 and level-2 item of the sample data, seeded and headless, on a profile with every item
// open: the scripted player swaps the item with a neighbour into a line of its colour, the item is spent
// by the match it makes, and the level then ends; with particles and without.
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include "engine/base/Random.h"
#include "engine/UI/ParticleSwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using BoardScene::sScene;
using Engine::UInt;
using Color = cBasicItem::eItemColor;
using Level = cBasicItem::eItemLevel;

namespace
{
cItem* specialAt(cBoard& _board, UInt _col, UInt _row)
{
    return static_cast<cItem*>(_board.getCell(_col, _row)->getItem());
}

Engine::Vector2 centreOf(const cItem& _item)
{
    return _item.getCell()->Engine::cControl::getPosition();
}

void clickOn(sScene& _scene, const cItem& _item)
{
    const Engine::Vector2 at = centreOf(_item);
    _scene.harness.click(int(at.x), int(at.y));
    _scene.harness.stepFrames(1);
}

/// The player's hand drags from _from onto _to and lets go there.
void drag(sScene& _scene, const cItem& _from, const cItem& _to)
{
    const Engine::Vector2 from = centreOf(_from), to = centreOf(_to);
    _scene.harness.setCursor(int(from.x), int(from.y));
    _scene.harness.stepFrames(1);
    _scene.harness.control(520); // left button down
    _scene.harness.stepFrames(1);
    _scene.harness.setCursor(int(to.x), int(to.y));
    _scene.harness.stepFrames(5);
    _scene.harness.control(512); // and up
    _scene.harness.stepFrames(1);
}

/// One seeded level: the item of _color and _level is set on the bottom row, left of a neighbour of
/// another colour and two plain items of its own colour; the player moves it into that line, by a click on
/// each or, for the items that move by dragging, a drag onto the neighbour; the level finishes once the
/// board is still. Whether the item was spent by the move.
Engine::Bool playSpecialLevel(UInt _color, UInt _level)
{
    sScene scene(std::string(), cBoard::COLOURS, cBoard::LEVELS); // every item open
    EXPECT_NE(scene.build(), nullptr) << scene.error;
    if (!scene.board)
        return false;
    cBoard& board = *scene.board;
    Engine::seedRandom(17);
    board.fadeBoard(true);
    scene.settle();
    EXPECT_TRUE(scene.isFullAndStill());

    const UInt bottom = board.getRows() - 1;
    const auto other = [&](UInt _step) { return Color((_color + _step) % cBoard::COLOURS); };
    specialAt(board, 1, bottom)->replaceBy(other(1), Level(0), cBasicItem::NoPrize, cBasicItem::Free);
    specialAt(board, 2, bottom)->replaceBy(Color(_color), Level(0), cBasicItem::NoPrize, cBasicItem::Free);
    specialAt(board, 3, bottom)->replaceBy(Color(_color), Level(0), cBasicItem::NoPrize, cBasicItem::Free);
    specialAt(board, 4, bottom)->replaceBy(other(2), Level(0), cBasicItem::NoPrize, cBasicItem::Free);
    // Nothing of its colour stands above it, so only the player's move can spend it.
    specialAt(board, 0, bottom - 1)->replaceBy(other(3), Level(0), cBasicItem::NoPrize, cBasicItem::Free);
    specialAt(board, 0, bottom - 2)->replaceBy(other(4), Level(0), cBasicItem::NoPrize, cBasicItem::Free);
    specialAt(board, 0, bottom)->replaceBy(Color(_color), Level(_level), cBasicItem::NoPrize, cBasicItem::Free);
    cItem* special = specialAt(board, 0, bottom);
    scene.settle();
    EXPECT_TRUE(Engine::cView::isValid(special) && special->isIdle()) << "it waits for the player";
    if (!Engine::cView::isValid(special))
        return false;

    clickOn(scene, *special);
    if (Engine::cView::isValid(special))
        clickOn(scene, *specialAt(board, 1, bottom));
    scene.settle();
    if (Engine::cView::isValid(special) && special->getCell() == board.getCell(0, bottom))
        drag(scene, *special, *specialAt(board, 1, bottom));
    for (UInt frame = 0; frame < 600 && Engine::cView::isValid(special); ++frame)
        scene.harness.stepFrames(1);
    const Engine::Bool spent = !Engine::cView::isValid(special);
    EXPECT_GE(scene.level.steps, 1) << "the move cost a step";
    scene.settle();

    board.finish(&scene.level);
    for (UInt frame = 0; frame < 600 && scene.level.finished == 0; ++frame)
        scene.harness.stepFrames(1);
    EXPECT_EQ(scene.level.finished, 1) << "the level ends";
    EXPECT_TRUE(scene.isFullAndStill());
    return spent;
}

// One test for each colour, with particles and without, so that CTest runs the dozen levels side by side.
class SpecialsRun : public testing::TestWithParam<std::tuple<Engine::Bool, UInt>>
{
};

TEST_P(SpecialsRun, EachSpecialIsSpentInASeededLevelThatEnds)
{
    const auto [particles, color] = GetParam();
    Engine::setParticlesEnabled(particles);
    for (UInt level = 1; level <= 2; ++level)
    {
        SCOPED_TRACE("item " + std::to_string(color) + std::to_string(level) +
                     (particles ? " with particles" : " with -pyro_off"));
        EXPECT_TRUE(playSpecialLevel(color, level)) << "the item was used";
    }
    Engine::setParticlesEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(Colours, SpecialsRun,
                         testing::Combine(testing::Bool(), testing::Range(UInt(0), cBoard::COLOURS)),
                         [](const testing::TestParamInfo<SpecialsRun::ParamType>& _info) {
                             return std::string(std::get<0>(_info.param) ? "particles" : "pyro_off") + "_colour" +
                                    std::to_string(std::get<1>(_info.param));
                         });
} // namespace
