#include "src/Effects/EffectsManager.h"

#include "engine/UI/Control.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
class EffectsManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        harness.data("Effects/Effects.xml", R"(<Effects><Spark Visible="1" Enable="1"/></Effects>)");
        harness.start();
        manager = new cEffectsManager();
    }
    void TearDown() override
    {
        delete manager;
        harness.stepFrames(1);
    }
    TestSupport::cEngineHarness harness;
    cEffectsManager* manager = nullptr;
};

TEST_F(EffectsManagerTest, CopiesAPrototypeReadOnceAndHandsOutHiddenEnabledCopies)
{
    Engine::cControl* first = manager->createEffect<Engine::cControl>("Spark");
    Engine::cControl* second = manager->createEffect<Engine::cControl>("Spark");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->getParent(), manager->getRoot());
    // The prototype is kept under the root with the two copies.
    EXPECT_EQ(manager->getRoot()->getChildren().size(), 3u);
    manager->prepareEffect<Engine::cControl>("Spark");
    EXPECT_EQ(manager->getRoot()->getChildren().size(), 3u);
}

TEST_F(EffectsManagerTest, AMissingIdGivesNullAndAfterFreeAllPrototypesAreMadeAgain)
{
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Missing"), nullptr);
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Missing"), nullptr);

    Engine::cView keeper;
    Engine::cControl* moved = manager->createEffect<Engine::cControl>("Spark");
    moved->setParent(&keeper);
    Engine::cView* oldRoot = manager->getRoot();
    manager->freeAll();
    harness.stepFrames(1);
    EXPECT_FALSE(Engine::cView::isValid(oldRoot));
    EXPECT_TRUE(Engine::cView::isValid(moved)); // moved elsewhere: lives on
    EXPECT_NE(manager->createEffect<Engine::cControl>("Spark"), nullptr);
}

TEST_F(EffectsManagerTest, DisabledItMakesNothing)
{
    manager->setEnabled(false);
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Spark"), nullptr);
    manager->setEnabled(true);
    manager->setAutoPrepare(false);
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Spark"), nullptr);
    manager->prepareEffect<Engine::cControl>("Spark");
    EXPECT_NE(manager->createEffect<Engine::cControl>("Spark"), nullptr);
}
} // namespace
