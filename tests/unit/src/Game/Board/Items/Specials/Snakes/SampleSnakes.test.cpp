// Both snakes of the sample data on the sample board, seeded and headless: the player drags a snake of a
// filled board onto the neighbour the board's hint would offer, lets go, and the chain's match clears and
// the board fills and settles again.
#include "src/Game/Board/Items/Specials/Snakes/ElectroSnakeItem.h"
#include "src/Game/Board/Items/Specials/Snakes/FireSnakeItem.h"

#include "tests/unit/src/Game/Board/BoardScene.h"

#include "engine/base/Random.h"
#include "engine/UI/ParticleSwitch.h"

#include <gtest/gtest.h>

#include <string>

using BoardScene::sScene;
using Engine::UInt;

namespace
{
/// Turns an item of the settled board into a snake of the colour, as a long match's level-up does: one
/// with a neighbour of _food it may take and none of its own colour to match with. Null when none fits.
cSnakeItem* makeSnake(UInt _color, UInt _food, cItem*& _target)
{
    for (cItem* item : cBoard::sItems)
    {
        cItem* food = nullptr;
        Engine::Bool alike = false;
        for (UInt d = 0; d < 4; ++d)
            if (cItem* next = item->getNeighborItem(cBasicCell::eCellDirection(d)))
            {
                alike = alike || UInt(next->getColor()) == _color;
                if (UInt(next->getColor()) == _food && !food)
                    food = next;
            }
        if (alike || !food)
            continue;
        cCell* cell = item->getCell();
        item->replaceBy(cBasicItem::eItemColor(_color), cBasicItem::eItemLevel(1), cBasicItem::NoPrize,
                        cBasicItem::Free);
        _target = food;
        return dynamic_cast<cSnakeItem*>(cell->getItem());
    }
    return nullptr;
}

void cursorOn(sScene& _scene, const cItem& _item)
{
    const Engine::Vector2 at = _item.getCell()->Engine::cControl::getPosition();
    _scene.harness.setCursor(int(at.x), int(at.y));
}

/// Drags the snake onto the target, lets go and waits for the match to clear and the board to settle.
void playChain(sScene& _scene, cSnakeItem* _snake, cItem* _target)
{
    ASSERT_TRUE(_snake->isIdle());
    cursorOn(_scene, *_snake);
    _scene.harness.stepFrames(1);
    _snake->clicked();
    _scene.harness.stepFrames(1);
    cursorOn(_scene, *_target);
    for (UInt frame = 0; frame < 120 && _snake->getTrail().size() < 2; ++frame)
        _scene.harness.stepFrames(1);
    ASSERT_EQ(_snake->getTrail().size(), 2u);
    EXPECT_TRUE(_target->isMatching());
    _snake->unclicked();
    for (UInt frame = 0; frame < 120 && _scene.level.steps == 0; ++frame)
        _scene.harness.stepFrames(1);
    EXPECT_EQ(_scene.level.steps, 1);
    EXPECT_LT(_scene.settle(), 600u);
    EXPECT_TRUE(_scene.isFullAndStill());
    EXPECT_FALSE(Engine::cView::isValid(_snake)) << "the match took the snake";
    EXPECT_FALSE(Engine::cView::isValid(_target));
    EXPECT_FALSE(_scene.board->isDarkCells());
}

/// One seeded level on the sample board in which the snake of _color eats a neighbour of colour _food.
void playSnakeLevel(UInt _color, UInt _food)
{
    sScene scene(std::string(), 6, 2); // every colour open at levels 0 and 1
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    Engine::seedRandom(3);
    scene.board->fadeBoard(true);
    scene.settle();
    cItem* target = nullptr;
    cSnakeItem* snake = makeSnake(_color, _food, target);
    ASSERT_NE(snake, nullptr);
    scene.settle();
    playChain(scene, snake, target);
}

TEST(SampleSnakes, EachSnakeChainsANeighbourAndItsMatchClearsOnTheSampleBoard)
{
    // As the game runs with particles and with "-pyro_off".
    for (const Engine::Bool particles : {true, false})
    {
        Engine::setParticlesEnabled(particles);
        for (const auto& [color, food] : {std::pair{5u, 3u}, std::pair{4u, 2u}})
        {
            SCOPED_TRACE(std::to_string(color) + (particles ? " with particles" : " without particles"));
            playSnakeLevel(color, food);
        }
    }
    Engine::setParticlesEnabled(true);
}
} // namespace
