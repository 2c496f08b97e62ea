// Hello, engine: the whole engine running headless, frame by frame, in one test.
//
// This is the tutorial for tests/unit/support/EngineHarness.h. Every later subsystem (screens, the
// board, levels) is tested the same way: build a data folder, start the engine, step frames with the
// manual clock, and read back views, logs and what the graphics device was asked to draw.
#include "engine/files/XML.h"
#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Control.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
TEST(HelloEngine, DrawsOneViewLoadedFromXml)
{
    // 1. The harness makes a temporary data folder with the files every engine start reads
    //    (sys/constants.xml, sys/settings.xml, SocialNetwork.xml). A test adds its own files before
    //    starting; here one layout whose node makes a view visible and enabled.
    TestSupport::cEngineHarness harness;
    harness.data("UI/Hello.xml", R"(<Hello Visible="1" Enable="1"/>)");

    // 2. Start the engine: the headless window, the recording graphics device and the manual clock
    //    replace the real window, the GPU and wall-clock time. Nothing waits and nothing is shown.
    harness.start();

    // 3. Load the view. A control is a view that is drawn; loading the node shows it, which puts it
    //    into the draw list.
    Engine::iXML* layout = Engine::cResourceManager::getInstance()->getXML("UI/Hello.xml");
    ASSERT_NE(layout, nullptr);
    Engine::cControl hello;
    hello.setPosition({100.0f, 50.0f});
    hello.setSize({64.0f, 32.0f});
    hello.loadXML(layout);
    ASSERT_TRUE(hello.isShown());
    ASSERT_TRUE(hello.isEnabled());

    // 4. Step three frames. Each one advances the clock by 16 ms and runs the message loop until a
    //    frame has run: input, the views' per-frame work, drawing when a frame is due, and the
    //    deferred deletions at its end.
    harness.device().clearRecord();
    EXPECT_EQ(harness.stepFrames(3), 3u);

    // 5. Read back what was drawn. The first frame is always drawn: the device cleared the back
    //    buffer and drew the control's quad, two triangles, at the control's place.
    const std::vector<Platform::sRecordedDraw>& draws = harness.device().draws();
    ASSERT_FALSE(draws.empty());
    EXPECT_GE(harness.device().countCalls("Clear("), 1u);
    EXPECT_EQ(draws.front().primitive_count, 2u);

    // 6. Views die through the deferred deletion; the harness's destructor shuts the engine down,
    //    so the next test starts from nothing.
}
} // namespace
