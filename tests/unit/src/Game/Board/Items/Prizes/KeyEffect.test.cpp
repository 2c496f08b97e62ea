#include "src/Game/Board/Items/Prizes/KeyEffect.h"

#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "tests/unit/src/Effects/EffectTest.h"

#include "engine/base/Random.h"
#include "engine/graphics/Graphics.h"
#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using TestSupport::cEffectScene;

namespace
{
const char* const KEY_EFFECTS = R"(<Effects>
    <FlyKey Visible="0" Enable="1" size="20,20" MiddleSize="40,40" MoveTime="0.5" FlyawayTime="1">
        <Trail pyro_file="Particles/test.pyro" LiveTime="0"/>
    </FlyKey>
</Effects>)";

/// A lock that counts how often it is opened.
class cCountingLock : public cLockedItem
{
public:
    cCountingLock(Engine::cView* _parent, Engine::Vector2 _position) : cLockedItem(_parent)
    {
        setPosition(_position);
        show();
        enable();
        cBoard::sItems.insert(this); // as the board registers the items it makes
    }
    void unlockCage() override
    {
        ++opened;
        cLockedItem::unlockCage();
    }
    /// Leaves the live set as an opened lock does, but stays: the test owns it.
    void release() override { cBoard::sItems.erase(this); }
    int opened = 0;
};

/// The smallest board the keys fly over: one colour of plain items on a 3 x 3 grid.
const TestSupport::tDataFiles BOARD_FILES{
    {"Game/Board/Board.xml", "<Board cols='3' rows='3' delta='80,80'><CellProto size='40,40'/></Board>"},
    {"Game/Board/Matches.xml", "<Matches/>"},
    {"Game/Board/Items/item00.xml", "<Item ItemColor='0'/>"},
    {"Game/Board/Items/Blockers/blocker1.xml", "<Blocker/>"},
    {"Game/Board/Items/Blockers/blocker2.xml", "<Blocker life='1'/>"},
    {"Game/Board/Items/Blockers/blocker3.xml", "<Blocker life='2'/>"},
    {"Game/Board/Items/Blockers/blocker4.xml", "<Blocker/>"},
    {"Game/Board/Items/Prizes/prize1.xml", "<Prize/>"},
    {"Game/Board/Items/Prizes/prize2.xml", "<Prize/>"},
};

/// A player with the colour open, made before the board that reads it.
std::unique_ptr<cPlayer> playerWithOneColour()
{
    auto player = std::make_unique<cPlayer>(L"Ann");
    for (Engine::UInt c = 0; c < 6; ++c)
        for (Engine::UInt l = 0; l < 3; ++l)
            player->setItemAvailable(c, l, c == 0 && l == 0);
    return player;
}

struct sKeyBoard
{
    explicit sKeyBoard(cEffectScene& _scene) : player(playerWithOneColour()), board(_scene.holder())
    {
        board.show();
        board.enable();
    }
    cKeyEffect* key(Engine::Vector2 _at)
    {
        cKeyEffect* key = manager.createEffect<cKeyEffect>("FlyKey");
        key->setParent(&board);
        key->setPosition(_at);
        return key;
    }
    std::unique_ptr<cPlayer> player;
    cBoard board;
    cEffectsManager manager;
};

// Each key takes the nearest lock no other key has taken, flies there in its move time and opens it;
// a key that finds no lock left flies away.
TEST(KeyEffect, KeysTakeTheNearestFreeLocksAndOpenThemOnArrival)
{
    cEffectScene scene(125, KEY_EFFECTS, true, BOARD_FILES);
    sKeyBoard setup(scene);
    cCountingLock near(&setup.board, {100.0f, 0.0f}), far(&setup.board, {300.0f, 0.0f});
    cCountingLock open(&setup.board, {50.0f, 0.0f});
    open.unlockCage(); // no longer a lock: skipped
    cKeyEffect* first = setup.key({0.0f, 0.0f});
    first->unlockNear();
    cKeyEffect* second = setup.key({0.0f, 0.0f});
    second->unlockNear();
    cKeyEffect* third = setup.key({0.0f, 0.0f});
    third->unlockNear();
    EXPECT_EQ(first->getTarget(), &near);
    EXPECT_EQ(first->getParent(), &near);
    EXPECT_EQ(second->getTarget(), &far);
    EXPECT_EQ(third->getTarget(), nullptr);
    EXPECT_EQ(third->getParent(), &setup.board);
    EXPECT_TRUE(near.isReserved());
    EXPECT_TRUE(first->getTrail()->isRunning());
    scene.step(3);
    EXPECT_EQ(near.opened, 0);
    scene.step(1);
    EXPECT_EQ(near.opened, 1);
    EXPECT_EQ(far.opened, 1);
    EXPECT_FALSE(near.isCaged());
    EXPECT_FALSE(Engine::cView::isValid(first));
    EXPECT_FALSE(Engine::cView::isValid(second));
}

// With no lock the key heads for a point near one of the screen's corners, on the sides that two draws
// of the generator pick (a draw of 0 picks the negative side), and goes when it gets there.
TEST(KeyEffect, WithoutALockItFliesAwayToAGoalTheGeneratorPicks)
{
    cEffectScene scene(125, KEY_EFFECTS, true, BOARD_FILES);
    sKeyBoard setup(scene);
    const Engine::Int width = Engine::cGraphics::getInstance()->getWidth();
    const Engine::Int height = Engine::cGraphics::getInstance()->getHeight();
    for (Engine::UInt seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        SCOPED_TRACE(seed);
        Engine::seedRandom(seed);
        const auto side = [] { return Engine::Int(Engine::Float(Engine::nextRandom()) / 32768.0f * 200.0f - 100.0f); };
        const Engine::Int rx = side(), ry = side();
        const Engine::Vector2 goal(Engine::Float((rx > 0 ? 1 : -1) * (width / 2) + rx),
                                   Engine::Float((ry > 0 ? 1 : -1) * (height / 2) + ry));
        Engine::seedRandom(seed);
        cKeyEffect* key = setup.key({0.0f, 0.0f});
        key->unlockNear();
        scene.step(4); // half of the one-second fly-away
        EXPECT_NEAR(key->getPosition().x, goal.x * 0.5f, 0.01f);
        EXPECT_NEAR(key->getPosition().y, goal.y * 0.5f, 0.01f);
        EXPECT_NE(key->getAngle(), 0.0f); // it spins
        scene.step(6);
        EXPECT_FALSE(Engine::cView::isValid(key));
    }
}

// A lock that a blast opened while the key was on its way is not opened a second time.
TEST(KeyEffect, ALockOpenedOnTheWayIsNotOpenedAgain)
{
    cEffectScene scene(125, KEY_EFFECTS, true, BOARD_FILES);
    sKeyBoard setup(scene);
    cCountingLock lock(&setup.board, {100.0f, 0.0f});
    cKeyEffect* key = setup.key({0.0f, 0.0f});
    key->unlockNear();
    scene.step(3);
    lock.unlockCage();
    scene.step(1);
    EXPECT_EQ(lock.opened, 1);
    EXPECT_FALSE(Engine::cView::isValid(key));
}

// A lock deleted on the way takes its key with it.
TEST(KeyEffect, ALockDeletedOnTheWayTakesItsKey)
{
    cEffectScene scene(125, KEY_EFFECTS, true, BOARD_FILES);
    sKeyBoard setup(scene);
    auto lock = std::make_unique<cCountingLock>(&setup.board, Engine::Vector2{100.0f, 0.0f});
    cKeyEffect* key = setup.key({0.0f, 0.0f});
    key->unlockNear();
    scene.step(2);
    lock.reset();
    EXPECT_FALSE(Engine::cView::isValid(key));
    scene.step(4);
}
} // namespace
