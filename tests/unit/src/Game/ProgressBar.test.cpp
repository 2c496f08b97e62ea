// The progress bar and its crystal gates on the headless engine: the gating table, the reminder, the
// wave, and the bar's save record with its two refusals.
#include "src/Game/ProgressBar.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/TextLine.h"
#include "src/Game/SaveRecord.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/MemoryFile.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Engine;

namespace
{
class ProgressBar : public testing::Test
{
protected:
    void SetUp() override
    {
        harness.data("Game/Bar.xml", R"(<ProgressBar Visible="1" Enable="1" WaveAnimPeriod="1" WaveMoveSpeed="0.2">
            <Progress position="60,400" size="40,400" Visible="1"/>
            <SocketProto position="60,400" size="30,30" Enable="1"><Crystal size="20,20" frames_count="4" anim_length="0.4" anim_loop="0" Visible="1" Enable="1"/></SocketProto>
            <AimText position="60,190" Visible="1"/><ProgressText position="100,600" Visible="1"/></ProgressBar>)");
        harness.start();
        bar = makeBar();
    }
    static cProgressBar* makeBar()
    {
        auto* made = new cProgressBar(nullptr);
        made->loadXML(cResourceManager::getInstance()->getXML("Game/Bar.xml"));
        made->show();
        made->enable();
        return made;
    }
    bool playing(std::size_t _crystal) const { return bar->getSockets()[_crystal]->getCrystal()->PlayAnimation; }
    /// Frames of 16 ms stepped until the crystal plays (or stops, with _playing false), at most _most.
    int framesUntilPlaying(std::size_t _crystal, bool _playing = true, int _most = 400)
    {
        int frames = 0;
        while (playing(_crystal) != _playing && frames < _most)
        {
            harness.stepFrames(1);
            ++frames;
        }
        return frames;
    }
    void TearDown() override { delete bar; }
    /// Aim 1000 with crystals at the given values.
    void level(std::initializer_list<float> _crystals, float _aim = 1000.0f)
    {
        bar->setProgress(0.0f);
        bar->setMaxProgress(_aim);
        bar->pullAllCrystals();
        for (float value : _crystals)
            bar->putCrystal(value);
    }

    TestSupport::cEngineHarness harness;
    cProgressBar* bar = nullptr;
};

TEST_F(ProgressBar, TheProgressStopsAtTheNextUnopenedCrystalAndTheExcessIsLost)
{
    level({750.0f, 250.0f}); // put in any order: the lowest opens first
    EXPECT_FALSE(bar->setProgress(400.0f));
    EXPECT_EQ(bar->getProgress(), 250.0f);
    EXPECT_EQ(bar->getProgressText()->getText(), L"250");
    EXPECT_EQ(bar->getBlockedCount(), 1u);

    bar->openCrystall();
    EXPECT_EQ(bar->getProgress(), 250.0f);
    EXPECT_TRUE(bar->addProgress(500.0f)); // exactly on the second crystal is taken
    EXPECT_EQ(bar->getProgress(), 750.0f);
    EXPECT_FALSE(bar->isAimReached());
    EXPECT_FALSE(bar->addProgress(1.0f));

    bar->openCrystall();
    EXPECT_FALSE(bar->setProgress(2000.0f)); // held at the aim
    EXPECT_EQ(bar->getProgress(), 1000.0f);
    EXPECT_TRUE(bar->isAimReached());
}

TEST_F(ProgressBar, ACrystalAtTheAimDoesNotHoldTheLevelBack)
{
    level({1000.0f});
    bar->setProgress(5000.0f);
    EXPECT_TRUE(bar->isAimReached());
    EXPECT_EQ(bar->getOpenedCrystals(), 0u);
}

TEST_F(ProgressBar, TheEighthBlockedChangeAsksForTheReminderOnce)
{
    level({100.0f});
    for (int i = 0; i < 7; ++i)
        bar->setProgress(500.0f);
    EXPECT_FALSE(bar->showRedminer());
    bar->setProgress(500.0f);
    EXPECT_TRUE(bar->showRedminer());
    EXPECT_FALSE(bar->showRedminer());
    bar->openCrystall(); // with every crystal open it only resets the count
    bar->openCrystall();
    EXPECT_EQ(bar->getOpenedCrystals(), 1u);
    EXPECT_EQ(bar->getBlockedCount(), 0u);
}

TEST_F(ProgressBar, TheCrystalsLeftCountDownToZeroAndPullingEmptiesTheBar)
{
    level({300.0f, 600.0f});
    EXPECT_EQ(bar->getCrystalsLeft(), 2u);
    bar->decCrystalsLeft();
    bar->decCrystalsLeft();
    bar->decCrystalsLeft();
    EXPECT_EQ(bar->getCrystalsLeft(), 0u);
    bar->pullAllCrystals();
    EXPECT_TRUE(bar->getSockets().empty());
    EXPECT_EQ(bar->getNextAim(), 1000.0f);
}

// The wave clock is one for every bar and runs on from level to level, so a test joins a wave where it
// finds it: from the first crystal's turn on, the wave is exact.
TEST_F(ProgressBar, EveryWavePeriodTheCrystalsPlayOneAfterTheOther)
{
    level({300.0f, 600.0f});
    bar->openCrystall(); // shown, the crystals run their frames and stop at the end
    bar->openCrystall();
    ASSERT_LT(framesUntilPlaying(0), 400);
    EXPECT_FALSE(playing(1));
    harness.stepFrames(13); // the wave step, 0.2 s, in frames of 16 ms
    EXPECT_TRUE(playing(1));
    // The first crystal's play (0.4 s) is long over when the next wave comes: two steps and the period
    // later, each of the three waits ending within the frame that crosses it.
    const int stopped = framesUntilPlaying(0, false);
    const double next = (13 + stopped + framesUntilPlaying(0)) * 0.016;
    EXPECT_GE(next, 0.2 + 0.2 + 1.0);
    EXPECT_LE(next, 0.2 + 0.2 + 1.0 + 3 * 0.016);
}

// A new level's bar joins the running wave instead of starting a period of its own.
TEST_F(ProgressBar, TheWaveClockRunsOnFromOneLevelsBarToTheNext)
{
    level({300.0f, 600.0f});
    ASSERT_LT(framesUntilPlaying(0), 400);
    harness.stepFrames(38); // 0.6 s: the second crystal's turn, the wave's end, and 0.2 s of the period
    delete bar;
    bar = makeBar();
    level({300.0f, 600.0f});
    harness.stepFrames(56); // 0.9 s: past the 0.8 s left of the period, short of a whole one
    EXPECT_TRUE(playing(0));
}

TEST_F(ProgressBar, TheRecordReplaysTheOpenedCrystalsAndRefusesWhatTheBarCannotHold)
{
    level({250.0f, 750.0f});
    bar->openCrystall();
    bar->decCrystalsLeft();
    bar->setProgress(600.0f);
    TestSupport::cMemoryFile saved("", true);
    bar->save(&saved);
    EXPECT_EQ(saved.bytes(), std::string("\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x16\x44", 12));

    struct sCase
    {
        const char* name;
        unsigned opened;
        float progress;
        const char* error; // null: accepted
    };
    const sCase cases[] = {
        {"the saved level", 1, 600.0f, nullptr},
        {"more crystals opened than placed", 3, 600.0f, "Opened crystals count not valid!"},
        {"progress past the next crystal", 0, 600.0f, "Progress of level not valid!"},
        {"negative progress", 0, -1.0f, "Progress of level not valid!"},
        {"progress that is no number", 2, std::numeric_limits<float>::quiet_NaN(), "Progress of level not valid!"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        level({250.0f, 750.0f});
        TestSupport::cMemoryFile file("", true);
        writeSaveUInt(&file, c.opened);
        writeSaveUInt(&file, 77); // crystals left: ignored
        writeSaveFloat(&file, c.progress);
        file.seek(0, eSeekFrom::Begin);
        if (!c.error)
        {
            bar->load(&file);
            EXPECT_EQ(bar->getOpenedCrystals(), c.opened);
            EXPECT_EQ(bar->getCrystalsLeft(), 2u - c.opened);
            EXPECT_EQ(bar->getProgress(), c.progress);
            continue;
        }
        try
        {
            bar->load(&file);
            ADD_FAILURE() << "accepted";
        }
        catch (const cString& _error)
        {
            EXPECT_NE(_error.find(c.error), std::string::npos) << _error;
        }
    }
    // A record cut short is refused too.
    level({250.0f, 750.0f});
    TestSupport::cMemoryFile cut(saved.bytes().substr(0, 10));
    EXPECT_THROW(bar->load(&cut), cString);
}
// On the game's own layout a socket's crystal runs its frames to the end when its turn comes, and
// comes back to its first frame: the socket is enabled, so the crystal under it is processed.
TEST(ProgressBarLayout, TheShippedSocketsCrystalRunsItsFramesAndStops)
{
    TestSupport::cEngineHarness harness;
    TestSupport::copySampleData(harness, {"Game", "fonts"});
    harness.start();
    iXML* node = nullptr;
    ASSERT_TRUE(cResourceManager::getInstance()->getXML("Game/Game.xml")->get("ProgressBar", node));
    auto bar = std::make_unique<cProgressBar>(nullptr);
    bar->loadXML(node);
    bar->show();
    bar->enable();
    bar->setMaxProgress(1000.0f);
    bar->putCrystal(500.0f);
    bar->openCrystall();
    cProgressBar::cBarCrystal* crystal = bar->getSockets()[0]->getCrystal();
    EXPECT_TRUE(crystal->isShown());
    crystal->play();
    int frames = 0;
    for (; crystal->PlayAnimation && frames < 100; ++frames)
        harness.stepFrames(1);
    EXPECT_LT(frames, 100) << "the crystal's play ends";
    EXPECT_GT(frames, 10) << "its 0.4 s of frames run";
    EXPECT_EQ(crystal->getAnimFrame(), 0u);
}

} // namespace
