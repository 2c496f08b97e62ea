// The currency text: abbreviation, count timing, sounds and the not-enough pulse, frame by frame.
#include "src/Common/CurrencyText.h"

#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMixer.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/FakeSoundDevice.h"
#include "tests/unit/support/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{
// Frames of a tenth of a second.
class CurrencyTextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        harness.data("Text.xml", R"(<Text Visible="1" Enable="1" ChangeValueTime="1">
            <RoundData><K Limit="10000" Divider="1000" Postfix="K"/><M Limit="1000000" Divider="1000000" Postfix="M"/></RoundData>
            <NotEnoughAnimation Amplitude="0.5" Level="1" Tetta="2" Time="0.5"/></Text>)");
        harness.data("Plain.xml", R"(<Text Visible="1" Enable="1" ChangeValueTime="0"/>)");
        harness.data("Broken.xml", R"(<Text><RoundData><A Limit="10" Divider="0" Postfix="x"/><B Divider="5"/>
            <C Limit="5"/><D Limit="100" Divider="10" Postfix="d"/></RoundData></Text>)");
        harness.data("Tick.wav", TestSupport::makeWav({}));
        harness.start();
    }
    cCurrencyText* make(const char* _layout)
    {
        auto* text = new cCurrencyText();
        text->loadXML(cResourceManager::getInstance()->getXML(_layout));
        texts.emplace_back(text);
        return text;
    }

    /// Play calls the fake audio device has had so far.
    static int plays()
    {
        int count = 0;
        for (const auto& source : TestSupport::cFakeSoundDevice::last()->sources())
            count += source->plays;
        return count;
    }
    sSoundInstance* sound()
    {
        auto* wav = static_cast<cSound*>(cResourceManager::getInstance()->getSound("Tick.wav"));
        return cSoundMixer::getInstance()->createSound(wav, false, false);
    }

    TestSupport::cEngineHarness harness{[] {
        TestSupport::cEngineHarness::sOptions options = TestSupport::frameOptions(100);
        options.sound = true;
        return options;
    }()};
    std::vector<std::unique_ptr<cCurrencyText>> texts;
};

TEST_F(CurrencyTextTest, LargeAmountsAreAbbreviatedByTheFirstRowTheyReach)
{
    cCurrencyText* text = make("Text.xml");
    cCurrencyText* plain = make("Plain.xml");
    const std::pair<ULong, const wchar_t*> cases[] = {{0, L"0"}, {9999, L"9999"}, {10000, L"10K"}, {25678, L"25K"},
                                                      {1500000, L"1M"}, {2147483647, L"2147M"}};
    for (const auto& [amount, shown] : cases)
    {
        text->setCurrent(amount);
        EXPECT_EQ(text->getText(), shown);
        plain->setCurrent(amount);
        EXPECT_EQ(plain->getText(), std::to_wstring(amount));
    }
}

TEST_F(CurrencyTextTest, RowsThatWouldDivideByZeroAreSkippedAtLoad)
{
    cCurrencyText* text = make("Broken.xml");
    ASSERT_EQ(text->getRoundData().size(), 1u);
    text->setCurrent(150);
    EXPECT_EQ(text->getText(), L"15d");
    text->setCurrent(50); // the refused rows would have caught this one
    EXPECT_EQ(text->getText(), L"50");
}

TEST_F(CurrencyTextTest, ACountTakesTheChangeTimeWhateverTheDistance)
{
    cCurrencyText* text = make("Text.xml");
    text->setCurrent(0);
    text->setValue(100);
    EXPECT_EQ(text->getText(), L"0"); // only the following frames rewrite it
    harness.stepFrames(5);
    EXPECT_NEAR(double(text->getCurrent()), 50.0, 1.0);
    harness.stepFrames(5);
    EXPECT_EQ(text->getCurrent(), 100u);
    EXPECT_EQ(text->getText(), L"100");

    // Downward it may land a little early, never late.
    text->setValue(0);
    harness.stepFrames(10);
    EXPECT_EQ(text->getCurrent(), 0u);

    // setCurrent shows the amount and counts on to the target from there.
    text->setValue(20);
    text->setCurrent(5);
    EXPECT_EQ(text->getText(), L"5");
    harness.stepFrames(11); // ten frames of 0.1 s sum to a hair under a second in floats

    EXPECT_EQ(text->getCurrent(), 20u);

    // A change time of 0 shows the new amount on the next frame.
    cCurrencyText* plain = make("Plain.xml");
    plain->setValue(77);
    harness.stepFrames(1);
    EXPECT_EQ(plain->getText(), L"77");
}

// Past 2^24 a float no longer holds every whole amount, past 2^31 no Int does: halfway through the change
// time the count stands halfway, counted by ones, both ways.
TEST_F(CurrencyTextTest, LargeAmountsCountByOnesHalfwayThroughTheChangeTime)
{
    cCurrencyText* text = make("Plain.xml");
    text->setChangeValueTime(1.0f);
    const std::pair<ULong, ULong> cases[] = {
        {100000001, 100000011}, {100000011, 100000001}, {3000000000, 3000000010}, {3000000010, 3000000000},
        {2147483640, 2147483660}, {0, 4000000000}};
    for (const auto& [from, to] : cases)
    {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        text->setCurrent(from);
        text->setValue(to);
        harness.stepFrames(5);
        // Five frames of 0.1 s sum to a hair under half a second in floats: one off, or a millionth.
        const Double halfway = (Double(from) + Double(to)) / 2.0;
        EXPECT_NEAR(Double(text->getCurrent()), halfway, 1.0 + std::fabs(Double(to) - Double(from)) * 1e-6);
        harness.stepFrames(6);
        EXPECT_EQ(text->getCurrent(), to);
        EXPECT_EQ(text->getText(), std::to_wstring(to));
    }
}

TEST_F(CurrencyTextTest, SettingTheSameTargetAgainRestartsTheRemainingCount)
{
    cCurrencyText* text = make("Text.xml");
    text->setValue(100);
    harness.stepFrames(5);
    const ULong halfway = text->getCurrent();
    text->setValue(100);
    harness.stepFrames(5);
    EXPECT_LT(text->getCurrent(), 100u);
    EXPECT_GT(text->getCurrent(), halfway);
    harness.stepFrames(5);
    EXPECT_EQ(text->getCurrent(), 100u);
}

TEST_F(CurrencyTextTest, TheCountTicksOncePerPeriodAndOnlyARiseSoundsTheIncrease)
{
    cCurrencyText* text = make("Text.xml");
    text->setCurrent(0);
    text->setChangeSound(sound(), 0.25f);
    const int before = plays();
    text->setValue(100); // one second of tenth-second frames: a tick after 0.3, 0.6 and 0.9 s
    harness.stepFrames(10);
    EXPECT_EQ(plays() - before, 3);
    harness.stepFrames(10);
    EXPECT_EQ(plays() - before, 3) << "no ticks once the count stands";

    cCurrencyText* other = make("Plain.xml");
    other->setCurrent(50);
    other->setIncreaseSound(sound());
    const int quiet = plays();
    other->setValue(40);
    other->setValue(50);
    EXPECT_EQ(plays(), quiet) << "a drop or the same amount is no increase";
    other->setValue(60);
    EXPECT_EQ(plays(), quiet + 1);
}

TEST_F(CurrencyTextTest, TheNotEnoughPulseRunsOnceAtATimeAndEndsWhite)
{
    cCurrencyText* text = make("Text.xml");
    text->playNotEnoughAnimation();
    EXPECT_EQ(text->getColor(), (DXColor{1, 0, 0, 1}));
    EXPECT_TRUE(text->isAnimated());
    text->playNotEnoughAnimation();
    harness.stepFrames(2);
    EXPECT_TRUE(text->isAnimated());
    harness.stepFrames(5);
    EXPECT_FALSE(text->isAnimated());
    EXPECT_EQ(text->getColor(), (DXColor{1, 1, 1, 1}));
    text->playNotEnoughAnimation();
    EXPECT_TRUE(text->isAnimated());

    cCurrencyText* plain = make("Plain.xml");
    plain->playNotEnoughAnimation();
    EXPECT_FALSE(plain->isAnimated());
}
} // namespace
