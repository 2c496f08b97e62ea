// The time bar on the headless engine: the display table against the marks 10, 20 and 30, the
// animated change frame by frame, the band fill the finish panel reads, and the budget's save record.
#include "src/Game/TimeBar.h"

#include "engine/base/Trace.h"
#include "engine/UI/Progress.h"
#include "engine/UI/TextLine.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/FlyTextEffect.h"
#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/MemoryFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
class TimeBar : public testing::Test
{
protected:
    void SetUp() override
    {
        harness.data("Effects/Effects.xml", R"(<Effects><FlyTextEffect Visible="0" Enable="1" Delay="1"/></Effects>)");
        harness.start();
        effects = std::make_unique<cEffectsManager>();
        bar = new cTimeBar(nullptr);
        bar->setBronzeTime(10.0f);
        bar->setSilverTime(20.0f);
        bar->setGoldTime(30.0f);
        bar->show();
        bar->enable();
    }
    void TearDown() override { delete bar; }

    TestSupport::cEngineHarness harness{[] {
        TestSupport::cEngineHarness::sOptions options;
        options.frame_ms = 100;
        return options;
    }()};
    std::unique_ptr<cEffectsManager> effects;
    cTimeBar* bar = nullptr;
};

std::vector<std::wstring> flyingTexts(const cEffectsManager& _effects)
{
    std::vector<std::wstring> texts;
    for (cView* view : _effects.getRoot()->getChildren())
        if (auto* text = dynamic_cast<cFlyTextEffect*>(view); text && text->isVisible())
            texts.push_back(text->getText());
    return texts;
}

struct sRing
{
    bool shown;
    float fill;
};

TEST_F(TimeBar, ShowsTheBandLeftWithTheLowerRingsFullBehindTheCurrentOne)
{
    struct sCase
    {
        float time;
        const wchar_t* text;
        const wchar_t* suns; // what the count's steps keep
        sRing gold, silver, bronze;
    };
    const sCase cases[] = {
        {25.0f, L"5", L"for 3 suns", {true, 0.5f}, {true, 1.0f}, {false, 0.0f}},
        // exactly on silver: the bronze ring goes, and the next step costs the third sun
        {20.0f, L"10", L"for 2 suns", {false, 0.0f}, {true, 1.0f}, {false, 0.0f}},
        {10.0f, L"10", L"for 1 sun", {false, 0.0f}, {false, 0.0f}, {true, 1.0f}},
        {35.0f, L"15", L"for 3 suns", {true, 1.0f}, {false, 0.0f}, {false, 0.0f}},
        {4.9f, L"4", L"for 1 sun", {false, 0.0f}, {false, 0.0f}, {true, 0.49f}},
        {0.0f, L"0", L"no sun", {false, 0.0f}, {false, 0.0f}, {false, 0.0f}},
        {-3.0f, L"0", L"no sun", {false, 0.0f}, {false, 0.0f}, {false, 0.0f}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.time);
        bar->setTime(c.time);
        EXPECT_EQ(bar->getTimeText()->getText(), c.text);
        EXPECT_EQ(bar->getSunsText()->getText(), c.suns);
        const std::pair<cProgressRadial*, sRing> rings[] = {
            {bar->getGoldBar(), c.gold}, {bar->getSilverBar(), c.silver}, {bar->getBronzeBar(), c.bronze}};
        for (const auto& [ring, expected] : rings)
        {
            EXPECT_EQ(ring->isShown(), expected.shown);
            EXPECT_NEAR(ring->getProgress(), expected.fill, 1e-5f);
        }
    }
}

// The result keeps a sun down to its mark: the step that takes the budget below it says so, and only that
// step.
TEST_F(TimeBar, AStepThatCostsASunSaysSoOverTheDial)
{
    struct sCase
    {
        float from, step;
        bool lost;
    };
    const sCase cases[] = {
        {21.0f, -1.0f, false}, // on the silver mark the result still gives three
        {20.0f, -1.0f, true},  {19.0f, 5.0f, false}, // bought steps lose nothing
        {24.0f, -5.0f, true},  {15.0f, -1.0f, false}, {10.0f, -1.0f, true},
        {0.0f, -1.0f, true},   {-1.0f, -1.0f, false}, // no sun left to lose
    };
    std::size_t before = 0;
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.step);
        bar->setTime(c.from);
        bar->appendTime(c.step, false);
        const std::vector<std::wstring> texts = flyingTexts(*effects);
        ASSERT_EQ(texts.size(), before + (c.lost ? 1 : 0));
        if (c.lost)
        {
            EXPECT_EQ(texts.back(), L"A sun lost");
        }
        before = texts.size();
    }
}

TEST_F(TimeBar, AnAnimatedAdditionRunsAtTheChangeSpeedAndLandsExactly)
{
    bar->setTime(10.0f);
    bar->appendTime(5.0f, false);
    EXPECT_EQ(bar->getTime(), 15.0f);
    EXPECT_EQ(bar->getDisplayTime(), 10.0f);
    // 10 units a second in frames of 0.1 s: one unit a frame, the fifth lands on 15.
    for (int frame = 1; frame <= 5; ++frame)
    {
        harness.stepFrames(1);
        EXPECT_FLOAT_EQ(bar->getDisplayTime(), 10.0f + frame);
    }
    EXPECT_EQ(bar->getDisplayTime(), 15.0f);
    EXPECT_TRUE(bar->isChanging());
    harness.stepFrames(1);
    EXPECT_FALSE(bar->isChanging());
}

TEST_F(TimeBar, ASpentStepMayTakeTheBudgetBelowZero)
{
    bar->setTime(0.5f);
    bar->appendTime(-1.0f, false);
    harness.stepFrames(3);
    EXPECT_EQ(bar->getDisplayTime(), -0.5f);
    EXPECT_EQ(bar->getTimeText()->getText(), L"0");
    EXPECT_FALSE(bar->getBronzeBar()->isShown());
}

TEST_F(TimeBar, TheBandFillIsZeroWhileTheDisplayStillStandsInAHigherBand)
{
    bar->setTime(22.0f);
    bar->appendTime(-5.0f, false); // the budget is in the silver band, the display still above silver
    EXPECT_EQ(bar->getTimePercentage(), 0.0f);
    bar->setTime(15.0f);
    EXPECT_FLOAT_EQ(bar->getTimePercentage(), 0.5f);
}

TEST_F(TimeBar, TheBudgetRecordIsItsFloatBitsAndALoadRefusesWhatIsNoNumberOrNoBudget)
{
    bar->setTime(12.25f);
    bar->appendTime(3.0f, false); // the target is stored, not the display
    TestSupport::cMemoryFile file("", true);
    bar->save(&file);
    EXPECT_EQ(file.bytes(), std::string("\x00\x00\x74\x41", 4)); // 15.25f little-endian

    // Past 2^24 a spent step no longer changes the budget, and the finish bonus of 1e30 is out of range.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f,
                      -1.0e30f, std::nextafter(cTimeBar::BudgetLimit, 1.0e30f)})
    {
        TestSupport::cMemoryFile badFile("", true);
        bar->setTime(bad);
        bar->save(&badFile);
        badFile.seek(0, eSeekFrom::Begin);
        bar->setTime(1.0f);
        EXPECT_THROW(bar->load(&badFile), cString);
        EXPECT_EQ(bar->getTime(), 1.0f);
    }
    for (float limit : {cTimeBar::BudgetLimit, -cTimeBar::BudgetLimit})
    {
        TestSupport::cMemoryFile edge("", true);
        bar->setTime(limit);
        bar->save(&edge);
        edge.seek(0, eSeekFrom::Begin);
        bar->setTime(1.0f);
        bar->load(&edge);
        EXPECT_EQ(bar->getTime(), limit);
    }
    file.seek(0, eSeekFrom::Begin);
    bar->load(&file);
    EXPECT_EQ(bar->getTime(), 15.25f);
    EXPECT_EQ(bar->getDisplayTime(), 15.25f);
}
} // namespace
