// The sample layouts' picture-only buttons (animated-frame buttons, which draw no text of their own)
// show their label in every state: the label is part of the picture, drawn at the button's proportions.
// The dialogs' panel picture is solid.
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "platform/d3dx8/ImageFile.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string readSampleButtonsFile(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

struct sButton
{
    const char* layout;
    const char* element; // a child of the layout's root ("Parent/Child" for one further down), or null for the root
};

TEST(SampleButtons, EveryPictureOnlyButtonShowsItsLabelInEveryState)
{
    const sButton buttons[] = {
        {"Game/Game.xml", "BuyStepsButton"},          {"Game/BuyStepsPanel.xml", "YesButton"},
        {"Game/BuyStepsPanel.xml", "BackButton"},     {"MainMenu/Achivements.xml", "BackButton"},
        {"MainMenu/Credits.xml", "BackButton"},       {"Shop/Scroll.xml", "BackButton"},
        {"Shop/Shop.xml", "MenuButton"},             {"Shop/Shop.xml", "ButtonPhoto"},
        {"Shop/Shop.xml", "HousePanel/NoButton"},    {"Shop/HeartsButton.xml", nullptr},
    };
    const std::filesystem::path data = SUNSTONES_DATA_DIR;
    TestSupport::cEngineHarness harness;
    for (const sButton& button : buttons)
        harness.data(button.layout, readSampleButtonsFile(data / button.layout));
    TestSupport::copySampleData(harness, {"UI/Art", "Game/Art", "Sounds"});
    harness.start();

    for (const sButton& button : buttons)
    {
        SCOPED_TRACE(std::string(button.layout) + " " + (button.element ? button.element : "(root)"));
        Engine::iXML* node = Engine::cResourceManager::getInstance()->getXML(button.layout);
        ASSERT_NE(node, nullptr);
        std::istringstream path(button.element ? button.element : "");
        for (std::string child; std::getline(path, child, '/');)
        {
            ASSERT_TRUE(node->get(child, node)) << child;
        }
        const Engine::WString& value = (*node)[L"Picture"];
        const std::string picture(value.begin(), value.end());
        Engine::cAnimButton loaded(nullptr);
        loaded.loadXML(node);
        ASSERT_EQ(loaded.frames_count, 4u);
        ASSERT_EQ(loaded.anim_rows, 4u);

        const std::string bytes = readSampleButtonsFile(data / picture);
        ASSERT_FALSE(bytes.empty()) << picture;
        const Platform::sImageFile image = Platform::readImageFile(bytes.data(), bytes.size());
        const int width = int(image.width);
        const int frameHeight = int(image.height) / 4;
        // A label stretched or squeezed by the layout's size reads badly.
        EXPECT_NEAR(float(width) / float(frameHeight), loaded.getSize().x / loaded.getSize().y, 0.05f);
        for (int frame = 0; frame < 4; ++frame)
        {
            // Ink of the label: light grey or white in the middle of the frame, where no fill of the
            // frames is that light.
            int ink = 0;
            for (int y = frame * frameHeight + frameHeight / 4; y < (frame + 1) * frameHeight - frameHeight / 4; ++y)
                for (int x = width / 5; x < width - width / 5; ++x)
                {
                    const std::uint8_t* p = &image.pixels[(std::size_t(y) * image.width + std::size_t(x)) * 4];
                    ink += p[0] >= 150 && p[1] >= 150 && p[2] >= 150 ? 1 : 0;
                }
            EXPECT_GT(ink, width * frameHeight / 50) << "frame " << frame;
        }
    }
    harness.stepFrames(1);
}
} // namespace

namespace
{
// The dialogs' panel picture (the pause menu, the finish panel, the options, the questions, the tips):
// what lies under a dialog must not show through it, so its fill and border are solid everywhere but
// the smoothed outline.
TEST(SamplePanels, ThePanelPictureIsOpaqueInsideItsOutline)
{
    const std::string bytes = readSampleButtonsFile(std::filesystem::path(SUNSTONES_DATA_DIR) / "UI/Art/panel.png");
    ASSERT_FALSE(bytes.empty());
    const Platform::sImageFile image = Platform::readImageFile(bytes.data(), bytes.size());
    const int width = int(image.width), height = int(image.height);
    ASSERT_GE(width, 16);
    ASSERT_GE(height, 16);
    // Rows and columns through the middle, each but for the outer two pixels, and the whole inner square.
    int translucent = 0;
    for (int y = 2; y < height - 2; ++y)
        for (int x = 2; x < width - 2; ++x)
        {
            const bool middleCross = std::abs(2 * x + 1 - width) <= 2 || std::abs(2 * y + 1 - height) <= 2;
            const bool inner = x >= width / 4 && x < width - width / 4 && y >= height / 4 && y < height - height / 4;
            if ((middleCross || inner) && image.pixels[(std::size_t(y) * image.width + std::size_t(x)) * 4 + 3] != 255)
                ++translucent;
        }
    EXPECT_EQ(translucent, 0) << "pixels of the panel's inside let what is under it show through";
}
} // namespace
