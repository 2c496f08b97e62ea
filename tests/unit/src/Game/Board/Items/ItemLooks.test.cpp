// An item's stored looks and its help cloud, on a small board (125 ms frames).
#include "src/Game/Board/Items/HelpCloud.h"
#include "src/Game/Board/Items/StoredState.h"

#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include <gtest/gtest.h>

using Engine::Vector2;
using ItemScene::cScene;

namespace
{
cStoredState loadState(const std::string& _xml)
{
    cStoredState state;
    auto xml = BoardText::parseXML(_xml);
    state.loadXML(xml.get());
    return state;
}

TEST(StoredState, AbsentKeysKeepTheDefaultsAndGivenOnesAreRead)
{
    cScene scene(1, 1);
    const cStoredState plain = loadState("<Look frames_count='4' anim_columns='4'/>");
    EXPECT_EQ(plain.state.frames_count, 4u);
    EXPECT_FLOAT_EQ(plain.state.anim_length, 1.0f);
    EXPECT_TRUE(plain.state.anim_loop);
    EXPECT_FALSE(plain.state.PlayAnimation);
    EXPECT_FLOAT_EQ(plain.offset, 0.0f);
    EXPECT_FLOAT_EQ(plain.anim_position, 0.0f);
    EXPECT_EQ(plain.size, Vector2(0.0f, 0.0f));
    EXPECT_EQ(plain.position, Vector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(plain.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(plain.scale.z, 1.0f);
    EXPECT_TRUE(plain.visible);

    const cStoredState full = loadState("<Look offset='2' size='30,40' position='5,6' visible='0' scale='2,3,4' "
                                        "anim_position='0.5'/>");
    EXPECT_FLOAT_EQ(full.offset, 2.0f);
    EXPECT_EQ(full.size, Vector2(30.0f, 40.0f));
    EXPECT_EQ(full.position, Vector2(5.0f, 6.0f));
    EXPECT_FALSE(full.visible);
    EXPECT_FLOAT_EQ(full.scale.y, 3.0f);
    EXPECT_FLOAT_EQ(full.anim_position, 0.5f);
}

// An item takes a look only when its frames differ: the same look again leaves a size set meanwhile.
TEST(StoredState, AnItemTakesTheSameLookOnce)
{
    cScene scene(1, 1);
    auto* item = scene.put(0, 0, 0);
    const cStoredState look = loadState("<Look frames_count='3' anim_columns='3' size='30,30'/>");
    EXPECT_TRUE(item->setState(look));
    EXPECT_EQ(item->getSize(), Vector2(30.0f, 30.0f));
    item->setSize({44.0f, 44.0f});
    EXPECT_FALSE(item->setState(look));
    EXPECT_EQ(item->getSize(), Vector2(44.0f, 44.0f));
}

struct sCalls
{
    int count = 0;
    void* data = nullptr;
    static void onActivate(void* _data)
    {
        auto* calls = static_cast<sCalls*>(_data);
        ++calls->count;
        calls->data = _data;
    }
};

/// A cloud on an item: a delay of two frames and a growth of two frames. Its wait runs in the absolute
/// pass, which the screens above the board take part in.
cHelpCloud* cloudOn(cItem& _item, const char* _delay = "0.25")
{
    for (Engine::cView* view : {_item.getParent()->getParent(), _item.getParent(), static_cast<Engine::cView*>(&_item)})
        view->absoluteEnable();
    auto* cloud = new cHelpCloud(&_item);
    auto xml = BoardText::parseXML(std::string("<HelpCloud size='40,40' anim_length='0.25' anim_loop='0' frames_count='1' "
                                               "Visible='0' Enable='1' ShowDelay='") +
                                   _delay + "'/>");
    cloud->loadXML(xml.get());
    return cloud;
}

TEST(HelpCloud, ItWaitsGrowsAnswersAClickOnceGrownAndShrinksAway)
{
    cScene scene(1, 1);
    auto* item = scene.put(0, 0, 0);
    cHelpCloud* cloud = cloudOn(*item);
    sCalls calls;
    cloud->setOnActivate(&sCalls::onActivate, &calls);

    cloud->wait();
    scene.step();
    EXPECT_FALSE(cloud->isVisible()) << "still waiting";
    scene.step();
    EXPECT_TRUE(cloud->isVisible());
    EXPECT_FALSE(cloud->isActive()) << "growing";
    cloud->clicked();
    EXPECT_EQ(calls.count, 0) << "a click while growing only presses the button";
    scene.step(3);
    EXPECT_TRUE(cloud->isActive());
    cloud->clicked();
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.data, &calls);

    cloud->deactive();
    scene.step(4);
    EXPECT_FALSE(cloud->isVisible()) << "shrunk back to position 0 and hidden";
    EXPECT_FALSE(cloud->isActive());

    // Under a hidden item the grown cloud is not active: it is not on screen.
    cloud->wait();
    scene.step(5);
    ASSERT_TRUE(cloud->isActive());
    item->hide();
    EXPECT_FALSE(cloud->isActive());
}

TEST(HelpCloud, WithoutADelayOrWhenTheWaitIsCalledOffItNeverAppears)
{
    cScene scene(1, 1);
    auto* item = scene.put(0, 0, 0);
    cHelpCloud* instant = cloudOn(*item, "0");
    instant->wait();
    scene.step(4);
    EXPECT_FALSE(instant->isVisible());

    cHelpCloud* cancelled = cloudOn(*item);
    cancelled->wait();
    scene.step();
    cancelled->deactive();
    scene.step(4);
    EXPECT_FALSE(cancelled->isVisible());
}

// Leaving the cloud for its item keeps it; leaving both shrinks it.
TEST(HelpCloud, TheCursorLeavingTheCloudButNotTheItemKeepsIt)
{
    cScene scene(1, 1);
    auto* item = scene.put(0, 0, 0);
    item->setSize({60.0f, 60.0f});
    cHelpCloud* cloud = cloudOn(*item);
    cloud->wait();
    scene.step(5);
    ASSERT_TRUE(cloud->isActive());
    const Vector2 at = item->getPosition();
    scene.harness().setCursor(int(at.x), int(at.y));
    scene.step();
    cloud->unhovered();
    scene.step(3);
    EXPECT_TRUE(cloud->isActive());
    scene.harness().setCursor(int(at.x) + 500, int(at.y) + 500);
    scene.step();
    cloud->unhovered();
    scene.step(3);
    EXPECT_FALSE(cloud->isVisible());
}
} // namespace
