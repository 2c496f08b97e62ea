/*
 * Checks how a state resolves a picture name to its frames, loads its animation numbers and mesh
 * from XML, and copies itself. SetUp writes the files, starts the engine and then registers fake
 * resources, so files that hold just "x" can serve as pictures. The tests give a cState a name or
 * an XML node and compare the resulting frames by name, or by pointer where the same cached
 * resource is expected.
 */
#include "engine/UI/State.h"

#include "engine/base/Trace.h"
#include "tests/unit/engine/UI/UiFakes.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::cState;
using Engine::String;

namespace
{
class StateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_harness = std::make_unique<TestSupport::cEngineHarness>();
        for (const char* file : {"fx/star.png", "fx/star#0.png", "fx/spark#0.png", "fx/spark#1.png", "fx/spark#2.png",
                                 "a/b.c#0.png", "a/b.c#1.png", "ui/menu.atlas", "ui/glow#0.png", "ui/glow#1.png"})
            m_harness->data(file, "x");
        m_harness->data("States.xml", R"(<States>
            <Grid frames_count="8" anim_columns="2" anim_rows="3" anim_length="2" PlayAnimation="1" anim_loop="0"/>
            <Star Picture="fx/star.png" Mesh="meshes/box.mesh"/>
            <Plain Picture="fx/star.png"/>
            <NoColumns anim_columns="0"/>
            <NoRows anim_rows="0"/>
        </States>)");
        m_harness->start();
        UiFakes::registerFakeTextures();
        // The Star node names a mesh; this factory answers with a fake resource, which is enough
        // for getMesh() to be non-null.
        Engine::cResourceManager::getInstance()->setResourceFactory(
            Engine::RT_MESH, [](const String& _path) -> Engine::iResource* { return new UiFakes::cFakeTexture(_path); });
        UiFakes::pictures()["ui/menu.atlas:glow#0.png"] = UiFakes::atlasFrame(0, 0, 10, 10);
        // The file for #2 was written above, yet the fake reports it as not found, so the run of
        // spark frames has to stop at two.
        UiFakes::pictures()["fx/spark#2.png"].found = false;
    }
    static std::vector<String> names(const cState& _state)
    {
        // Frame order is kept, so comparing the lists also catches frames that come in the wrong
        // order.
        std::vector<String> result;
        for (Engine::iResource* frame : _state.getFrames())
            result.push_back(frame->getName());
        return result;
    }
    std::unique_ptr<TestSupport::cEngineHarness> m_harness;
};

TEST_F(StateTest, APictureNameGivesItsTextureOrItsNumberedRun)
{
    struct sCase
    {
        const char* name;
        std::vector<String> frames;
    };
    const sCase cases[] = {
        {"fx/star.png", {"fx/star.png"}},                         // found: one frame beside a numbered run
        {"fx/spark.png", {"fx/spark#0.png", "fx/spark#1.png"}},   // a frame that is not found ends the run
        {"a/b.c.png", {"a/b.c#0.png", "a/b.c#1.png"}},            // split at the last dot
        {"ui/menu.atlas:glow.png", {"ui/menu.atlas:glow#0.png"}}, // atlas frames are named the same way
        {"fx/none", {}},                                          // no dot, no run
        {"fx/none.png", {}},                                      // no #0
        {"", {}},
    };
    // For "a/b.c.png" the number goes in before the last dot, giving "a/b.c#0.png" and
    // "a/b.c#1.png", and the run ends because there is no #2. A fresh state for each case keeps
    // the frames of an earlier name out of the result.
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cState state;
        state.setPicture(String(c.name));
        EXPECT_EQ(names(state), c.frames);
    }
}

TEST_F(StateTest, FramesPastTheEndGiveTheFirstAndAnEmptyListGivesNone)
{
    cState state;
    EXPECT_EQ(state.getFirstPicture(), nullptr);
    state.setPicture(String("fx/spark.png"));
    ASSERT_EQ(state.getFrames().size(), 2u);
    EXPECT_EQ(state.getPicture(1)->getName(), "fx/spark#1.png");
    // Two frames have the indexes 0 and 1, so 2 is the first index past the end and falls back to
    // frame 0.
    EXPECT_EQ(state.getPicture(2), state.getPicture(0));
}

TEST_F(StateTest, LoadsItsNumbersAndClampsTheFrameCountToTheGrid)
{
    cState state;
    state.loadXML(UiFakes::node("States.xml", "Grid"));
    // The node asks for 8 frames, but 2 columns by 3 rows hold 6.
    EXPECT_EQ(state.frames_count, 6u);
    EXPECT_EQ(state.anim_columns, 2u);
    EXPECT_EQ(state.anim_rows, 3u);
    EXPECT_FLOAT_EQ(state.anim_length, 2.0f);
    EXPECT_TRUE(state.PlayAnimation);
    EXPECT_FALSE(state.anim_loop);
}

TEST_F(StateTest, AGridWithoutColumnsOrRowsIsRefusedByName)
{
    for (const char* node : {"NoColumns", "NoRows"})
    {
        cState state;
        try
        {
            state.loadXML(UiFakes::node("States.xml", node));
            // Reached when loadXML returns normally. The refusal has to be a thrown cString whose
            // text holds the attribute's name in quotes.
            ADD_FAILURE() << node << " loaded";
        }
        catch (const Engine::cString& _error)
        {
            EXPECT_NE(_error.find(String(node) == "NoColumns" ? "\"anim_columns\"" : "\"anim_rows\""), String::npos)
                << _error;
        }
    }
}

TEST_F(StateTest, ReloadingWithoutAMeshDropsItAndCopiesCompareEqualUntilChanged)
{
    cState state;
    state.loadXML(UiFakes::node("States.xml", "Star"));
    ASSERT_NE(state.getMesh(), nullptr);
    Engine::iResource* texture = state.getFirstPicture();

    cState copy(state);
    EXPECT_FALSE(copy != state);
    copy.setPicture(String("fx/spark.png"));
    EXPECT_TRUE(copy != state);
    // Assignment has to replace the copy's two spark frames with the star picture, or the two
    // states would still differ.
    copy = state;
    EXPECT_FALSE(copy != state);

    // A node without a Mesh clears the mesh of the earlier load instead of keeping it, while the
    // copy made before the reload still has its own.
    state.loadXML(UiFakes::node("States.xml", "Plain"));
    EXPECT_EQ(state.getMesh(), nullptr);
    EXPECT_EQ(state.getFirstPicture(), texture); // the same cached texture, still referenced by the copy
    EXPECT_NE(copy.getMesh(), nullptr);
}
} // namespace
