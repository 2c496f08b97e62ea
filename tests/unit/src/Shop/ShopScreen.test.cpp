// The shop screen on the whole headless game: what an entry shows for the player's act, the stages won
// since the last visit built one by one up to the end of an act and of the story, the statues' medal,
// and the stars still missing for the calendar.
#include "src/Shop/Shop.h"

#include "engine/base/Text.h"
#include "engine/input/Input.h"
#include "engine/UI/Button.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"
#include "engine/UI/View.h"
#include "src/Comics/Comics.h"
#include "src/Common/Balance.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/DynamicControl.h"
#include "src/Common/EffectsManager.h"
#include "src/MainMenu/MenuModule.h"
#include "src/Shop/Enemy.h"
#include "src/Shop/House.h"
#include "src/Shop/Pyramid.h"
#include "src/Shop/Scroll.h"
#include "src/Shop/UnlockUpgradePanel.h"
#include "src/Tutorial/BlockingTip.h"
#include "src/Tutorial/Tip.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/Shop/ShopFixture.h"

using namespace Engine;
using TestSupport::cShopTest;

namespace
{
constexpr UInt ESCAPE_PRESSED = CONTROL_KEY_PRESSED + 1, ESCAPE_RELEASED = 1;

bool allButtonsEnabled()
{
    cShop* shop = cShop::getInstance();
    for (UInt c = 0; c < cShop::ElementsCount; ++c)
        if (!shop->getElementButton(c)->isEnabled())
            return false;
    return shop->getMenuButton()->isEnabled();
}

TEST_F(cShopTest, AnEntryShowsTheMonumentsOfThePlayersAct)
{
    ASSERT_TRUE(enterShop(
        [](cPlayer& _player)
        {
            _player.setCurrentAct(2);
            _player.setCurrentStage(1);
            _player.setLastPyramidStage(1);
        }));
    cShop* shop = cShop::getInstance();
    ASSERT_EQ(shop->getPyramidsCount(), 4u);
    for (UInt a = 0; a < 2; ++a)
    {
        EXPECT_TRUE(shop->getPyramid(a)->isVisible()) << a;
        EXPECT_EQ(shop->getPyramid(a)->getCurrentStage(), 2u) << a;
    }
    EXPECT_EQ(shop->getCurrentPyramid(), shop->getPyramid(2));
    EXPECT_TRUE(shop->getPyramid(2)->isVisible());
    EXPECT_EQ(shop->getPyramid(2)->getCurrentStage(), 1u);
    EXPECT_FALSE(shop->getPyramid(3)->isVisible());
    EXPECT_EQ(shop->getPendingStages(), 0u);
    EXPECT_FALSE(shop->getUnbrokenCalendar()->isVisible());
    EXPECT_TRUE(cEnemy::getInstance()->isVisible());
    EXPECT_TRUE(dynamic_cast<cCalendar*>(shop->getPyramid(3)) != nullptr);
    EXPECT_EQ(shop->getPyramid(1)->getName(), "PyramidLightning1");

    // Every act done: all monuments complete, the whole calendar instead of the enemy.
    cPlayer::getInstance()->setCurrentAct(4);
    shop->resetShop();
    for (UInt a = 0; a < 4; ++a)
        EXPECT_EQ(shop->getPyramid(a)->getCurrentStage(), 2u) << a;
    EXPECT_EQ(shop->getCurrentPyramid(), nullptr);
    EXPECT_TRUE(shop->getUnbrokenCalendar()->isVisible());
    EXPECT_FALSE(cEnemy::getInstance()->isVisible());
    EXPECT_FALSE(shop->getEnemyShadow()->isVisible());
}

// Under the monument being built the shop says how far its next stage is: the stars won towards it and the
// stars it needs. With the act's stages all won, or every act done, there is no next stage to name.
TEST_F(cShopTest, TheMonumentBeingBuiltSaysWhatItsNextStageNeeds)
{
    harness.data("Shop/Shop.xml", TestSupport::shopLayout(4, 2, R"(<NextStageText position="100,300" Localized="0")"
                                                                R"( String="%e of %d" Visible="1"/>)"));
    ASSERT_TRUE(enterShop(
        [](cPlayer& _player)
        {
            _player.setCurrentAct(1);
            _player.setEarnedStars(30);
        }));
    cShop* shop = cShop::getInstance();
    const Engine::cTextLine* text = shop->getNextStageText();
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getText(), L"30 of 100");
    EXPECT_EQ(text->getPosition().x, shop->getPyramid(1)->getPosition().x);
    EXPECT_EQ(text->getPosition().y, 300.0f);

    cPlayer::getInstance()->setCurrentStage(2);
    shop->resetShop();
    EXPECT_FALSE(text->isVisible()) << "the act's stages are all won";
    cPlayer::getInstance()->setCurrentAct(4);
    shop->resetShop();
    EXPECT_FALSE(text->isVisible()) << "every act is done";
}

TEST_F(cShopTest, WonStagesBuildOneByOneThenTheActEndsWithTheNewElement)
{
    // The sample effects have no lightning, hit or new-element effect: the act still ends.
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setCurrentStage(2); }));
    cShop* shop = cShop::getInstance();
    iPyramid* pyramid = shop->getPyramid(0);
    harness.stepFrames(1);
    EXPECT_FALSE(allButtonsEnabled());
    std::vector<UInt> builtSeen;
    ASSERT_TRUE(waitFor(
        [&]
        {
            if (builtSeen.empty() || builtSeen.back() != pyramid->getCurrentStage())
                builtSeen.push_back(pyramid->getCurrentStage());
            return cUnlockUpgradePanel::getInstance() != nullptr;
        }));
    EXPECT_EQ(builtSeen, (std::vector<UInt>{1, 2})); // never two at once
    EXPECT_EQ(cPlayer::getInstance()->getCurrentAct(), 1u);
    EXPECT_EQ(cPlayer::getInstance()->getLastPyramidStage(), 0u);
    EXPECT_TRUE(cPlayer::getInstance()->getActComplete(0));
    EXPECT_EQ(shop->getCurrentPyramid(), shop->getPyramid(1));
    EXPECT_TRUE(shop->getElementButton(0)->isVisible()); // act 1 opens colour 0
    EXPECT_FALSE(allButtonsEnabled());

    cUnlockUpgradePanel* panel = cUnlockUpgradePanel::getInstance();
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(waitFor([&] { return panel->isVisible(); }));
    cUnlockUpgradePanel::onNo(panel->getNoButton());
    EXPECT_TRUE(allButtonsEnabled());
    EXPECT_TRUE(cEnemy::getInstance()->isEnabled());
}

TEST_F(cShopTest, TheLastCalendarStageSendsTheEnemyAwayWithItsShadowAndEndsTheStoryWithTheEndingComic)
{
    ASSERT_TRUE(enterShop(
        [](cPlayer& _player)
        {
            _player.setComicsState(1);
            _player.setCurrentAct(3);
            _player.setCurrentStage(2);
        }));
    EXPECT_TRUE(cShop::getInstance()->getEnemyShadow()->isVisible());
    ASSERT_TRUE(waitFor(
        []
        {
            const cEnemy* enemy = cEnemy::getInstance();
            return enemy && !enemy->isVisible();
        }));
    ASSERT_NE(cShop::getInstance(), nullptr);
    EXPECT_FALSE(cShop::getInstance()->getEnemyShadow()->isVisible());
    ASSERT_TRUE(waitFor([] { return cPlayer::getInstance()->getComicsState() == 2; }));
    EXPECT_TRUE(cPlayer::getInstance()->getStoryComplete());
    EXPECT_TRUE(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING));
}

TEST_F(cShopTest, CalendarStarsLeftSumTheUnbuiltStagesLessTheEarnedStars)
{
    harness.data(
        "Balance.xml",
        TestSupport::replaced(
            TestSupport::shopBalance(),
            R"(<Act3 minDifficulty="3" rangeDifficulty="2"><Stages count="2"><Stage0 needStars="100"/><Stage1 needStars="100"/>)",
            R"(<Act3 minDifficulty="3" rangeDifficulty="2"><Stages count="2"><Stage0 needStars="30"/><Stage1 needStars="45"/>)"));
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setCurrentAct(3); }));
    cShop* shop = cShop::getInstance();
    struct
    {
        UInt built;
        ULong earned;
        ULong left;
    } cases[] = {{0, 0, 75}, {0, 20, 55}, {1, 20, 25}, {1, 45, 0}, {1, 90, 0}, {2, 0, 0}};
    for (const auto& c : cases)
    {
        shop->getPyramid(3)->showStagesTo(c.built);
        cPlayer::getInstance()->setEarnedStars(c.earned);
        EXPECT_EQ(shop->calendarStarsLeft(), c.left) << c.built << " " << c.earned;
    }
    shop->getPyramid(3)->showStagesTo(0);
    cPlayer::getInstance()->setEarnedStars(5);
    EXPECT_EQ(shop->withStarsLeft(L"%d stars, %d!"), L"70 stars, 70!");
}

TEST_F(cShopTest, AStatueWithoutItsMedalOpensTheScrollAndClosingGivesTheButtonsBack)
{
    ASSERT_TRUE(enterShop());
    cShop* shop = cShop::getInstance();
    harness.stepFrames(2);
    cShop::onElementButtonClick(shop->getElementButton(1));
    auto* scroll = static_cast<cScroll*>(iScroll::getInstance());
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_EQ(scroll->getColor(), 1u);
    ASSERT_TRUE(waitFor([&] { return !scroll->isTaskRunning(); }));
    scroll->close();
    ASSERT_TRUE(waitFor([&] { return !scroll->isVisible(); }));
    harness.stepFrames(1);
    EXPECT_TRUE(shop->getElementButton(1)->isVisible());
    EXPECT_TRUE(allButtonsEnabled());
}

// With stars for a first upgrade of the open colours (1, 2 and 4) the buy tip points at the last of
// them: only that statue stays in play while the tip shows, and closing the tip gives every button back.
// A first level won without the stars for a monument's stage builds nothing on the first visit: its tip comes all
// the same, not a visit late.
TEST_F(cShopTest, TheFirstVisitsTipComesOnAVisitThatBuildsNoStage)
{
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(0); }));
    cTutorials* tutorials = cTutorials::getInstance();
    EXPECT_TRUE(waitFor([&] { return tutorials->getCurrentTip() == Tip_SHOP_FIRST_ENTER && tutorials->isTipShowing(); }));
}

TEST_F(cShopTest, TheBuyTipLeavesOnlyItsStatueInPlayUntilItCloses)
{
    // Not the first visit: its own tip would come first.
    ASSERT_TRUE(enterShop(
        [](cPlayer& _player)
        {
            _player.setStars(100);
            cTutorials::getInstance()->complete(Tip_SHOP_FIRST_ENTER);
        }));
    cShop* shop = cShop::getInstance();
    cTutorials* tutorials = cTutorials::getInstance();
    ASSERT_TRUE(waitFor([&] { return tutorials->isTipShowing() && tutorials->getCurrentTip() == Tip_SHOP_AVAILABLE; }));
    for (UInt c = 0; c < cShop::ElementsCount; ++c)
        EXPECT_EQ(shop->getElementButton(c)->isEnabled(), c == 4) << "statue " << c;
    EXPECT_FALSE(shop->getMenuButton()->isEnabled());

    tutorials->clear();
    EXPECT_TRUE(allButtonsEnabled());
    harness.stepFrames(2);
    EXPECT_TRUE(allButtonsEnabled()) << "the closed tip is not offered again";
}

TEST_F(cShopTest, AFlyingMedalRunsItsFramesForthThenBackMirrored)
{
    harness.data(
        "Effects/Effects.xml",
        R"(<Effects><Medal2 size="40,40" anim_length="0.2" anim_loop="0" PlayAnimation="1" Visible="1" Enable="1"/></Effects>)");
    ASSERT_TRUE(enterShop());
    cShop* shop = cShop::getInstance();
    shop->playMedalOpenEffect(2);
    cShop::cMedal* medal = nullptr;
    for (cView* child : cEffectsManager::getInstance()->getRoot()->getChildren())
        if (auto* found = dynamic_cast<cShop::cMedal*>(child))
            medal = found;
    ASSERT_NE(medal, nullptr);
    std::vector<std::pair<Float, bool>> track;
    for (int frame = 0; frame < 8 && cView::isValid(medal); ++frame)
    {
        track.emplace_back(medal->getAnimPosition(), medal->getInverceX());
        harness.stepFrames(1);
    }
    ASSERT_GE(track.size(), 7u);
    // Forth at 0.05 s a frame up to the end, then back, mirrored.
    EXPECT_FALSE(track[1].second);
    EXPECT_GT(track[2].first, track[1].first);
    bool mirroredBack = false;
    for (std::size_t i = 1; i + 1 < track.size(); ++i)
        if (track[i].second && track[i + 1].second && track[i + 1].first < track[i].first)
            mirroredBack = true;
    EXPECT_TRUE(mirroredBack);
}
} // namespace

namespace
{
// The monument of the player's act answers a click with what its next stage still needs; another act's
// says only what it is.
TEST_F(cShopTest, AClickOnTheActsPyramidSaysTheStarsItsNextStageStillNeeds)
{
    ASSERT_TRUE(enterShop(
        [](cPlayer& _player)
        {
            _player.setCurrentAct(1);
            _player.setEarnedStars(12);
        }));
    cShop* shop = cShop::getInstance();
    cTutorials* tips = cTutorials::getInstance();
    ASSERT_TRUE(shop && tips);
    harness.stepFrames(2);
    const ULong need = cBalance::getInstance()->getStageStarsNeed();
    ASSERT_GT(need, 12u);
    const WString wanted = toWString(need - 12) + L" more stars";
    struct
    {
        UInt act;
        bool counted;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.act);
        tips->clear();
        harness.stepFrames(1);
        shop->offerPyramidTip(shop->getPyramid(c.act));
        iTip* window = tips->getCurrentWindow();
        ASSERT_NE(window, nullptr) << "the click shows the monument's tip, learned or not";
        EXPECT_EQ(window->getText().find(wanted) != WString::npos, c.counted) << toNarrow(window->getText());
    }
    tips->clear();
}
// A step the houses do not open yet: its tip comes over the scroll (drawn above it, though the tip's window itself
// stands at depth 0); its OK closes it, and Escape closes only the tip, leaving the scroll up for a second Escape.
TEST_F(cShopTest, TheLockedStepsTipOverTheScrollClosesAndThenTheScrollDoes)
{
    ASSERT_TRUE(enterShop(
        [](cPlayer& _player)
        {
            _player.setStars(500);
            _player.setItemAvailable(1, 0, true);
            for (eTip tip : {Tip_SHOP_FIRST_ENTER, Tip_SHOP_AVAILABLE, Tip_SHOP_SECOND, Tip_SUN_RISE, Tip_SUN_RISED})
                cTutorials::getInstance()->complete(tip);
        }));
    cShop* shop = cShop::getInstance();
    cTutorials* tips = cTutorials::getInstance();
    harness.stepFrames(2);
    tips->clear();
    cShop::onElementButtonClick(shop->getElementButton(1));
    auto* scroll = static_cast<cScroll*>(iScroll::getInstance());
    ASSERT_TRUE(waitFor([&] { return scroll->isVisible() && !scroll->isTaskRunning(); }));
    for (bool useKey : {false, true})
    {
        SCOPED_TRACE(useKey ? "Escape" : "OK");
        tips->clear();
        harness.stepFrames(1);
        // Buy pays what the stars and houses open, until it comes to a step that needs a house.
        for (int click = 0; click < 6 && tips->getCurrentTip() != Tip_UPGRADE_LOCKED; ++click)
        {
            const Vector2 buy = scroll->getBuyButton()->getPosition();
            harness.click(static_cast<int>(buy.x), static_cast<int>(buy.y));
            harness.stepFrames(10);
        }
        ASSERT_EQ(tips->getCurrentTip(), Tip_UPGRADE_LOCKED) << "the step needs a house";
        auto* window = dynamic_cast<cBlockingTip*>(tips->getCurrentWindow());
        ASSERT_NE(window, nullptr);
        harness.stepFrames(20);
        ASSERT_TRUE(window->isShown());
        EXPECT_TRUE(UI::takesInput(window->getOkButton())) << "the tip over its scroll takes the player's close";
        if (useKey)
        {
            harness.control(ESCAPE_PRESSED);
            harness.control(ESCAPE_RELEASED);
        }
        else
        {
            const Vector2 ok = window->getOkButton()->getPosition();
            harness.click(static_cast<int>(ok.x), static_cast<int>(ok.y));
        }
        EXPECT_TRUE(waitFor([&] { return tips->getCurrentWindow() == nullptr; })) << "the tip closed";
        EXPECT_TRUE(scroll->isVisible());
    }
    harness.control(ESCAPE_PRESSED);
    harness.control(ESCAPE_RELEASED);
    EXPECT_TRUE(waitFor([&] { return !scroll->isVisible(); })) << "Escape closes the scroll after its tip";
}
} // namespace
