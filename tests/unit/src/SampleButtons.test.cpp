// The sample layouts' picture-only buttons (animated-frame buttons, which draw no text of their own)
// show their label in every state: the label is part of the picture, drawn at the button's proportions,
// once (no text line of the layout lies over it) and on one baseline with the others (its capitals in the
// frame's middle). The dialogs' panel picture is solid.
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "platform/d3dx8/ImageFile.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    bool capital;        // the label begins with a capital letter
};

const sButton BUTTONS[] = {
    {"Game/Game.xml", "BuyStepsButton", false},     {"Game/BuyStepsPanel.xml", "YesButton", true},
    {"Game/BuyStepsPanel.xml", "BackButton", true}, {"MainMenu/Achivements.xml", "BackButton", true},
    {"MainMenu/Credits.xml", "BackButton", true},   {"Shop/Scroll.xml", "BackButton", true},
    {"Shop/Shop.xml", "MenuButton", true},          {"Shop/Shop.xml", "ButtonPhoto", true},
    {"Shop/Shop.xml", "HousePanel/NoButton", true}, {"Shop/HeartsButton.xml", nullptr, true},
};

/// The engine on the layouts of the picture-only buttons and the art they name.
class SampleButtons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const sButton& button : BUTTONS)
            harness.data(button.layout, readSampleButtonsFile(data / button.layout));
        TestSupport::copySampleData(harness, {"UI/Art", "Game/Art", "Sounds"});
        harness.start();
    }
    void TearDown() override { harness.stepFrames(1); }

    /// The button's node, or null (with a failure) when the layout lacks it.
    static Engine::iXML* buttonNode(const sButton& _button)
    {
        Engine::iXML* node = Engine::cResourceManager::getInstance()->getXML(_button.layout);
        EXPECT_NE(node, nullptr);
        std::istringstream path(_button.element ? _button.element : "");
        for (std::string child; node && std::getline(path, child, '/');)
            if (!node->get(child, node))
            {
                ADD_FAILURE() << child;
                return nullptr;
            }
        return node;
    }

    /// The button's picture, decoded.
    Platform::sImageFile picture(Engine::iXML* _node) const
    {
        const Engine::WString& value = (*_node)[L"Picture"];
        const std::string bytes = readSampleButtonsFile(data / std::string(value.begin(), value.end()));
        EXPECT_FALSE(bytes.empty()) << std::string(value.begin(), value.end());
        return bytes.empty() ? Platform::sImageFile{} : Platform::readImageFile(bytes.data(), bytes.size());
    }

    const std::filesystem::path data = SUNSTONES_DATA_DIR;
    TestSupport::cEngineHarness harness;
};

bool isLabelInk(const Platform::sImageFile& _image, int _x, int _y)
{
    const std::uint8_t* p = &_image.pixels[(std::size_t(_y) * _image.width + std::size_t(_x)) * 4];
    return p[0] >= 150 && p[1] >= 150 && p[2] >= 150;
}

TEST_F(SampleButtons, EveryPictureOnlyButtonShowsItsLabelInEveryState)
{
    for (const sButton& button : BUTTONS)
    {
        SCOPED_TRACE(std::string(button.layout) + " " + (button.element ? button.element : "(root)"));
        Engine::iXML* node = buttonNode(button);
        ASSERT_NE(node, nullptr);
        Engine::cAnimButton loaded(nullptr);
        loaded.loadXML(node);
        ASSERT_EQ(loaded.frames_count, 4u);
        ASSERT_EQ(loaded.anim_rows, 4u);

        const Platform::sImageFile image = picture(node);
        ASSERT_GT(image.width, 0u);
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
                    ink += isLabelInk(image, x, y) ? 1 : 0;
            EXPECT_GT(ink, width * frameHeight / 50) << "frame " << frame;
        }
    }
}

// A label in the picture and a text line of the layout over the button read as one word drawn twice.
TEST_F(SampleButtons, NoTextOfTheLayoutLiesOverAPictureLabel)
{
    for (const sButton& button : BUTTONS)
    {
        SCOPED_TRACE(std::string(button.layout) + " " + (button.element ? button.element : "(root)"));
        Engine::iXML* node = buttonNode(button);
        ASSERT_NE(node, nullptr);
        Engine::cAnimButton loaded(nullptr);
        loaded.loadXML(node);
        const Engine::Vector2 centre = loaded.getPosition();
        const Engine::Vector2 half = loaded.getSize() * 0.5f;
        // Every element of the layout that draws a line of text (it names a font), but for the button's own.
        std::vector<Engine::iXML*> open{Engine::cResourceManager::getInstance()->getXML(button.layout)};
        while (!open.empty())
        {
            Engine::iXML* element = open.back();
            open.pop_back();
            if (element == node)
                continue;
            for (Engine::UInt i = 0; i < element->getChildCount(); ++i)
                if (Engine::iXML* child = nullptr; element->get(i, child))
                    open.push_back(child);
            if ((*element)[L"Font"].empty())
                continue;
            float x = 0.0f, y = 0.0f;
            if (std::swscanf((*element)[L"position"].c_str(), L"%f,%f", &x, &y) != 2)
                continue;
            const Engine::WString& text = (*element)[L"String"];
            EXPECT_FALSE(std::fabs(x - centre.x) < half.x && std::fabs(y - centre.y) < half.y)
                << "the text \"" << std::string(text.begin(), text.end()) << "\" at " << x << "," << y
                << " lies over the button's own label";
        }
    }
}

// Labels of one button row share a baseline: a label's capitals stand in the middle of its frame, whether
// the rest of the word reaches below the line ("Buy", "Play") or not ("Back").
TEST_F(SampleButtons, ALabelsCapitalsStandInTheMiddleOfItsFrame)
{
    for (const sButton& button : BUTTONS)
    {
        if (!button.capital)
            continue;
        SCOPED_TRACE(std::string(button.layout) + " " + (button.element ? button.element : "(root)"));
        Engine::iXML* node = buttonNode(button);
        ASSERT_NE(node, nullptr);
        const Platform::sImageFile image = picture(node);
        ASSERT_GT(image.width, 0u);
        const int width = int(image.width);
        const int frameHeight = int(image.height) / 4;
        for (int frame : {0, 1, 3}) // the pressed frame draws its label lower on purpose
        {
            // The first letter: the columns from the first one with ink to the next one without.
            const int top = frame * frameHeight + 4, bottom = (frame + 1) * frameHeight - 4;
            const auto columnHasInk = [&](int _x)
            {
                for (int y = top; y < bottom; ++y)
                    if (isLabelInk(image, _x, y))
                        return true;
                return false;
            };
            int first = width / 8;
            while (first < width && !columnHasInk(first))
                ++first;
            ASSERT_LT(first, width) << "frame " << frame;
            int inkTop = bottom, inkBottom = top;
            for (int x = first; x < width && columnHasInk(x); ++x)
                for (int y = top; y < bottom; ++y)
                    if (isLabelInk(image, x, y))
                    {
                        inkTop = std::min(inkTop, y);
                        inkBottom = std::max(inkBottom, y + 1);
                    }
            const float middle = float(frame * frameHeight) + float(frameHeight) / 2.0f;
            EXPECT_NEAR(float(inkTop + inkBottom) / 2.0f, middle, 1.5f) << "frame " << frame;
        }
    }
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
