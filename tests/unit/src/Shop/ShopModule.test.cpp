// The shop module on the whole headless game: what an entry does with a saved level, the enemy and
// the screen's singletons, and the counters counting up from the last visit.
#include "src/Shop/ShopModule.h"

#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "src/Common/CurrencyText.h"
#include "src/Game/Game.h"
#include "src/MainMenu/MenuModule.h"
#include "src/Shop/Enemy.h"
#include "src/Shop/Scroll.h"
#include "src/Shop/Shop.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/Shop/ShopFixture.h"

#include <set>

using namespace Engine;
using TestSupport::cShopTest;

namespace
{
// A save file is planted before the first entry, and the addresses of the three singletons are
// kept across a trip to the menu, so a rebuilt screen would show up as a changed pointer.
TEST_F(cShopTest, EnteringDropsTheSavedLevelAndReentryReusesTheScreen)
{
    harness.start();
    new cPlayer(L"Tester");
    ASSERT_TRUE(cFileManager::getInstance()->create(cGame::getSaveFileName(), true) != nullptr);
    // Confirms the planted file counts as a save; without this, the check after entry would pass
    // even if the shop deleted nothing.
    ASSERT_TRUE(cGame::isSaveGameExist());
    ASSERT_TRUE(reenterShop());
    EXPECT_FALSE(cGame::isSaveGameExist());
    EXPECT_TRUE(cShopModule::getInstance()->isReady());

    cShop* shop = cShop::getInstance();
    iScroll* scroll = iScroll::getInstance();
    cEnemy* enemy = cEnemy::getInstance();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(shop->isShown());
    EXPECT_TRUE(shop->isEnabled());
    EXPECT_EQ(enemy->getGroup(), 1u);
    EXPECT_TRUE(enemy->isShown());

    cApplication::getInstance()->startModule(cMenuModule::getInstance());
    // No frame has been stepped since the menu was started: the shop stops being ready within the
    // call itself.
    EXPECT_FALSE(cShopModule::getInstance()->isReady());
    ASSERT_TRUE(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING));
    ASSERT_TRUE(reenterShop());
    EXPECT_EQ(cShop::getInstance(), shop);
    EXPECT_EQ(iScroll::getInstance(), scroll);
    EXPECT_EQ(cEnemy::getInstance(), enemy);
    EXPECT_EQ(enemy->getParent(), shop);
}

// The flag is set only after a first visit has created the enemy, so the second entry has to
// remove an existing one, not merely skip creating it.
TEST_F(cShopTest, ACompleteStoryHasNoEnemyAndTheOneLeftFromEarlierGoes)
{
    ASSERT_TRUE(enterShop());
    ASSERT_NE(cEnemy::getInstance(), nullptr);
    cPlayer::getInstance()->setStoryComplete(true);
    cApplication::getInstance()->startModule(cMenuModule::getInstance());
    ASSERT_TRUE(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING));
    ASSERT_TRUE(reenterShop());
    // The enemy gets one frame after the entry to go.
    harness.stepFrames(1);
    EXPECT_EQ(cEnemy::getInstance(), nullptr);
}

TEST_F(cShopTest, CountersCountUpFromTheValuesOfTheLastVisit)
{
    ASSERT_TRUE(enterShop(
        [](cPlayer& _player)
        {
            _player.setStars(40);
            _player.setScores(900);
        }));
    cCurrencyText* stars = cShop::getInstance()->getStarsText();
    // Lets the first count finish. The pointer is used again on the second visit, which relies on
    // the screen being kept between entries.
    EXPECT_TRUE(waitFor([&] { return stars->getCurrent() == 40; }));

    // Leaving stores the values; a won level adds to them; the next visit starts from the stored ones.
    cApplication::getInstance()->startModule(cMenuModule::getInstance());
    ASSERT_TRUE(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING));
    EXPECT_EQ(cPlayer::getInstance()->getLastStars(), 40u);
    EXPECT_EQ(cPlayer::getInstance()->getLastScores(), 900u);
    // Raised only after the shop has been left, so the stored values stay at 40 and 900 and the
    // next visit has a gap to count over.
    cPlayer::getInstance()->setStars(100);
    cPlayer::getInstance()->setScores(1500);
    cApplication::getInstance()->startModule(cShopModule::getInstance());
    std::set<ULong> shown;
    EXPECT_TRUE(waitFor(
        [&]
        {
            // Readings taken before the module is prepared are ignored, so the smallest value in
            // the set is one the new visit showed.
            if (cShopModule::getInstance()->getStatus() >= MODULE_PREPARED)
                shown.insert(stars->getCurrent());
            return stars->getCurrent() == 100 && cShopModule::getInstance()->getStatus() == MODULE_RUNNING;
        }));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(*shown.begin(), 40u);
    // A jump straight from 40 to 100 would leave just two values in the set.
    EXPECT_GT(shown.size(), 2u); // some values between
    // The wait above ends on the stars alone, so the scores may still be counting.
    EXPECT_TRUE(waitFor([] { return cShop::getInstance()->getScoresText()->getCurrent() == 1500; }));
}
} // namespace

namespace
{
TEST_F(cShopTest, AShopThatRunsAtOnceWhenPreparedTakesInput)
{
    // Without preloading the application runs the module from inside its prepared step.
    harness.data("Modules/ShopModule.xml", R"(<ShopModule NeedPreload="0" ShowPreload="0"/>)");
    ASSERT_TRUE(enterShop());
    harness.stepFrames(1);
    EXPECT_TRUE(cShop::getInstance()->isEnabled());
}
} // namespace

namespace
{
TEST_F(cShopTest, NoTipBeforeTheScreenIsPreparedThenTheFirstEntryTipInTheMetaGameWindow)
{
    startGame(harness);
    new cPlayer(L"Tester");
    cPlayer::getInstance()->setCurrentStage(2); // stages to build: the first-entry tip is due at once
    cTutorials* tutorials = cTutorials::getInstance();
    cShopModule* module = cShopModule::getInstance();
    // Started directly, so that the loop below can look at every frame before the module is ready.
    cApplication::getInstance()->startModule(module);
    // The limit of 80 frames turns a module that never gets ready into a failed assertion instead
    // of an endless loop.
    for (int frame = 0; frame < 80 && !module->isReady(); ++frame)
    {
        ASSERT_FALSE(tutorials->isTipShowing()) << "frame " << frame;
        harness.stepFrames(1);
    }
    ASSERT_TRUE(module->isReady());
    ASSERT_TRUE(waitFor([&] { return tutorials->getCurrentTip() == Tip_SHOP_FIRST_ENTER; }));
    EXPECT_EQ(tutorials->getCurrentWindow(), tutorials->getWindow(1)) << "the meta-game's window, not the board's";
    // If both indices gave the same window, the comparison above would prove nothing.
    EXPECT_NE(tutorials->getWindow(1), tutorials->getWindow(0));
}
} // namespace
