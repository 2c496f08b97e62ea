// The sample shop as a player reads it: a step's title counts the dots of its medal as the player does,
// a house that waits for a site stands on that site, a price that buys nothing yet looks grey, and the
// numbers of the houses a step waits for are tags, not buttons.
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "platform/d3dx8/ImageFile.h"
#include "src/Common/CurrencyText.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
const std::filesystem::path SAMPLE_SHOP_DATA = SUNSTONES_DATA_DIR;

std::string readSampleShopFile(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class SampleShop : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* layout : {"Shop/Scroll.xml", "Shop/Shop.xml", "Balance.xml"})
            harness.data(layout, readSampleShopFile(SAMPLE_SHOP_DATA / layout));
        harness.start();
    }
    /// The node at a path of child names below a layout's root.
    static Engine::iXML* node(const char* _layout, const std::string& _path)
    {
        return TestSupport::layoutNode(_layout, _path);
    }
    static std::string attribute(Engine::iXML* _node, const wchar_t* _key)
    {
        const Engine::WString& value = (*_node)[_key];
        return std::string(value.begin(), value.end());
    }

    TestSupport::cEngineHarness harness;
};

// The first dot of a level's medal is the level itself; the title of the dot after it says "step 2".
TEST_F(SampleShop, AStepsTitleNamesTheDotThePlayerLooksAt)
{
    for (int colour = 0; colour < 6; ++colour)
        for (int level = 0; level < 3; ++level)
        {
            const std::string path = "Upgrades/Color" + std::to_string(colour) + "/Level" + std::to_string(level);
            Engine::iXML* levelNode = node("Shop/Scroll.xml", path);
            ASSERT_NE(levelNode, nullptr);
            const int maxUpgrade = std::stoi(attribute(levelNode, L"MaxUpgrade"));
            for (int step = 1; step <= maxUpgrade; ++step)
            {
                Engine::iXML* caption = node("Shop/Scroll.xml", path + "/Upgrade" + std::to_string(step) + "/Caption");
                ASSERT_NE(caption, nullptr);
                const Engine::WString text = caption->getValue();
                const Engine::WString dot = L", step " + std::to_wstring(step + 1);
                EXPECT_TRUE(text.size() >= dot.size() && text.compare(text.size() - dot.size(), dot.size(), dot) == 0)
                    << path << " step " << step << ": " << std::string(text.begin(), text.end());
            }
        }
}

// A house that needs a site cleared first is built where the site was: clearing leaves room for it.
TEST_F(SampleShop, AHouseThatWaitsForASiteStandsOnIt)
{
    Engine::iXML* houses = node("Shop/Shop.xml", "Houses");
    ASSERT_NE(houses, nullptr);
    int onSites = 0;
    for (int number = 1; number <= int(houses->getChildCount()); ++number)
    {
        Engine::iXML* house = node("Shop/Shop.xml", "Houses/House" + std::to_string(number));
        ASSERT_NE(house, nullptr);
        const std::string need = attribute(house, L"HouseNeedHouse");
        if (need.empty() || need == "0")
            continue;
        Engine::iXML* site = node("Shop/Shop.xml", "Houses/House" + need);
        ASSERT_NE(site, nullptr);
        if (attribute(site, L"HouseType") != "0")
            continue;
        SCOPED_TRACE("house " + std::to_string(number) + " on site " + need);
        ++onSites;
        EXPECT_EQ(attribute(house, L"position"), attribute(site, L"position"));
        EXPECT_EQ(attribute(house, L"ButtonBuildPosition"), attribute(site, L"ButtonBuildPosition"));
    }
    EXPECT_GT(onSites, 0);
}

// A step that waits for houses waits for ones the shop has: else the scroll offers a price that no act lets
// the player pay, and the stars have nothing to buy.
TEST_F(SampleShop, EveryUpgradeStepWaitsOnlyForHousesTheShopHas)
{
    Engine::iXML* houses = node("Shop/Shop.xml", "Houses");
    ASSERT_NE(houses, nullptr);
    const auto housesOf = [&](int _colour, int _level, int _step)
    {
        int count = 0;
        for (int number = 1; number <= int(houses->getChildCount()); ++number)
        {
            Engine::iXML* house = node("Shop/Shop.xml", "Houses/House" + std::to_string(number));
            if (!house)
                continue;
            count += attribute(house, L"HouseColor") == std::to_string(_colour) &&
                             attribute(house, L"HouseLevel") == std::to_string(_level) &&
                             attribute(house, L"HouseUpgrade") == std::to_string(_step)
                         ? 1
                         : 0;
        }
        return count;
    };
    int steps = 0;
    for (int colour = 0; colour < 6; ++colour)
        for (int level = 0; level < 3; ++level)
        {
            const std::string path = "Upgrades/Color" + std::to_string(colour) + "/Level" + std::to_string(level);
            Engine::iXML* levelNode = node("Balance.xml", path);
            ASSERT_NE(levelNode, nullptr);
            const int last = std::stoi("0" + attribute(levelNode, L"MaxUpgrade"));
            for (int step = 0; step <= last; ++step)
            {
                SCOPED_TRACE(path + "/Upgrade" + std::to_string(step));
                Engine::iXML* stepNode = node("Balance.xml", path + "/Upgrade" + std::to_string(step));
                ASSERT_NE(stepNode, nullptr);
                EXPECT_LE(std::stoi("0" + attribute(stepNode, L"NeedHouseCount")), housesOf(colour, level, step));
                ++steps;
            }
        }
    EXPECT_GT(steps, 18);
}

/// The share of grey pixels (red, green and blue within 16 of each other) among the opaque pixels of
/// frame _frame of a picture of _frames frames stacked top to bottom.
float greyShare(const std::string& _picture, int _frame, int _frames)
{
    const std::string bytes = readSampleShopFile(SAMPLE_SHOP_DATA / _picture);
    EXPECT_FALSE(bytes.empty()) << _picture;
    if (bytes.empty())
        return 0.0f;
    const Platform::sImageFile image = Platform::readImageFile(bytes.data(), bytes.size());
    const int height = int(image.height) / _frames;
    int opaque = 0, grey = 0;
    for (int y = _frame * height; y < (_frame + 1) * height; ++y)
        for (int x = 0; x < int(image.width); ++x)
        {
            const std::uint8_t* p = &image.pixels[(std::size_t(y) * image.width + std::size_t(x)) * 4];
            if (p[3] < 255)
                continue;
            ++opaque;
            grey += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) <= 16 ? 1 : 0;
        }
    return opaque ? float(grey) / float(opaque) : 0.0f;
}

// The buy button of a step that waits for houses stays clickable (the click explains the lock) but must
// not look like a price that buys: its look is grey in the states a live button shows (all but the gold
// rim, which every button has).
TEST_F(SampleShop, ALockedPriceLooksUnavailableAndABuyablePriceLive)
{
    Engine::iXML* normal = node("Shop/Scroll.xml", "BuyButtonNormal");
    Engine::iXML* locked = node("Shop/Scroll.xml", "BuyButtonMax");
    ASSERT_TRUE(normal && locked);
    for (int frame : {0, 1, 2})
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_LT(greyShare(attribute(normal, L"Picture"), frame, 4), 0.2f);
        EXPECT_GT(greyShare(attribute(locked, L"Picture"), frame, 4), 0.8f);
    }
}

// The numbers after "Build:" name houses and take no click: they are flat tags in the ink of their label,
// one look in every state, never a button's raised frames.
TEST_F(SampleShop, TheHousesAStepWaitsForAreNamedByTagsNotButtons)
{
    Engine::iXML* proto = node("Shop/Scroll.xml", "ButtonBuildProto");
    Engine::iXML* label = node("Shop/Scroll.xml", "BuildButtonText");
    ASSERT_TRUE(proto && label);
    EXPECT_EQ(attribute(proto, L"anim_rows"), "1");
    EXPECT_EQ(attribute(proto, L"frames_count"), "1");
    for (const wchar_t* frame : {L"frame_normal", L"frame_hover", L"frame_pressed", L"frame_disabled"})
        EXPECT_EQ(attribute(proto, frame), "0") << Engine::String(frame, frame + std::wcslen(frame));
    Engine::iXML* text = node("Shop/Scroll.xml", "ButtonBuildProto/Text");
    ASSERT_NE(text, nullptr);
    const std::string ink = attribute(label, L"color");
    EXPECT_EQ(attribute(text, L"color"), ink);
    EXPECT_EQ(attribute(text, L"color_disabled"), ink);
}
} // namespace

// A click on a price beyond the player's stars says why: the stars counter flashes red and swells, and
// then shows its own colour again.
TEST(SampleShopStars, AShortPriceFlashesTheStarsCounterAndLeavesItsColour)
{
    TestSupport::cEngineHarness harness;
    harness.data("Shop/Shop.xml", readSampleShopFile(SAMPLE_SHOP_DATA / "Shop/Shop.xml"));
    TestSupport::copySampleData(harness, {"fonts", "UI/Art"});
    harness.start();
    Engine::iXML* layout = TestSupport::layoutNode("Shop/Shop.xml", "StarsText");
    ASSERT_NE(layout, nullptr);
    cCurrencyText stars;
    stars.loadXML(layout);
    stars.show();
    stars.enable();
    const Engine::UInt own = stars.getColor().toARGB();
    const Engine::Float size = stars.getMultiplier();
    stars.playNotEnoughAnimation();
    ASSERT_TRUE(stars.isAnimated()) << "the layout gives the counter no pulse";
    EXPECT_EQ(stars.getColor().toARGB(), 0xFFFF0000u);
    Engine::Float largest = size;
    for (int frame = 0; frame < 600 && stars.isAnimated(); ++frame)
    {
        harness.stepFrames(1);
        largest = std::max(largest, stars.getMultiplier());
    }
    EXPECT_FALSE(stars.isAnimated());
    EXPECT_GT(largest, size * 1.1f);
    EXPECT_EQ(stars.getColor().toARGB(), own);
    EXPECT_FLOAT_EQ(stars.getMultiplier(), size);
}
