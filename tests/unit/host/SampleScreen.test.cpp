// The sample screen of the data folder on the whole engine, headless: the cursor reaches the play
// button through the window's cursor, the left button through the input object's control codes, and
// the device is asked to draw the hover and pressed frames.
#include "tests/host/SampleScreen.h"

#include "engine/UI/Button.h"
#include "engine/UI/Progress.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>

using Engine::eButtonState;

namespace
{
std::string readFile(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Whether a frame drew a vertex at a design position with a horizontal texture coordinate (the
// device moves vertices by half a pixel onto the pixel grid).
bool drewVertex(const Platform::cRecordingDevice& _device, float _x, float _y, float _u)
{
    for (const Platform::sRecordedDraw& draw : _device.draws())
    {
        if (draw.stride != 24)
            continue;
        for (std::size_t at = 0; at + 24 <= draw.vertices.size(); at += 24)
        {
            float vertex[6];
            std::memcpy(vertex, draw.vertices.data() + at, sizeof vertex);
            if (vertex[0] + 0.5f == _x && vertex[1] + 0.5f == _y && vertex[4] == _u)
                return true;
        }
    }
    return false;
}

// Steps frames until one is drawn: the frame clock draws only when a drawn frame is due.
void stepToADrawnFrame(TestSupport::cEngineHarness& _harness)
{
    _harness.device().clearRecord();
    for (int i = 0; i < 10 && _harness.device().draws().empty(); ++i)
        _harness.stepFrames(1);
}

TEST(SampleScreen, ThePlayButtonHoversPressesAndClicksThroughTheInputPath)
{
    TestSupport::cEngineHarness harness;
    // The layout and the pictures it names, as the build made them.
    const std::filesystem::path data = std::filesystem::path(SUNSTONES_DATA_DIR);
    for (const char* file : {"UI/Sample.xml", "art/ui.atlas", "art/ui.png", "art/button.png",
                             "art/switch.png", "art/dial.png"})
        harness.data(file, readFile(data / file));
    harness.start();
    auto* screen = new cSampleScreen("UI/Sample.xml");
    Engine::cAnimButton* play = screen->getPlay();
    EXPECT_EQ(screen->getLayers().size(), 2u);
    EXPECT_TRUE(screen->getSound()->getTick()->isShown());
    EXPECT_FLOAT_EQ(screen->getLoading()->current, 60.0f);

    // The button's top-left corner is at (392, 260); its frames are the quarters of the picture.
    stepToADrawnFrame(harness);
    EXPECT_EQ(play->getState(), eButtonState::Normal);
    EXPECT_TRUE(drewVertex(harness.device(), 392, 260, 0.0f));

    harness.setCursor(500, 310);
    stepToADrawnFrame(harness);
    EXPECT_EQ(play->getState(), eButtonState::Hover);
    EXPECT_TRUE(drewVertex(harness.device(), 392, 260, 0.25f));

    harness.control(520);
    stepToADrawnFrame(harness);
    EXPECT_EQ(play->getState(), eButtonState::Pressed);
    EXPECT_TRUE(drewVertex(harness.device(), 392, 260, 0.5f));

    harness.control(512);
    EXPECT_EQ(play->getState(), eButtonState::Hover);
    std::ifstream syslog("syslog.log");
    std::string line, last;
    while (std::getline(syslog, line))
        if (line.find("Button \"Play\"") != std::string::npos)
            last = line;
    EXPECT_NE(last.find("Button \"Play\" clicked"), std::string::npos);
    delete screen;
}
} // namespace
