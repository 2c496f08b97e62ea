#include "src/Game/Board/Items/Specials/BombEffect.h"

#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Item.h"
#include "tests/unit/src/Effects/EffectTest.h"

#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using TestSupport::cEffectScene;

namespace
{
const char* const BOMB_EFFECTS = R"(<Effects>
    <BombEffect><Pyro pyro_file="Particles/test.pyro" LiveTime="0.5"/></BombEffect>
    <QuietBomb MinOffset="25"/>
</Effects>)";

/// An item that only records the shakes it is asked for.
class cShakeRecorder : public cItem
{
public:
    cShakeRecorder(Engine::cView* _parent, Engine::Vector2 _position) : cItem(_parent)
    {
        setPosition(_position);
        cBoard::sItems.insert(this); // as the board registers the items it makes
    }
    void shake(const Engine::Vector2& _offset, const Engine::Float& _time, const Engine::Float& _delay) override
    {
        shakes.push_back({_offset, _time, _delay});
    }
    struct sShake
    {
        Engine::Vector2 offset;
        float time, delay;
    };
    std::vector<sShake> shakes;
};

struct sBoardOfItems
{
    explicit sBoardOfItems(Engine::cView* _parent)
    {
        const Engine::Vector2 places[] = {{600.0f, 500.0f}, {500.0f, 700.0f}, {100.0f, 500.0f}, {500.0f, 500.0f}};
        for (const Engine::Vector2& place : places)
            items.push_back(std::make_unique<cShakeRecorder>(_parent, place));
    }
    std::vector<std::unique_ptr<cShakeRecorder>> items;
};

// With the defaults an item 100 px away is pushed 100 px out from 0.25 s, 200 px: 25 px from 0.30 s,
// 400 px: 6.25 px from 0.40 s, each for 0.4 s; the item on the centre is left alone.
TEST(BombEffect, ShakesEachItemByTheWaveTable)
{
    cEffectScene scene(125, BOMB_EFFECTS);
    cEffectsManager manager;
    sBoardOfItems board(scene.holder());
    cBombEffect* bomb = manager.createEffect<cBombEffect>("BombEffect");
    EXPECT_EQ(bomb->getDefferTimeDeliver(), 250000.0f);
    bomb->setPosition(Engine::Vector2(500.0f, 500.0f));
    EXPECT_EQ(bomb->getPyro()->getPosition(), Engine::Vector2(500.0f, 500.0f));
    bomb->startEffect();
    const struct
    {
        Engine::Vector2 offset;
        float delay;
    } expected[] = {{{100.0f, 0.0f}, 0.25f}, {{0.0f, 25.0f}, 0.3f}, {{-6.25f, 0.0f}, 0.4f}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(board.items[i]->shakes.size(), 1u);
        const cShakeRecorder::sShake& shake = board.items[i]->shakes.front();
        EXPECT_FLOAT_EQ(shake.offset.x, expected[i].offset.x);
        EXPECT_FLOAT_EQ(shake.offset.y, expected[i].offset.y);
        EXPECT_FLOAT_EQ(shake.delay, expected[i].delay);
        EXPECT_FLOAT_EQ(shake.time, 0.4f);
    }
    EXPECT_TRUE(board.items[3]->shakes.empty());
}

// MinOffset leaves out the weaker pushes; an offset of exactly MinOffset is still applied.
TEST(BombEffect, PushesBelowMinOffsetAreLeftOut)
{
    cEffectScene scene(125, BOMB_EFFECTS);
    cEffectsManager manager;
    sBoardOfItems board(scene.holder());
    cBombEffect* bomb = manager.createEffect<cBombEffect>("QuietBomb");
    bomb->setPosition(Engine::Vector2(500.0f, 500.0f));
    bomb->startEffect();
    EXPECT_EQ(board.items[0]->shakes.size(), 1u);
    EXPECT_EQ(board.items[1]->shakes.size(), 1u);
    EXPECT_TRUE(board.items[2]->shakes.empty());
}

// The blast goes when its explosion's live time is over, with particles on and off; one without
// particle settings never calls back and stays under the manager's root.
TEST(BombEffect, EndsWithItsExplosionOrNeverWithoutOne)
{
    for (bool particles : {true, false})
    {
        SCOPED_TRACE(particles ? "particles on" : "-pyro_off");
        cEffectScene scene(125, BOMB_EFFECTS, particles);
        cEffectsManager manager;
        cBombEffect* bomb = manager.createEffect<cBombEffect>("BombEffect");
        cBombEffect* quiet = manager.createEffect<cBombEffect>("QuietBomb");
        bomb->startEffect();
        quiet->startEffect();
        EXPECT_TRUE(bomb->isShown());
        scene.step(4);
        EXPECT_TRUE(Engine::cView::isValid(bomb));
        scene.step(1);
        EXPECT_FALSE(Engine::cView::isValid(bomb));
        scene.step(20);
        EXPECT_TRUE(Engine::cView::isValid(quiet));
    }
}

// The shake itself: after the delay the item moves out along the offset and back on a half sine.
TEST(BombEffect, AnIdleItemShakesOnAHalfSineAndSettlesBack)
{
    cEffectScene scene(125, "<Effects/>");
    cItem item(scene.holder());
    item.setPosition(Engine::Vector2(10.0f, 10.0f));
    item.show();
    item.enable();
    item.shake(Engine::Vector2(0.0f, 8.0f), 0.5f, 0.25f);
    scene.step(2);
    EXPECT_EQ(item.getPosition(), Engine::Vector2(10.0f, 10.0f));
    scene.step(2);
    EXPECT_NEAR(item.getPosition().y, 18.0f, 1e-4f);
    scene.step(3);
    EXPECT_EQ(item.getPosition(), Engine::Vector2(10.0f, 10.0f));
    EXPECT_FALSE(item.isShaking());
}
} // namespace
