/*
 * Runs particle effects through the engine's frame loop and checks how long they run, what happens
 * when they end, and what they emit and draw. The fixture writes particle files into a data
 * folder, starts the engine and hangs the effects under a root view. Tests then load an effect
 * from XML text, start it and step frames of a quarter second. Results are read from the effect,
 * its emitter, the recorded draw calls and a counter that the finish callback raises.
 */
#include "engine/UI/PyroEffect.h"

#include "engine/base/Trace.h"
#include "engine/base/Types.h"
#include "engine/UI/ParticleSwitch.h"
#include "engine/UI/View.h"
#include "engine/files/XML.h"
#include "tests/unit/support/EngineHarness.h"

#include "platform/pyro/Emitter.h"
#include "platform/pyro/ParticleFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

using namespace Engine;

namespace
{
// Frames of a quarter second, so that times add up exactly.
const char* const CONSTANTS = R"(<constants>
  <game window_title="Sunstones" app_directory="Sunstones" DumpStrings="0"/>
  <graphics ShowSysCursor="1" only_windowed="0"/>
  <Time MinFps="2" MaxFps="60"/>
</constants>
)";
const char* const SAMPLES[] = {"sparkle", "burst", "smoke", "trail"};
// At four particles a second, a quarter-second frame adds one. The life of 100 seconds outlasts
// every test, so counts only grow.
const char* const STEADY = "pyro 1\nemitter steady\nrate 4\nlife 100\nsize 0 8\nend\n";

int s_finished = 0;
void onFinished(void* _data)
{
    // The callback's data is the address of the counter to raise.
    ++*static_cast<int*>(_data);
}

/// The engine on a data folder with two particle files, and a shown, enabled root view.
class PyroEffectTest : public ::testing::Test
{
protected:
    // The option sets the frame length of 250 milliseconds on which the expected frame counts
    // rest.
    PyroEffectTest() : m_harness(TestSupport::cEngineHarness::sOptions{250}) {}

    void SetUp() override
    {
        s_finished = 0;
        m_harness.data("sys/constants.xml", CONSTANTS);
        m_harness.data("fx/steady.pyro", STEADY);
        m_harness.data("fx/empty.pyro", "pyro 1\n# no emitters\n");
        m_harness.data("fx/broken.pyro", "pyro 1\nemitter e\nrate fast\nend\n");
        // The format's own maxima: screens full of particles, far more than a frame can draw.
        m_harness.data("fx/huge.pyro", "pyro 1\nemitter e\nburst 0 65536\nlife 100\nsize 0 100000\nmax 65536\nend\n");
        m_harness.data("fx/sparks.xml", "<Effect Visible=\"1\" pyro_file=\"fx/steady.pyro\" LiveTime=\"4\"/>");
        // The game's sample effects, as the build made them.
        for (const char* sample : SAMPLES)
        {
            std::ifstream in(std::filesystem::path(SUNSTONES_DATA_DIR) / "Particles" / (std::string(sample) + ".pyro"),
                             std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            m_harness.data("Particles/" + std::string(sample) + ".pyro", bytes.str());
        }
        // The data files must be written before the start, which reads the constants.
        m_harness.start();
        m_root = std::make_unique<cView>();
        m_root->show();
        m_root->enable();
        m_harness.stepFrames(1);
    }
    void TearDown() override
    {
        m_root.reset();
        // The switch is global, so a test that turned particles off would otherwise leave them off
        // for the next one.
        setParticlesEnabled(true);
    }

    /// A shown, enabled effect from an XML element with _attributes.
    cPyroEffect* effect(const std::string& _attributes)
    {
        const std::string text = "<Effect Visible=\"1\" Enable=\"1\" " + _attributes + "/>";
        cXML element;
        String error;
        EXPECT_TRUE(cXML::readFromMemory(error, &element, reinterpret_cast<const Byte*>(text.data()), ULong(text.size()))) << error;
        // Held by a unique_ptr because loadXML() throws for a missing or broken particle file; the
        // half-loaded effect is then deleted instead of staying under the root.
        auto effect = std::make_unique<cPyroEffect>(m_root.get(), "");
        effect->loadXML(&element);
        return effect.release();
    }
    /// Frames until _effect stops running (at most _limit, then _limit + 1).
    int framesToFinish(cPyroEffect* _effect, int _limit = 40)
    {
        for (int frame = 1; frame <= _limit; ++frame)
        {
            m_harness.stepFrames(1);
            // Validity comes first: a discarded effect is deleted within the frame, and calling
            // isRunning() on it would read freed memory.
            if (!cView::isValid(_effect) || !_effect->isRunning())
                return frame;
        }
        return _limit + 1;
    }
    // Counts recorded draw calls, not particles. A particle batch is told apart by its 24-byte
    // vertices, depth test off and linear magnification.
    std::size_t particleDraws()
    {
        std::size_t n = 0;
        for (const Platform::sRecordedDraw& draw : m_harness.device().draws())
            n += draw.stride == 24 && draw.render[Platform::D3DRS_ZENABLE] == 0 &&
                 draw.stage0[Platform::D3DTSS_MAGFILTER] == Platform::D3DTEXF_LINEAR;
        return n;
    }

    // Declared before the root, so that the engine is destroyed after any view still held.
    TestSupport::cEngineHarness m_harness;
    std::unique_ptr<cView> m_root;
};

TEST_F(PyroEffectTest, ARunLastsItsLiveTimeInMultipliedTimeAfterItsDelay)
{
    struct sCase
    {
        const char* attributes;
        Float start_time;
        int frames; // 41: still running after 40 frames
    };
    // A run ends in the first frame that takes its time below 0. At half speed a frame takes 0.125
    // off, so 2 seconds reach 0 after 16 frames and end in the 17th. A delay of 0.5 adds two
    // frames to the five of a one-second run. A start time of 0.5 leaves half a second, which ends
    // in the third frame.
    const sCase cases[] = {
        {"LiveTime=\"1\"", 0.0f, 5}, // the time left reaches 0 after 4 frames; the run ends below 0
        {"LiveTime=\"2\" TimeMultiplier=\"0.5\"", 0.0f, 17},
        {"LiveTime=\"1\" StartDelay=\"0.5\"", 0.0f, 7},
        {"LiveTime=\"1\"", 0.5f, 3},
        {"LiveTime=\"0\"", 0.0f, 41},
        {"LiveTime=\"0\"", 1.0f, 41}, // a start time does not end an endless effect
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        cPyroEffect* e = effect(std::string("pyro_file=\"fx/steady.pyro\" ") + c.attributes);
        e->start(c.start_time, false, nullptr, nullptr);
        EXPECT_EQ(framesToFinish(e), c.frames);
        delete e;
    }
}

TEST_F(PyroEffectTest, FinishingCallsBackOnlyWhenDiscardedAndThenLoopsRecreatesOrDiscards)
{
    // A callback without the discard flag is not kept.
    cPyroEffect* kept = effect("pyro_file=\"fx/steady.pyro\" LiveTime=\"0.5\"");
    kept->start(0.0f, false, onFinished, &s_finished);
    EXPECT_EQ(framesToFinish(kept), 3);
    EXPECT_EQ(s_finished, 0);
    EXPECT_TRUE(cView::isValid(kept)); // stopped, not drawn, still there

    cPyroEffect* discarded = effect("pyro_file=\"fx/steady.pyro\" LiveTime=\"0.5\"");
    // The same run with the discard flag set: now the callback is called, and the effect is
    // deleted as well.
    discarded->start(0.0f, true, onFinished, &s_finished);
    EXPECT_EQ(framesToFinish(discarded), 3);
    EXPECT_EQ(s_finished, 1);
    EXPECT_FALSE(cView::isValid(discarded)); // gone at the end of the frame

    cPyroEffect* looping = effect("pyro_file=\"fx/steady.pyro\" LiveTime=\"0.5\" Loop=\"1\"");
    // With Loop the flag no longer deletes the effect, but each finished run still calls back.
    looping->start(0.0f, true, onFinished, &s_finished);
    m_harness.stepFrames(9); // three runs of three frames
    // One call from the discarded effect and three from the loops.
    EXPECT_EQ(s_finished, 4);
    EXPECT_TRUE(looping->isRunning());
    // A single run of three frames adds about three particles, so more than four means the emitter
    // was not replaced between runs.
    EXPECT_GT(looping->getEmitter()->getParticleCount(), 4u); // particles stay across runs
    delete looping;

    // The old effect is deleted and a new one takes its place, with the scale and the position
    // carried over.
    cPyroEffect* recreated = effect("pyro_file=\"fx/steady.pyro\" LiveTime=\"0.5\" Recreate=\"1\" PyroScale=\"2\"");
    recreated->setPosition({30.0f, 40.0f});
    recreated->start(0.0f, true, onFinished, &s_finished);
    EXPECT_EQ(framesToFinish(recreated), 3);
    EXPECT_EQ(s_finished, 5);
    EXPECT_FALSE(cView::isValid(recreated));
    ASSERT_EQ(m_root->getChildren().size(), 2u); // the stopped one and the new copy
    // The newest child is the last one, so the copy is found from the end.
    auto* copy = dynamic_cast<cPyroEffect*>(*m_root->getChildren().rbegin());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isRunning());
    EXPECT_EQ(copy->getPyroData().scale, 2.0f);
    EXPECT_EQ(copy->getPyroData().position.x, 30.0f);
    EXPECT_LE(copy->getEmitter()->getParticleCount(), 1u); // a fresh emitter
    EXPECT_EQ(framesToFinish(copy), 3);
    EXPECT_EQ(s_finished, 5); // the copy has no callback
    // The count stays at two because the finished copy was deleted and its own replacement added.
    EXPECT_EQ(m_root->getChildren().size(), 2u); // and it recreated itself in turn
}

TEST_F(PyroEffectTest, WithoutAnEmitterAnEffectStillFinishesOnTimeAndDrawsNothing)
{
    cPyroEffect* empty_file = effect("pyro_file=\"fx/empty.pyro\" LiveTime=\"0.5\"");
    // Must come after the first effect and before the second: one has no emitter because its file
    // defines none, the other because particles are off while it loads.
    setParticlesEnabled(false);
    cPyroEffect* switched_off = effect("pyro_file=\"fx/steady.pyro\" LiveTime=\"0.5\" Loop=\"1\"");
    for (cPyroEffect* e : {empty_file, switched_off})
    {
        EXPECT_EQ(e->getEmitter(), nullptr);
        EXPECT_EQ(e->getLiveTime(), 0.5f); // read all the same: the run's end is what owners wait for
    }
    empty_file->start(0.0f, true, onFinished, &s_finished);
    switched_off->start(0.0f, true, onFinished, &s_finished);
    // Forgets earlier draws, so that the final count of 0 covers only the runs below.
    m_harness.device().clearRecord();
    m_harness.stepFrames(3);
    EXPECT_EQ(s_finished, 2);
    EXPECT_FALSE(cView::isValid(empty_file)); // discarded
    EXPECT_TRUE(switched_off->isRunning());   // looping
    switched_off->setAlpha(0.25f);
    // With no emitter to tint, the alpha must still be kept by the control itself.
    EXPECT_EQ(switched_off->getAlpha(), 0.25f);
    m_harness.stepFrames(3);
    // Only the looping effect is left to finish a second run.
    EXPECT_EQ(s_finished, 3);
    delete switched_off;
    EXPECT_EQ(particleDraws(), 0u);
}

TEST_F(PyroEffectTest, EffectsOfOnePathShareOneLoadedFileThatOutlivesThem)
{
    // The count is compared with its value before the test, so files that are already loaded do
    // not matter.
    const std::size_t before = cPyroEffect::getLoadedFileCount();
    cPyroEffect* first = effect("pyro_file=\"fx/steady.pyro\"");
    cPyroEffect* second = effect("pyro_file=\"fx/steady.pyro\"");
    EXPECT_EQ(cPyroEffect::getLoadedFileCount(), before + 1);
    // The file is shared but the emitter is not: each effect keeps its own particles.
    EXPECT_NE(first->getEmitter(), second->getEmitter());
    delete first;
    delete second;
    EXPECT_EQ(cPyroEffect::getLoadedFileCount(), before + 1);

    // Gives the first line of the error that loading throws, or an empty string if nothing is
    // thrown.
    const auto thrown = [&](const std::string& _attributes)
    {
        try
        {
            effect(_attributes);
        }
        catch (const cString& error)
        {
            return std::string(error.substr(0, error.find('\n')));
        }
        return std::string();
    };
    EXPECT_EQ(thrown("pyro_file=\"fx/missing.pyro\""), "File \"fx/missing.pyro\" not found.");
    EXPECT_EQ(thrown("pyro_file=\"fx/broken.pyro\""), "fx/broken.pyro: line 3: \"fast\" is not a number");
    // A failed load leaves no entry behind.
    EXPECT_EQ(cPyroEffect::getLoadedFileCount(), before + 1);
}

TEST_F(PyroEffectTest, ARunningShownEffectEmitsAtItsPositionAndIsDrawn)
{
    cPyroEffect* e = effect("pyro_file=\"fx/steady.pyro\" PyroOffset=\"5;0\"");
    e->setPosition({100.0f, 50.0f});
    m_harness.device().clearRecord();
    m_harness.stepFrames(2);
    EXPECT_EQ(particleDraws(), 0u); // not started: not drawn

    e->start(0.0f, false, nullptr, nullptr);
    m_harness.stepFrames(4); // one second at four a second
    EXPECT_EQ(e->getEmitter()->getParticleCount(), 4u);
    // The effect's position goes into each particle at birth, while the offset is held as the
    // emitter's own position, checked below.
    EXPECT_EQ(e->getEmitter()->getParticles().back().x, 100.0f);
    m_harness.device().clearRecord();
    m_harness.stepFrames(1);
    ASSERT_EQ(particleDraws(), 1u);
    EXPECT_EQ(e->getEmitter()->getPosition()[0], 5.0f); // the offset

    // Alpha reaches the emitter as the fourth part of its tint and leaves the colour parts at 1.
    e->setAlpha(0.5f);
    Float r, g, b, a;
    e->getEmitter()->getTint(r, g, b, a);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(e->getAlpha(), 0.5f); // the control keeps it too: a fade starts from it

    // The effect is still running here; being hidden is enough to stop its drawing.
    e->hide();
    m_harness.device().clearRecord();
    m_harness.stepFrames(1);
    EXPECT_EQ(particleDraws(), 0u);
    delete e;
}

TEST_F(PyroEffectTest, AnEffectDrawsNoMoreThanAFrameCanCarryAndTheLogNamesIt)
{
    cPyroEffect* e = effect("pyro_file=\"fx/huge.pyro\"");
    e->start(0.0f, false, nullptr, nullptr);
    m_harness.device().clearRecord();
    m_harness.stepFrames(3);
    // Each particle covers the whole back buffer: sixteen of them are what one effect may cover.
    EXPECT_EQ(e->getEmitter()->getParticleLimit(), 16u);
    EXPECT_LE(e->getEmitter()->getParticleCount(), 16u);
    EXPECT_EQ(particleDraws(), 3u); // one batch a frame
    // The cut must also be reported, so the log is searched for the effect's path and both
    // numbers.
    std::ifstream syslog("syslog.log");
    const std::string log{std::istreambuf_iterator<char>(syslog), {}};
    EXPECT_NE(log.find("The particle effect \"fx/huge.pyro\" draws at most 16 of its 65536 particles"), std::string::npos);

    // The sample effects keep every particle they ask for.
    for (const char* sample : SAMPLES)
    {
        cPyroEffect* plain = effect("pyro_file=\"Particles/" + std::string(sample) + ".pyro\"");
        plain->start(0.0f, false, nullptr, nullptr);
        m_harness.stepFrames(1);
        // The limit equals the definition's own maximum, so the cap takes nothing from these
        // effects.
        EXPECT_EQ(plain->getEmitter()->getParticleLimit(), plain->getEmitter()->getDefinition().max_particles) << sample;
        delete plain;
    }
    delete e;
}

TEST_F(PyroEffectTest, WithTheLocalMatrixParticlesAreBornAtTheOriginAndTurnWithTheEffect)
{
    cPyroEffect* e = effect("pyro_file=\"fx/steady.pyro\" UseLocalMatrix=\"1\" angle=\"30\"");
    e->setPosition({100.0f, 50.0f});
    EXPECT_EQ(e->getPyroData().angle, 0.0f); // the XML angle does not turn the particles
    e->setAngle(90.0f);
    // The angle is set in degrees and stored in radians: 90 degrees become about 1.5708.
    EXPECT_FLOAT_EQ(e->getPyroData().angle, 90.0f * 0.017453292f);
    e->start(0.0f, false, nullptr, nullptr);
    m_harness.stepFrames(2);
    ASSERT_GT(e->getEmitter()->getParticleCount(), 0u);
    // Born at 0 although the effect stands at 100: here the matrix carries the placement, so
    // adding the position to the particles too would move them twice.
    EXPECT_EQ(e->getEmitter()->getParticles()[0].x, 0.0f);
    EXPECT_NEAR(e->getEmitter()->getLocalMatrix()[1][0], 1.0f, 1e-6f); // sin 90°
    // The last column of the matrix holds the translation.
    EXPECT_EQ(e->getEmitter()->getLocalMatrix()[0][3], 100.0f);
    delete e;
}

TEST_F(PyroEffectTest, ACopyOfAHiddenPrototypeIsHiddenAndStopped)
{
    // Given a path, the constructor loads the layout itself, with no separate loadXML() call.
    auto from_file = std::make_unique<cPyroEffect>(m_root.get(), "fx/sparks.xml");
    EXPECT_EQ(from_file->getLiveTime(), 4.0f);
    EXPECT_TRUE(from_file->isVisible());

    cPyroEffect* prototype = effect("pyro_file=\"fx/steady.pyro\" LiveTime=\"3\" StartDelay=\"1\"");
    prototype->hide();
    // Started although hidden, so the copy has a started run and a callback that it must not take
    // over.
    prototype->start(0.0f, true, onFinished, &s_finished);
    // Lives on the stack and is destroyed when the test body ends, before TearDown() deletes the
    // root it belongs to.
    cPyroEffect copy(*prototype);
    EXPECT_FALSE(copy.isVisible());
    EXPECT_FALSE(copy.isRunning());
    EXPECT_EQ(copy.getLiveTime(), 3.0f);
    EXPECT_EQ(copy.getStartDelay(), 1.0f);
    EXPECT_NE(copy.getEmitter(), nullptr);
    // New effects join the end of the live list, and a copy registers itself like any other.
    EXPECT_EQ(cPyroEffect::getLiveEffects().back(), &copy);
}
} // namespace

namespace
{
TEST_F(PyroEffectTest, TheSampleEffectsLoadWithTheirBitmapsAndPlay)
{
    for (const char* sample : SAMPLES)
    {
        SCOPED_TRACE(sample);
        const std::string path = "Particles/" + std::string(sample) + ".pyro";
        cPyroEffect* e = effect("pyro_file=\"" + path + "\"");
        ASSERT_NE(e->getEmitter(), nullptr);
        // Asks for the file by the path the effect has just loaded.
        EXPECT_GT(cPyroEffect::loadPyroFile(path)->getTextureMemory(), 0u); // its bitmap decoded
        e->setPosition({200.0f, 200.0f});
        e->start(0.0f, false, nullptr, nullptr);
        m_harness.stepFrames(2);
        // Two frames, half a second, must be enough for every sample to emit something.
        EXPECT_GT(e->getEmitter()->getParticleCount(), 0u);
        delete e;
    }
}
} // namespace
