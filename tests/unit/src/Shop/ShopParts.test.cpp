// The parts of the shop screen on the whole headless game: houses and their group, the house panel,
// the upgrade scroll and its medals, the monuments, the enemy and the unlock panels.
#include "src/Shop/Shop.h"

#include "engine/base/Timer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/Progress.h"
#include "engine/UI/Picture.h"
#include "engine/UI/TextButton.h"
#include "src/Common/AchievementManager.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/CurrencyText.h"
#include "src/Shop/Enemy.h"
#include "src/Shop/House.h"
#include "src/Shop/Pyramid.h"
#include "src/Shop/Scroll.h"
#include "src/Shop/UnlockUpgradePanel.h"
#include "src/Shop/UpgradeMedal.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/Shop/ShopFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Engine;
using TestSupport::cShopTest;

namespace
{
/// A house node: type, colour (level and step 1 unless given), cost, prerequisite number.
std::string house(int _number, int _type, int _colour, int _cost, int _need = 0, int _level = 1, int _step = 1)
{
    const std::string tag = "House" + std::to_string(_number);
    return "<" + tag + R"( position="300,600" size="40,40" HouseType=")" + std::to_string(_type) + R"(" HouseColor=")" +
           std::to_string(_colour) + R"(" HouseLevel=")" + std::to_string(_level) + R"(" HouseUpgrade=")" +
           std::to_string(_step) + R"(" HouseStarsCost=")" + std::to_string(_cost) + R"(" HouseNeedHouse=")" +
           std::to_string(_need) + R"(" numberString="#)" + std::to_string(_number) +
           R"("><Pictures><P size="40,40"/></Pictures></)" + tag + ">";
}

class cHousesTest : public cShopTest
{
protected:
    cHousesTest() = default;
    explicit cHousesTest(bool _withSound) : cShopTest(50, _withSound) {}
    void writeHouses(const std::string& _houses, unsigned _count)
    {
        harness.data("Shop/Shop.xml", TestSupport::shopLayout(4, 2,
                                                              R"(<Houses count=")" + std::to_string(_count) + R"(">)" +
                                                                  _houses + "</Houses>" + buildProtos()));
    }
    static std::string buildProtos()
    {
        std::string text;
        for (int c = 0; c < 6; ++c)
            text += "<ButtonBuildProtoColor" + std::to_string(c) + R"( size="30,30" Visible="1" Enable="1"/>)";
        return text;
    }
    static bool offered(UInt _index) { return cShop::getInstance()->getHouse(_index)->getBuildButton()->isVisible(); }
};

TEST_F(cHousesTest, PrerequisitesTypesAndTheGroupDecideWhichHousesAreOffered)
{
    // Colours 1, 2 and 4 start open. House 2 needs house 1; house 4's colour 0 is closed; house 5 is a
    // type 1 house, offered only once every site is built; house 6 names a house that does not exist.
    writeHouses(house(1, 0, 1, 10) + house(2, 0, 2, 10, 1) + house(3, 0, 4, 10) + house(4, 0, 0, 10) +
                    house(5, 1, 1, 10) + house(6, 0, 2, 10, 40),
                6);
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(100); }));
    cShop* shop = cShop::getInstance();
    ASSERT_EQ(shop->getHouses().size(), 6u);
    EXPECT_EQ(shop->getHouse(5)->getNeedHouse(), 39u);
    const bool first[] = {true, false, true, false, false, true};
    for (UInt i = 0; i < 6; ++i)
        EXPECT_EQ(offered(i), first[i]) << "house " << i + 1;
    EXPECT_EQ(shop->getGroupedHouses(), 3u); // three open colours bound the group
    EXPECT_EQ(cPlayer::getInstance()->getHouseGruppedCount(), 3u);
    for (UInt i : {0u, 2u, 5u})
        EXPECT_TRUE(shop->getHouse(i)->isGrouped()) << i;
}

TEST_F(cHousesTest, BuildingTakesExactlyEnoughStarsAndAnnouncesTheUpgradeOnce)
{
    // Colour 1, level 1, step 1 needs one house: the first built house of that kind announces it.
    writeHouses(house(1, 0, 1, 30) + house(2, 0, 1, 30), 2);
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(29); }));
    cShop* shop = cShop::getInstance();
    cHousePanel* panel = cHousePanel::getInstance();
    cHouse::onBuildClick(shop->getHouse(0)->getBuildButton());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getCost(), 30u);
    EXPECT_TRUE(shop->getHouse(0)->isPulsing());

    // A second house's button moves the selection.
    cHouse::onBuildClick(shop->getHouse(1)->getBuildButton());
    EXPECT_FALSE(shop->getHouse(0)->isPulsing());
    EXPECT_TRUE(shop->getHouse(1)->isPulsing());
    cHouse::onBuildClick(shop->getHouse(0)->getBuildButton());

    // One star short: the price does not look payable in any live state of its button (the layout's
    // label is white), and looks so again once the stars are there.
    cTextAnimButton* yes = panel->getYesButton();
    auto labelColours = [&]
    {
        std::vector<UInt> colours;
        for (eButtonState state : {eButtonState::Normal, eButtonState::Hover, eButtonState::Pressed})
        {
            yes->setState(state);
            colours.push_back(yes->getText()->getColor().toARGB());
        }
        yes->setState(eButtonState::Normal);
        return colours;
    };
    for (UInt colour : labelColours())
        EXPECT_NE(colour, 0xFFFFFFFFu);
    cHousePanel::onYes(panel->getYesButton());
    EXPECT_FALSE(shop->getHouse(0)->isBuilt());
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 29u);
    EXPECT_TRUE(panel->isVisible());

    cPlayer::getInstance()->setStars(30);
    cHouse::onBuildClick(shop->getHouse(0)->getBuildButton());
    EXPECT_EQ(labelColours(), std::vector<UInt>(3, 0xFFFFFFFFu));
    cHousePanel::onYes(panel->getYesButton());
    EXPECT_TRUE(shop->getHouse(0)->isBuilt());
    EXPECT_TRUE(cPlayer::getInstance()->getHouseBuilded(0));
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 0u);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_NE(cUnlockUpgradePanel::getInstance(), nullptr);
    EXPECT_EQ(cUnlockUpgradePanel::getInstance()->getColour(), 1u);
    cShop::onUnlockUpgradeOk(cUnlockUpgradePanel::getInstance());
    EXPECT_EQ(cUnlockUpgradePanel::getInstance(), nullptr); // free while the old one fades

    cPlayer::getInstance()->setStars(30);
    cHouse::onBuildClick(shop->getHouse(1)->getBuildButton());
    cHousePanel::onYes(panel->getYesButton());
    EXPECT_TRUE(shop->getHouse(1)->isBuilt());
    EXPECT_EQ(cUnlockUpgradePanel::getInstance(), nullptr); // two of a kind needing one: no second notice
    EXPECT_EQ(shop->countBuiltHouses(1, 1, 1), 2u);
}

// The house panel takes the keys of its answer while it shows: Escape is its No, Return and Space its Yes,
// which pays only what is there; the photo goes on Escape.
TEST_F(cHousesTest, ThePanelAndThePhotoTakeTheirKeys)
{
    writeHouses(house(1, 0, 1, 30) + house(2, 0, 2, 30), 2);
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(29); }));
    cShop* shop = cShop::getInstance();
    cHousePanel* panel = cHousePanel::getInstance();
    cPlayer* player = cPlayer::getInstance();
    const auto press = [&](UInt _key)
    {
        harness.control(_key + 256);
        harness.control(_key);
        harness.stepFrames(1);
    };

    cHouse::onBuildClick(shop->getHouse(0)->getBuildButton());
    ASSERT_TRUE(panel->isVisible());
    press(1); // Escape
    EXPECT_FALSE(panel->isVisible()) << "Escape leaves the house panel standing";
    EXPECT_FALSE(shop->getHouse(0)->isPulsing());
    EXPECT_EQ(shop->getSelectedHouse(), nullptr);

    cHouse::onBuildClick(shop->getHouse(0)->getBuildButton());
    press(28); // Return, a star short
    EXPECT_FALSE(shop->getHouse(0)->isBuilt());
    EXPECT_EQ(player->getStars(), 29u);
    EXPECT_TRUE(panel->isVisible());
    player->setStars(30);
    press(28);
    EXPECT_TRUE(shop->getHouse(0)->isBuilt()) << "Return does not build";
    EXPECT_EQ(player->getStars(), 0u);
    EXPECT_FALSE(panel->isVisible());
    if (cUnlockUpgradePanel* notice = cUnlockUpgradePanel::getInstance())
        cShop::onUnlockUpgradeOk(notice);
    harness.stepFrames(2);

    // Put away, the panel takes no key.
    player->setStars(30);
    press(28);
    press(57);
    EXPECT_FALSE(shop->getHouse(1)->isBuilt());
    EXPECT_EQ(player->getStars(), 30u);
    cHouse::onBuildClick(shop->getHouse(1)->getBuildButton());
    harness.stepFrames(1); // a tip standing since the first house steps aside for the panel
    press(57); // Space
    EXPECT_TRUE(shop->getHouse(1)->isBuilt()) << "Space does not build";
    if (cUnlockUpgradePanel* notice = cUnlockUpgradePanel::getInstance())
        cShop::onUnlockUpgradeOk(notice);
    harness.stepFrames(2);

    cShop::onButtonFotoClick(shop->getPhotoButton());
    ASSERT_TRUE(shop->getPhotoPicture()->isShown());
    harness.stepFrames(1);
    press(1);
    EXPECT_FALSE(shop->getPhotoPicture()->isShown()) << "Escape leaves the photo standing";
}

// House 3 is left out: house 4 keeps its number, its price and its profile key, and the panel and the build
// take the house that was clicked.
TEST_F(cHousesTest, ALayoutThatLeavesANumberOutPricesAndBuildsTheClickedHouse)
{
    writeHouses(house(1, 0, 1, 10) + house(2, 0, 2, 20) + house(4, 0, 4, 40) + "<Note/>", 4);
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(100); }));
    cShop* shop = cShop::getInstance();
    ASSERT_EQ(shop->getHouses().size(), 3u);
    cHouse* fourth = shop->getHouses()[2];
    EXPECT_EQ(fourth->getIndex(), 3u);
    EXPECT_EQ(shop->getHouse(3), fourth);
    EXPECT_EQ(shop->getHouse(2), nullptr);

    cHousePanel* panel = cHousePanel::getInstance();
    cHouse::onBuildClick(fourth->getBuildButton());
    EXPECT_EQ(panel->getCost(), 40u);
    EXPECT_EQ(shop->getSelectedHouse(), fourth);
    cHousePanel::onYes(panel->getYesButton());
    EXPECT_TRUE(fourth->isBuilt());
    EXPECT_TRUE(cPlayer::getInstance()->getHouseBuilded(3));
    EXPECT_FALSE(cPlayer::getInstance()->getHouseBuilded(2));
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 60u);
}

// Three children numbered 1, 3 and 5: a walk over the numbers up to the count of children would miss house 5.
TEST_F(cHousesTest, EveryNumberedHouseIsMadeWhicheverNumbersAreLeftOut)
{
    writeHouses(house(5, 0, 4, 50) + house(1, 0, 1, 10) + house(3, 0, 2, 30) + house(3, 0, 2, 99), 4);
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(100); }));
    std::vector<UInt> indices;
    for (const cHouse* house : cShop::getInstance()->getHouses())
        indices.push_back(house->getIndex());
    EXPECT_EQ(indices, (std::vector<UInt>{0, 2, 4}));
    EXPECT_EQ(cShop::getInstance()->getHouse(2)->getStarsCost(), 30u) << "the first of a number counts";
}

TEST_F(cHousesTest, AStatueGlowsWhenItsNextStepIsAffordableWithItsHouses)
{
    writeHouses(house(1, 0, 1, 10, 0, 1, 1), 1);
    ASSERT_TRUE(enterShop());
    cShop* shop = cShop::getInstance();
    cPlayer* player = cPlayer::getInstance();
    struct
    {
        const char* name;
        ULong stars;
        bool ownsLevel1;
        UInt step1;
        bool ownsLevel2;
        bool houseBuilt; // of colour 1, level 1, step 1
        bool affordable;
    } cases[] = {
        {"level 1 not owned, 50 stars", 50, false, 0, false, false, true},
        {"level 1 not owned, 49 stars", 49, false, 0, false, false, false},
        {"levels 1 and 2 at step 0, no house", 200, true, 0, true, false, false},
        {"level 1's house built, level 2's missing: level 2 decides", 200, true, 0, true, true, false},
        {"level 1's house built, level 2 not owned", 200, true, 0, false, true, true},
        {"level 1 complete, level 2 not owned", 200, true, 2, false, false, true},
    };
    for (const auto& c : cases)
    {
        player->setStars(c.stars);
        player->setItemAvailable(1, 1, c.ownsLevel1);
        player->setItemUpgrade(1, 1, c.step1);
        player->setItemAvailable(1, 2, c.ownsLevel2);
        player->setHouseBuilded(0, c.houseBuilt);
        shop->getHouse(0)->updateHouseBuilded();
        EXPECT_EQ(shop->isElementAffordable(1), c.affordable) << c.name;
    }
    EXPECT_FALSE(shop->isElementAffordable(0)); // a closed colour
}

// A step waiting for houses names only those the shop offers now: a house the screen does not show yet
// has no number there to find. Step 2 of colour 1's level 1 needs two houses: site 1 and houses 2 and 3,
// which come once every site is cleared.
TEST_F(cHousesTest, TheScrollNamesOnlyTheWaitingHousesTheShopOffers)
{
    writeHouses(house(1, 0, 1, 10, 0, 1, 2) + house(2, 1, 1, 10, 1, 1, 2) + house(3, 1, 1, 10, 0, 1, 2), 3);
    ASSERT_TRUE(enterShop(
        [](cPlayer& _player)
        {
            _player.setStars(100);
            _player.setItemAvailable(1, 1, true);
            _player.setItemUpgrade(1, 1, 1);
        }));
    cShop* shop = cShop::getInstance();
    auto* scroll = static_cast<cScroll*>(iScroll::getInstance());
    auto named = [&]
    {
        scroll->showModal(cBasicItem::eItemColor(1));
        EXPECT_TRUE(waitFor([&] { return !scroll->isTaskRunning(); }));
        scroll->selectLevel(1, -1);
        EXPECT_EQ(scroll->getCurrentStep(), 2);
        std::vector<std::wstring> numbers;
        for (UInt i = 0; i < cScroll::BuildButtonsCount; ++i)
            if (cTextAnimButton* button = scroll->getBuildButton(i); button->isVisible())
                numbers.push_back(button->getText()->getText());
        EXPECT_EQ(scroll->getBuildButtonText()->isVisible(), !numbers.empty());
        scroll->closeImmediately();
        return numbers;
    };
    EXPECT_EQ(named(), std::vector<std::wstring>{L"#1"});

    cHouse::onBuildClick(shop->getHouse(0)->getBuildButton());
    cHousePanel::onYes(cHousePanel::getInstance()->getYesButton());
    if (cUnlockUpgradePanel* notice = cUnlockUpgradePanel::getInstance())
        cShop::onUnlockUpgradeOk(notice);
    ASSERT_TRUE(offered(1) && offered(2));
    EXPECT_EQ(named(), (std::vector<std::wstring>{L"#2", L"#3"}));
}

class cScrollTest : public cShopTest
{
protected:
    cScroll* scroll() const { return static_cast<cScroll*>(iScroll::getInstance()); }
};

TEST_F(cScrollTest, PreselectionTakesTheCheapestNextPurchase)
{
    ASSERT_TRUE(enterShop());
    cPlayer* player = cPlayer::getInstance();
    // Colour 1 starts with level 0 owned at step 0: next price 80 (step 1) against 50 (level 1).
    EXPECT_EQ(scroll()->preselectLevel(cBasicItem::eItemColor(1)), 1u);
    player->setItemUpgrade(1, 0, 2); // level 0 complete: level 1 at 50
    EXPECT_EQ(scroll()->preselectLevel(cBasicItem::eItemColor(1)), 1u);
    player->setItemAvailable(1, 1, true);
    player->setItemUpgrade(1, 1, 1); // level 1's next 110, level 2 at 50
    EXPECT_EQ(scroll()->preselectLevel(cBasicItem::eItemColor(1)), 2u);
    EXPECT_EQ(scroll()->preselectLevel(cBasicItem::eItemColor(0)), 0u); // not owned: level 0 only
}

TEST_F(cScrollTest, TheBuyButtonFollowsTheStepAndPurchasesPayAndOpenGems)
{
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(500); }));
    cPlayer* player = cPlayer::getInstance();
    scroll()->showModal(cBasicItem::eItemColor(1));
    ASSERT_TRUE(waitFor([&] { return !scroll()->isTaskRunning(); }));
    cTextAnimButton* buy = scroll()->getBuyButton();

    // Level 1 preselected, not owned, level 0 owned: buyable at 50.
    EXPECT_EQ(scroll()->getCurrentLevel(), 1u);
    EXPECT_TRUE(buy->isVisible());
    EXPECT_TRUE(buy->isEnabled());
    EXPECT_EQ(buy->getText()->getText(), L"50");
    EXPECT_EQ(buy->getText()->getColor().toARGB(), 0xFFFFFFFFu);
    // Short of it, the price stays live (its click says why) but does not look payable.
    player->setStars(49);
    scroll()->update();
    EXPECT_TRUE(buy->isEnabled());
    EXPECT_NE(buy->getText()->getColor().toARGB(), 0xFFFFFFFFu) << "the price looks payable";
    player->setStars(500);
    scroll()->update();
    EXPECT_EQ(buy->getText()->getColor().toARGB(), 0xFFFFFFFFu);
    cScroll::onButton(buy);
    EXPECT_TRUE(player->getItemAvailable(1, 1));
    EXPECT_EQ(player->getItemUpgrade(1, 1), 0u);
    EXPECT_EQ(player->getStars(), 450u);

    // Step 1 needs a house: the socket shows its lock, the button the max look, enabled to explain.
    EXPECT_EQ(scroll()->getCurrentStep(), 1);
    cScroll::sLevel& level = scroll()->getColorInfo(cBasicItem::eItemColor(1))->levels[1];
    EXPECT_TRUE(level.medal->getSocket(1)->getLockPicture()->isVisible());
    EXPECT_TRUE(buy->isEnabled());
    cScroll::onButton(buy);
    EXPECT_EQ(player->getItemUpgrade(1, 1), 0u); // nothing paid
    EXPECT_EQ(player->getStars(), 450u);

    // Level 0 at step 0: step 1 (80) also needs a house. A complete level hides the button.
    player->setItemUpgrade(1, 1, 2);
    scroll()->selectLevel(1, -1);
    EXPECT_FALSE(buy->isVisible());
    EXPECT_EQ(level.medal->getUpgrade(), 3u);

    // Not enough stars: nothing bought.
    player->setItemUpgrade(1, 1, 0);
    player->setStars(10);
    player->setItemUpgrade(1, 0, 2);
    scroll()->selectLevel(2, -1);
    cScroll::onButton(buy);
    EXPECT_FALSE(player->getItemAvailable(1, 2));
    EXPECT_EQ(player->getStars(), 10u);
}

/// The shop's balance with every step at a price of its own, 10 x (level + 1) + step stars, and no
/// houses needed; levels of three steps.
std::string ownPricesBalance()
{
    std::string upgrades = "<Upgrades>";
    for (int c = 0; c < 6; ++c)
    {
        upgrades += "<Color" + std::to_string(c) + ">";
        for (int l = 0; l < 3; ++l)
        {
            upgrades += "<Level" + std::to_string(l) + R"( MaxUpgrade="2">)";
            for (int s = 0; s < 3; ++s)
                upgrades += "<Upgrade" + std::to_string(s) + R"( Price=")" + std::to_string(10 * (l + 1) + s) + R"("/>)";
            upgrades += "</Level" + std::to_string(l) + ">";
        }
        upgrades += "</Color" + std::to_string(c) + ">";
    }
    upgrades += "</Upgrades>";
    std::string text = TestSupport::shopBalance();
    const std::size_t from = text.find("<Upgrades>");
    const std::size_t to = text.find("</Upgrades>") + std::string("</Upgrades>").size();
    return text.replace(from, to - from, upgrades);
}

class cScrollBuyTest : public cScrollTest
{
protected:
    void SetUp() override
    {
        cScrollTest::SetUp();
        harness.data("Balance.xml", ownPricesBalance());
        harness.data("Shop/Scroll.xml",
                     TestSupport::scrollLayout(3, 2, R"(<ButtonDisable position="400,420" size="80,80"/>)"));
    }
    /// Opens the scroll of _colour and waits until it stands open.
    void open(int _colour)
    {
        scroll()->showModal(cBasicItem::eItemColor(_colour));
        ASSERT_TRUE(waitFor([&] { return !scroll()->isTaskRunning(); }));
    }
    cScroll::sLevel& level(int _colour, UInt _level)
    {
        return scroll()->getColorInfo(cBasicItem::eItemColor(_colour))->levels[_level];
    }
    /// Selects the level and clicks the buy button.
    void buy(UInt _level)
    {
        scroll()->selectLevel(_level, -1);
        cScroll::onButton(scroll()->getBuyButton());
    }
};

// Opening a level charges that level's own step 0 and reveals the next level's medal with its opening
// animation in place of its locked medal; the top level reveals nothing. Each step of an owned level
// charges its own price, and the level counts as complete only with its last step.
TEST_F(cScrollBuyTest, OpeningALevelChargesItsOwnPriceAndRevealsTheNextLevel)
{
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(500); }));
    cPlayer* player = cPlayer::getInstance();
    open(1); // colour 1 starts with level 0 owned at step 0
    ASSERT_TRUE(level(1, 2).disabledMedal->isVisible());

    buy(1);
    EXPECT_TRUE(player->getItemAvailable(1, 1));
    EXPECT_EQ(player->getItemUpgrade(1, 1), 0u);
    EXPECT_EQ(player->getStars(), 500u - 20u) << "level 1's own step 0";
    EXPECT_FALSE(player->getItemUpgraded(1, 1));
    EXPECT_FALSE(level(1, 2).disabledMedal->isVisible());
    EXPECT_TRUE(level(1, 2).medal->isVisible());
    EXPECT_TRUE(level(1, 2).medal->isAnimated()) << "it comes into view with its opening";
    EXPECT_FALSE(level(1, 1).medal->isAnimated());

    buy(2);
    EXPECT_TRUE(player->getItemAvailable(1, 2));
    EXPECT_EQ(player->getStars(), 480u - 30u);

    buy(1);
    EXPECT_EQ(player->getItemUpgrade(1, 1), 1u);
    EXPECT_EQ(player->getStars(), 450u - 21u);
    EXPECT_FALSE(player->getItemUpgraded(1, 1)) << "one step short";
    buy(1);
    EXPECT_EQ(player->getItemUpgrade(1, 1), 2u);
    EXPECT_EQ(player->getStars(), 429u - 22u);
    EXPECT_TRUE(player->getItemUpgraded(1, 1));
    EXPECT_FALSE(player->getAllItemsUpgraded());

    buy(1); // complete: nothing more to buy
    EXPECT_EQ(player->getStars(), 407u);
}

// A level of a single step is complete with the purchase of the level itself.
TEST_F(cScrollBuyTest, ALevelOfOneStepIsCompleteOnceBought)
{
    harness.data("Shop/Scroll.xml", TestSupport::scrollLayout(3, 0, R"(<ButtonDisable position="400,420" size="80,80"/>)"));
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(500); }));
    open(1);
    buy(1);
    EXPECT_TRUE(cPlayer::getInstance()->getItemAvailable(1, 1));
    EXPECT_TRUE(cPlayer::getInstance()->getItemUpgraded(1, 1));
    EXPECT_FALSE(cPlayer::getInstance()->getItemUpgraded(1, 2));
}

// "All items upgraded" (and its achievement) waits for the last step of every level of every colour:
// a purchase that completes all but the top level of one colour leaves it unset; the purchase that
// completes that top level sets it.
TEST_F(cScrollBuyTest, AllItemsUpgradedWaitsForTheTopLevelOfEveryColour)
{
    ASSERT_TRUE(enterShop([](cPlayer& _player) {
        _player.setStars(500);
        for (UInt c = 0; c < 6; ++c)
            for (UInt l = 0; l < 3; ++l)
            {
                _player.setItemAvailable(c, l, true);
                _player.setItemUpgrade(c, l, 2);
                _player.setItemUpgraded(c, l, true);
            }
        _player.setItemUpgrade(1, 0, 1); // bought next
        _player.setItemUpgraded(1, 0, false);
        _player.setItemUpgrade(5, 2, 1); // the top level, still a step short
        _player.setItemUpgraded(5, 2, false);
    }));
    cPlayer* player = cPlayer::getInstance();
    cAchievementManager* achievements = cAchievementManager::getInstance();
    open(1);
    buy(0);
    EXPECT_TRUE(player->getItemUpgraded(1, 0));
    EXPECT_FALSE(player->getAllItemsUpgraded()) << "colour 5's top level is a step short";
    harness.stepFrames(3);
    EXPECT_FALSE(achievements->isAchievementOpened(ACHIEVE_UPGRADE_ALL));

    scroll()->closeImmediately();
    open(5);
    buy(2);
    EXPECT_EQ(player->getItemUpgrade(5, 2), 2u);
    EXPECT_TRUE(player->getAllItemsUpgraded());
    EXPECT_TRUE(waitFor([&] { return achievements->isAchievementOpened(ACHIEVE_UPGRADE_ALL); }, 20));
}

// A first purchase marks the shop's opening tips done, up to the one that shows the sun rising.
TEST_F(cScrollBuyTest, AFirstPurchaseMarksTheShopsOpeningTipsDone)
{
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(500); }));
    cTutorials* tips = cTutorials::getInstance();
    const eTip opening[] = {Tip_SHOP_SECOND, Tip_SUN_RISE, Tip_SUN_RISED, Tip_SHOP_AVAILABLE};
    for (eTip tip : opening)
        ASSERT_FALSE(tips->isTipCompleted(tip)) << tip;
    open(1);
    buy(1);
    ASSERT_TRUE(cPlayer::getInstance()->getItemAvailable(1, 1));
    for (eTip tip : opening)
        EXPECT_TRUE(tips->isTipCompleted(tip)) << tip;
}

TEST_F(cScrollTest, TheScrollOpensInItsTimesAndFadesOut)
{
    harness.data("Shop/Scroll.xml",
                 TestSupport::replaced(TestSupport::replaced(TestSupport::scrollLayout(3, 2),
                                                             R"(<LeftScroll position="300,384")",
                                                             R"(<LeftScroll position="112,200")"),
                                       R"(<RightScroll position="720,384")", R"(<RightScroll position="912,200")"));
    ASSERT_TRUE(enterShop());
    cScroll* s = scroll();
    s->showModal(cBasicItem::eItemColor(1));
    // Scale phase 0.3 s at the medal (512, 200); then right 400 px at 2000 px/s, left five times longer.
    harness.stepFrames(6);
    int firstMove = 0, rightFrames = 0, leftFrames = 0;
    for (int frame = 1; frame <= 60 && s->isTaskRunning(); ++frame)
    {
        harness.stepFrames(1);
        if (!firstMove && s->getPart(1).view->getPosition().x != 512.0f)
            firstMove = frame;
        if (!rightFrames && s->getPart(1).view->getPosition().x == 912.0f)
            rightFrames = frame;
        if (!leftFrames && s->getPart(0).view->getPosition().x == 112.0f)
            leftFrames = frame;
    }
    ASSERT_GT(firstMove, 0);
    EXPECT_NEAR((rightFrames - firstMove + 1) * 0.05f, 0.2f, 0.051f); // to the frame after the arrival time
    EXPECT_NEAR((leftFrames - firstMove + 1) * 0.05f, 1.0f, 0.051f);
    EXPECT_GE(s->getScrollBack()->current, 100.0f);

    s->close();
    EXPECT_TRUE(s->isLocked());
    s->close(); // while fading: nothing
    ASSERT_TRUE(waitFor([&] { return !s->isVisible(); }, 20));
    EXPECT_FALSE(s->isLocked());
}

/// The scroll layout whose first level 1 has its medal under another name.
std::string withoutButton()
{
    std::string text = TestSupport::scrollLayout(3, 2);
    const std::size_t open = text.find("<Button", text.find("<Level1"));
    text.replace(open, 7, "<Knob");
    text.replace(text.find("</Button>", open), 9, "</Knob>");
    return text;
}

TEST(cScrollLoad, ALevelWithoutItsMedalOrWithTooFewSocketsIsRefused)
{
    struct
    {
        std::string layout;
        const char* error;
    } cases[] = {
        {withoutButton(), "Button not found!"},
        {TestSupport::scrollLayout(2, 2), "Socket2 not found!"},
        {TestSupport::replaced(TestSupport::replaced(TestSupport::scrollLayout(3, 2), "<Color3>", "<Colour3>"),
                               "</Color3>", "</Colour3>"),
         "Color3 not found!"},
    };
    for (const auto& c : cases)
    {
        TestSupport::cEngineHarness harness(TestSupport::gameOptions(50));
        TestSupport::writeGameData(harness);
        TestSupport::writeShopLayouts(harness, 4, 2);
        harness.data("Balance.xml", TestSupport::shopBalance());
        harness.data("Shop/Scroll.xml", c.layout);
        harness.start();
        try
        {
            cScroll scroll(nullptr);
            ADD_FAILURE() << c.error;
        }
        catch (const cString& _error)
        {
            EXPECT_NE(_error.find(c.error), std::string::npos) << _error;
            EXPECT_NE(_error.find("Shop/Scroll.xml"), std::string::npos) << _error;
        }
    }
}

TEST_F(cShopTest, MedalSocketsShowGemsAndScaleTheGroup)
{
    harness.data("Shop/Medal.xml", R"(<Medal position="100,100" size="80,80" frame_selected="2"><Sockets>
        <A position="120,100" size="10,10"/><B position="80,100" size="10,10"/><C size="10,10"/><D size="10,10"/></Sockets></Medal>)");
    ASSERT_TRUE(enterShop());
    auto* medal = new cUpgradeMedal(cShop::getInstance());
    medal->setUserIndex(1);
    medal->loadXML(cResourceManager::getInstance()->getXML("Shop/Medal.xml"));
    ASSERT_EQ(medal->getSocketCount(), 4u);
    EXPECT_EQ(medal->getSocket(1)->getLevel(), 1u);
    EXPECT_EQ(medal->getSocket(4), nullptr);

    medal->setUpgrade(2);
    for (UInt j = 0; j < 4; ++j)
        EXPECT_EQ(medal->getSocket(j)->getGem()->isVisible(), j < 2) << j;
    medal->setUpgrade(5);
    EXPECT_EQ(medal->getUpgrade(), 2u);
    medal->openGem(3);
    EXPECT_TRUE(medal->getSocket(2)->getGem()->isVisible());
    EXPECT_FALSE(medal->getSocket(3)->getGem()->isVisible());
    EXPECT_EQ(medal->getUpgrade(), 2u);

    medal->setScale(0.5f);
    EXPECT_EQ(medal->getSize(), Vector2(40.0f, 40.0f));
    EXPECT_EQ(medal->getPosition(), Vector2(100.0f, 100.0f));
    EXPECT_EQ(medal->getSocket(0)->getPosition(), Vector2(110.0f, 100.0f));
    EXPECT_EQ(medal->getSocket(1)->getSize(), Vector2(5.0f, 5.0f));
    EXPECT_TRUE(medal->pointInMedal(Vector2(114.0f, 100.0f)));
    EXPECT_FALSE(medal->pointInMedal(Vector2(115.0f, 100.0f)));
}

TEST_F(cShopTest, MonumentsShowBuildAndCrashTheirStages)
{
    ASSERT_TRUE(enterShop());
    iPyramid* pyramid = cShop::getInstance()->getPyramid(1);
    pyramid->show();
    std::vector<UInt> reported;
    static std::vector<UInt>* s_reported = nullptr;
    s_reported = &reported;
    pyramid->setOnBuild([](iPyramid*, UInt _built) { s_reported->push_back(_built); });
    pyramid->showStagesTo(5);
    EXPECT_EQ(pyramid->getCurrentStage(), 2u);
    pyramid->showStagesTo(0);
    pyramid->buildStagesTo(0);
    EXPECT_EQ(pyramid->getCurrentStage(), 0u);
    pyramid->buildStagesTo(2);
    EXPECT_EQ(pyramid->getCurrentStage(), 2u);
    ASSERT_TRUE(waitFor([&] { return reported.size() == 2; }, 40));
    EXPECT_EQ(reported, (std::vector<UInt>{1, 2}));
    pyramid->buildStagesTo(2);
    harness.stepFrames(10);
    EXPECT_EQ(reported.size(), 2u);
    // A stage stands at its layout position plus the pyramid's.
    EXPECT_EQ(dynamic_cast<cControl*>(pyramid->getStage(1))->getPosition(), Vector2(512.0f, 240.0f));
    pyramid->crash();
    EXPECT_EQ(pyramid->getCurrentStage(), 0u);
}

TEST_F(cShopTest, EnemyClicksCountAndAskForTheirTips)
{
    struct
    {
        UInt count;
        eTip tip;
    } cases[] = {{0, Tip_CLICK_NIBIRU},         {2, Tip_CLICK_NIBIRU},         {3, Tip_NONE},
                 {10, Tip_CLICK_NIBIRU_10},     {100, Tip_CLICK_NIBIRU_100},   {900, Tip_CLICK_NIBIRU_100},
                 {1000, Tip_CLICK_NIBIRU_1000}, {1100, Tip_CLICK_NIBIRU_1000}, {150, Tip_NONE}};
    for (const auto& c : cases)
        EXPECT_EQ(cEnemy::clickTip(c.count), c.tip) << c.count;

    ASSERT_TRUE(enterShop());
    cEnemy* enemy = cEnemy::getInstance();
    enemy->clicked();
    EXPECT_EQ(cPlayer::getInstance()->getNibiruClickCount(), 1u);
    iScroll::getInstance()->show();
    enemy->clicked();
    EXPECT_EQ(cPlayer::getInstance()->getNibiruClickCount(), 1u); // the scroll is up: not counted
}

TEST_F(cShopTest, ThePlaylistStartsOneEntryPerFrame)
{
    ASSERT_TRUE(enterShop());
    cEnemy* enemy = cEnemy::getInstance();
    enemy->addToPlaylist(1, 0.0f, nullptr, nullptr);
    enemy->addToPlaylist(2, 0.0f, nullptr, nullptr);
    harness.stepFrames(1);
    EXPECT_EQ(enemy->getCurrentAnimation(), 1u);
    harness.stepFrames(1);
    EXPECT_EQ(enemy->getCurrentAnimation(), 2u);
    EXPECT_EQ(enemy->getPlaylistSize(), 0u);
}

TEST_F(cShopTest, AnEnemyWithoutIdleAnimationsKeepsPlayingItsBase)
{
    harness.data("Shop/Enemy.xml", TestSupport::enemyLayout(R"(<Animation0 anim_length="0.1" anim_loop="0"/>)"));
    ASSERT_TRUE(enterShop());
    cEnemy* enemy = cEnemy::getInstance();
    for (int i = 0; i < 10; ++i)
    {
        enemy->playNormal(false);
        EXPECT_EQ(enemy->getCurrentAnimation(), 0u);
    }
    harness.stepFrames(20);
    EXPECT_EQ(enemy->getCurrentAnimation(), 0u);
}

TEST_F(cShopTest, UnlockPanelsShowTheirColoursMedalAndNoneForAnUnknownAct)
{
    harness.data("Shop/UnlockElementPanel.xml", R"(<YesNo position="512,384" size="300,200">
        <ActsMedal><Act0 medalColor="1"/><Act1 medalColor="0"/></ActsMedal>
        <MedalPictures><M0 size="10,10"/><M1 size="10,10"/><M2 size="10,10" CaptionText="Third"/></MedalPictures></YesNo>)");
    ASSERT_TRUE(enterShop());
    struct
    {
        UInt colour;
        Int act;
        int shown; // -1: none
    } cases[] = {{2, -1, 2}, {0, 1, 0}, {0, 0, 1}, {0, 5, -1}};
    for (const auto& c : cases)
    {
        cUnlockUpgradePanel panel("Shop/UnlockElementPanel.xml", c.colour, c.act);
        for (UInt i = 0; i < panel.getMedalPictures().size(); ++i)
            EXPECT_EQ(panel.getMedalPictures()[i]->isVisible(), static_cast<int>(i) == c.shown) << c.act << " " << i;
        EXPECT_EQ(panel.getCaption()->isVisible(), c.shown >= 0);
    }
}

/// The shop with the sounds of its moments in the game's catalogue, heard on the recording device; a
/// house of colour 1, level 1, step 1 for 30 stars and the flying medal of colour 1.
class cShopSoundsTest : public cHousesTest
{
protected:
    using Names = std::vector<std::string>;
    cShopSoundsTest() : cHousesTest(true) {}
    void SetUp() override
    {
        cHousesTest::SetUp();
        writeHouses(house(1, 0, 1, 30), 1);
        harness.data("Effects/Effects.xml",
                     R"(<Effects><Medal1 size="40,40" anim_length="0.2" Visible="1" Enable="1"/></Effects>)");
        ear = std::make_unique<TestSupport::cSoundEar>(harness, catalogue);
    }
    /// The sounds the game knows; the others play nothing.
    Names catalogue = {"UpgradeOn",  "UpgradeError", "UpgradeClick",   "StarsSpend",        "UpgradeEnd",
                       "BuildHouse", "PiramDown",    "PiramDownFinal", "ShopElementAppears"};
    cScroll* scroll() const { return static_cast<cScroll*>(iScroll::getInstance()); }

    std::unique_ptr<TestSupport::cSoundEar> ear;
};

// Each of the shop's own moments plays its sounds and no other: a house built (not a build the stars do
// not cover), the medal flying to the scroll, a level bought (no spending sound) and a step bought (the
// spending sound first), a purchase refused for its price (not one refused for its houses) and the
// scroll closing, once.
TEST_F(cShopSoundsTest, EachMomentOfTheShopPlaysItsOwnSounds)
{
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(10); }));
    cShop* shop = cShop::getInstance();
    cPlayer* player = cPlayer::getInstance();
    ear->heard();

    cHouse::onBuildClick(shop->getHouse(0)->getBuildButton());
    cHousePanel::onYes(cHousePanel::getInstance()->getYesButton());
    EXPECT_EQ(ear->heard(), Names{}) << "a build the stars do not cover";
    player->setStars(500);
    cHousePanel::onYes(cHousePanel::getInstance()->getYesButton());
    ASSERT_TRUE(shop->getHouse(0)->isBuilt());
    EXPECT_EQ(ear->heard(), Names{"BuildHouse"});
    ASSERT_NE(cUnlockUpgradePanel::getInstance(), nullptr);
    cShop::onUnlockUpgradeOk(cUnlockUpgradePanel::getInstance());

    cShop::onElementButtonClick(shop->getElementButton(1));
    EXPECT_EQ(ear->heard(), Names{"UpgradeOn"});
    ASSERT_TRUE(waitFor([&] { return scroll()->isVisible() && !scroll()->isTaskRunning(); }));
    EXPECT_EQ(ear->heard(), Names{}) << "the flight lands and the scroll opens in silence";

    ASSERT_EQ(scroll()->getCurrentLevel(), 1u);
    cScroll::onButton(scroll()->getBuyButton()); // level 1 itself
    ASSERT_TRUE(player->getItemAvailable(1, 1));
    EXPECT_EQ(ear->heard(), Names{"UpgradeClick"});
    cScroll::onButton(scroll()->getBuyButton()); // its step 1, with the house it needs
    ASSERT_EQ(player->getItemUpgrade(1, 1), 1u);
    EXPECT_EQ(ear->heard(), (Names{"StarsSpend", "UpgradeClick"}));
    cScroll::onButton(scroll()->getBuyButton()); // step 2 needs two houses: a tip, no sound
    ASSERT_EQ(player->getItemUpgrade(1, 1), 1u);
    EXPECT_EQ(ear->heard(), Names{});
    player->setStars(10);
    scroll()->selectLevel(2, -1);
    cScroll::onButton(scroll()->getBuyButton());
    ASSERT_FALSE(player->getItemAvailable(1, 2));
    EXPECT_EQ(ear->heard(), Names{"UpgradeError"});

    if (cTutorials* tips = cTutorials::getInstance())
        tips->clear();
    scroll()->close();
    scroll()->close(); // fading already: nothing
    EXPECT_EQ(ear->heard(), Names{"UpgradeEnd"});
    ASSERT_TRUE(waitFor([&] { return !scroll()->isVisible(); }));
    harness.stepFrames(10); // the medal flies back
    EXPECT_EQ(ear->heard(), Names{});
}

// The stages won since the last visit fall into place one by one, each with its sound; the last one of
// the pyramid ends the act with its own sound, and the new element comes up with its sound.
TEST_F(cShopSoundsTest, StagesFallIntoPlaceWithTheirSoundsAndTheNewElementWithItsOwn)
{
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setCurrentStage(2); }));
    Names heard = ear->heard();
    ASSERT_TRUE(waitFor(
        [&]
        {
            const Names now = ear->heard();
            heard.insert(heard.end(), now.begin(), now.end());
            return cUnlockUpgradePanel::getInstance() != nullptr;
        }));
    EXPECT_EQ(heard, (Names{"PiramDown", "PiramDownFinal", "ShopElementAppears"}));
}

/// The shop's voices alone: the enemy's animations and touch, and the stars counter.
class cShopVoicesTest : public cShopSoundsTest
{
protected:
    cShopVoicesTest()
    {
        catalogue = {"EnemyAnimation1",      "EnemyAnimation2",      "EnemyAnimation8", "EnemyAnimanionClick1",
                     "EnemyAnimanionClick2", "EnemyAnimanionClick3", "StarsGet"};
    }
    /// How many of the names heard since the last call start with _prefix.
    long heardOf(const std::string& _prefix)
    {
        const Names names = ear->heard();
        return std::count_if(names.begin(), names.end(),
                             [&](const std::string& _name) { return _name.rfind(_prefix, 0) == 0; });
    }
};

// An animation of the enemy starts with its own voice, numbered from 1; a touch answers with one of the
// three touch sounds besides the touch animation's voice.
TEST_F(cShopVoicesTest, TheEnemySpeaksWithEachAnimationAndATouch)
{
    harness.data("Shop/Enemy.xml", TestSupport::enemyLayout(R"(<Animation0 anim_length="0.5" anim_loop="0"/>)"
                                                            R"(<Animation1 anim_length="0.5" anim_loop="0"/>)"
                                                            R"(<Animation7 anim_length="0.5" anim_loop="0"/>)"));
    ASSERT_TRUE(enterShop());
    cEnemy* enemy = cEnemy::getInstance();
    ear->heard();
    enemy->addToPlaylist(1, 0.0f, nullptr, nullptr);
    harness.stepFrames(1);
    ASSERT_EQ(enemy->getCurrentAnimation(), 1u);
    EXPECT_EQ(heardOf("EnemyAnimation2"), 1);
    for (int touch = 0; touch < 3; ++touch)
    {
        enemy->playTouch();
        const Names names = ear->heard();
        EXPECT_EQ(std::count(names.begin(), names.end(), "EnemyAnimation8"), 1) << touch;
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& _name) { return _name.rfind("EnemyAnimanionClick", 0) == 0; }),
                  1)
            << touch;
        harness.stepFrames(1); // the touch sound, heard out, gives its voice back
    }
}

// The stars counter ticks while it counts up to the player's stars, at most once a second, and is
// silent once it stands.
TEST_F(cShopVoicesTest, TheStarsCounterTicksWhileItCounts)
{
    ASSERT_TRUE(enterShop([](cPlayer& _player) { _player.setStars(40); }));
    cCurrencyText* stars = cShop::getInstance()->getStarsText();
    std::vector<int> ticks; // the frames that ticked
    int frame = 0;
    ASSERT_TRUE(waitFor(
        [&]
        {
            for (long n = heardOf("StarsGet"); n > 0; --n)
                ticks.push_back(frame);
            ++frame;
            return stars->getCurrent() == 40;
        }));
    ASSERT_FALSE(ticks.empty());
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[i - 1], 20) << "once a second at most, in frames of 50 ms";
    harness.stepFrames(30);
    EXPECT_EQ(heardOf("StarsGet"), 0);
}
} // namespace
