// The sample layouts leave room for what they place: a dialog's title stands inside its frame, the profile
// screen covers the menu's title, the credits' Back button stands clear of the art's row of balls, the
// more-games roll shows one page at a time, the finish panel names its score and its stars and keeps its
// Play button off the board, and the shop's photo shows a picture.
#include "engine/files/Resource.h"
#include "engine/files/XML.h"
#include "engine/graphics/RenderRecords.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"
#include "platform/d3dx8/ImageFile.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::filesystem::path DATA = SUNSTONES_DATA_DIR;
constexpr float DESIGN_WIDTH = 1024.0f;

std::string readSampleLayoutsFile(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

struct sBox
{
    float left, top, right, bottom;
};

/// A text line that hands out the quads it would draw.
class cProbeLine : public Engine::cTextLine
{
public:
    sBox ink()
    {
        std::vector<Engine::sSprite> sprites;
        makeSprites(sprites, 0, 1.0f);
        sBox box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Engine::sSprite& sprite : sprites)
            for (const Engine::sCorner& corner : sprite.corners)
            {
                box.left = std::min(box.left, corner.position.x);
                box.right = std::max(box.right, corner.position.x);
                box.top = std::min(box.top, corner.position.y);
                box.bottom = std::max(box.bottom, corner.position.y);
            }
        return box;
    }
};

class SampleLayouts : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* layout : {"MainMenu/Options.xml", "Game/Options.xml", "UI/SelectUser.xml",
                                   "MainMenu/MainMenu.xml", "MainMenu/Credits.xml", "MainMenu/MoreGames.xml",
                                   "Game/Game.xml", "Shop/Shop.xml", "Comics/Comics.xml", "Game/Board/Board.xml",
                                   "Shop/HeartsButton.xml"})
            harness.data(layout, readSampleLayoutsFile(DATA / layout));
        TestSupport::copySampleData(harness, {"fonts", "Shop/Art"});
        harness.start();
    }
    /// The node at a path of child names below a layout's root ("" for the root).
    static Engine::iXML* node(const char* _layout, const std::string& _path)
    {
        return TestSupport::layoutNode(_layout, _path);
    }
    static Engine::Vector2 vector(Engine::iXML* _node, const wchar_t* _key)
    {
        const Engine::WString& value = (*_node)[_key];
        Engine::Vector2 result{};
        std::swscanf(value.c_str(), L"%f,%f", &result.x, &result.y);
        return result;
    }
    static sBox frame(const char* _layout, const std::string& _path)
    {
        Engine::iXML* n = node(_layout, _path);
        if (!n)
            return {};
        const Engine::Vector2 position = vector(n, L"position"), size = vector(n, L"size");
        return {position.x - size.x / 2, position.y - size.y / 2, position.x + size.x / 2, position.y + size.y / 2};
    }
    static sBox ink(const char* _layout, const std::string& _path)
    {
        Engine::iXML* n = node(_layout, _path);
        if (!n)
            return {};
        cProbeLine line;
        line.loadXML(n);
        return line.ink();
    }

    TestSupport::cEngineHarness harness;
};

TEST_F(SampleLayouts, DialogTitlesStandInsideTheirFramesClearOfTheEdges)
{
    const struct
    {
        const char* layout;
        const char* title;
        const char* frame;
        float margin; // clear of the frame's rim
    } titles[] = {
        {"MainMenu/Options.xml", "BackText/Title", "", 24.0f},
        {"Game/Options.xml", "BackText/Title", "", 24.0f},
        {"UI/SelectUser.xml", "EnterNameText", "BigLogo", 8.0f},
    };
    for (const auto& title : titles)
    {
        SCOPED_TRACE(std::string(title.layout) + " " + title.title);
        const sBox text = ink(title.layout, title.title);
        const sBox box = frame(title.layout, title.frame);
        ASSERT_LT(text.left, text.right) << "the title draws nothing";
        EXPECT_GE(text.left, box.left + title.margin);
        EXPECT_LE(text.right, box.right - title.margin);
        EXPECT_GE(text.top, box.top + title.margin);
        EXPECT_LE(text.bottom, box.bottom - title.margin);
    }
}

TEST_F(SampleLayouts, TheProfileScreenCoversTheMenuTitle)
{
    const sBox title = ink("MainMenu/MainMenu.xml", "BackText/Title");
    const sBox screen = frame("UI/SelectUser.xml", "Background");
    ASSERT_LT(title.left, title.right);
    EXPECT_LE(screen.top, title.top);
    EXPECT_LE(screen.left, title.left);
    EXPECT_GE(screen.right, title.right);
}

TEST_F(SampleLayouts, TheCreditsBackButtonStandsClearOfTheArtsBalls)
{
    const sBox art = frame("MainMenu/Credits.xml", "Background/Art");
    const sBox button = frame("MainMenu/Credits.xml", "BackButton");
    const std::string bytes = readSampleLayoutsFile(DATA / "MainMenu/Art/credits.png");
    ASSERT_FALSE(bytes.empty());
    const Platform::sImageFile image = Platform::readImageFile(bytes.data(), bytes.size());
    const float sx = float(image.width) / (art.right - art.left), sy = float(image.height) / (art.bottom - art.top);
    // The balls are the art's only bright colours: its sky stays dark.
    int bright = 0;
    for (int y = int((button.top - art.top) * sy); y < int((button.bottom - art.top) * sy); ++y)
        for (int x = int((button.left - art.left) * sx); x < int((button.right - art.left) * sx); ++x)
        {
            const std::uint8_t* p = &image.pixels[(std::size_t(y) * image.width + std::size_t(x)) * 4];
            bright += std::max({p[0], p[1], p[2]}) > 140 ? 1 : 0;
        }
    EXPECT_EQ(bright, 0) << "pixels of the balls lie under the Back button";
}

// The shop's Photo opens a picture of the valley, not a blank sheet: a sky above, sand below.
TEST_F(SampleLayouts, TheShopsPhotoShowsAPicture)
{
    Engine::iXML* layout = node("Shop/Shop.xml", "ButtonPhotoPicture");
    ASSERT_NE(layout, nullptr);
    Engine::cAnimButton photo;
    photo.loadXML(layout);
    photo.show();
    harness.stepFrames(1);
    EXPECT_TRUE(photo.isInDrawList());
    ASSERT_NE(photo.getFirstPicture(), nullptr);
    const Engine::WString& picture = (*layout)[L"Picture"];
    const std::string name(picture.begin(), picture.end());
    const std::string bytes = readSampleLayoutsFile(DATA / name);
    ASSERT_FALSE(bytes.empty()) << name;
    const Platform::sImageFile image = Platform::readImageFile(bytes.data(), bytes.size());
    const std::size_t count = std::size_t(image.width) * image.height;
    ASSERT_GT(count, 0u);
    float mean[3] = {0, 0, 0};
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            mean[c] += float(image.pixels[i * 4 + std::size_t(c)]) / float(count);
    std::size_t sky = 0, unlikeTheMean = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint8_t* p = &image.pixels[i * 4]; // blue, green, red
        sky += p[0] > p[2] + 20 ? 1 : 0;
        float distance = 0;
        for (int c = 0; c < 3; ++c)
            distance += std::fabs(float(p[c]) - mean[c]);
        unlikeTheMean += distance > 90.0f ? 1 : 0;
    }
    EXPECT_GT(float(sky) / float(count), 0.15f) << name << " shows no sky";
    EXPECT_GT(float(unlikeTheMean) / float(count), 0.25f) << name << " is much of one colour";
}

// A comic's single-line texts (its titles) move and grow with the scene's camera: at every camera key they stay
// inside the window, clear of its edges.
TEST_F(SampleLayouts, AComicsTitlesStayInTheWindowWhereverTheCameraGoes)
{
    constexpr float DESIGN_HEIGHT = 768.0f, MARGIN = 8.0f;
    Engine::iXML* comics = node("Comics/Comics.xml", "");
    ASSERT_NE(comics, nullptr);
    int checked = 0;
    Engine::iXML* comic = nullptr;
    std::string comicName;
    for (Engine::UInt c = 0; comics->get(c, comic, &comicName); ++c)
    {
        if (comicName.rfind("Comics", 0) != 0)
            continue;
        Engine::iXML* scene = nullptr;
        std::string sceneName;
        for (Engine::UInt s = 0; comic->get(s, scene, &sceneName); ++s)
        {
            Engine::iXML *texts = nullptr, *cameras = nullptr;
            if (!scene->get("Texts", texts) || !texts || !scene->get("Cameras", cameras) || !cameras)
                continue;
            Engine::iXML* text = nullptr;
            for (Engine::UInt t = 0; texts->get(t, text); ++t)
            {
                cProbeLine line;
                line.loadXML(text);
                const sBox box = line.ink();
                const Engine::Vector2 base = vector(text, L"position");
                Engine::iXML* camera = nullptr;
                float scale = 1.0f; // a key without one keeps the key before's
                for (Engine::UInt k = 0; cameras->get(k, camera); ++k)
                {
                    SCOPED_TRACE(comicName + " " + sceneName + " camera " + std::to_string(k + 1));
                    const Engine::Vector2 at = vector(camera, L"pos");
                    if (const Engine::WString& scaleText = (*camera)[L"scale"]; !scaleText.empty())
                        scale = std::stof(scaleText);
                    const Engine::Vector2 shown{at.x + (base.x - at.x) * scale, at.y + (base.y - at.y) * scale};
                    EXPECT_GE(shown.x + (box.left - base.x) * scale, MARGIN);
                    EXPECT_LE(shown.x + (box.right - base.x) * scale, DESIGN_WIDTH - MARGIN);
                    EXPECT_GE(shown.y + (box.top - base.y) * scale, MARGIN);
                    EXPECT_LE(shown.y + (box.bottom - base.y) * scale, DESIGN_HEIGHT - MARGIN);
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 0) << "no comic scene has a title and a camera";
}

TEST_F(SampleLayouts, TheMoreGamesRollShowsOnePageAtATime)
{
    // The roll steps by its own width; a page beside the current one starts past the screen's edge.
    const sBox roll = frame("MainMenu/MoreGames.xml", "DragableRoll");
    const sBox page = frame("MainMenu/MoreGames.xml", "Screenshots/Page1");
    const float centre = (roll.left + roll.right) / 2.0f, pitch = roll.right - roll.left;
    const float half = (page.right - page.left) / 2.0f;
    EXPECT_GE(centre + pitch - half, DESIGN_WIDTH) << "the next page shows at the right";
    EXPECT_LE(centre - pitch + half, 0.0f) << "the previous page shows at the left";
}
} // namespace

// The finish panel's two counts each have a label on their own row, inside the panel and left of the counts'
// column (the sunk field behind both counts begins it), so that the player can tell the score from the stars;
// the last row stands in the panel's lower third, which would otherwise stand empty.
TEST_F(SampleLayouts, TheFinishPanelLabelsItsScoreAndItsStars)
{
    const char* game = "Game/Game.xml";
    const sBox panel = frame(game, "FinishLevelPanel");
    const sBox field = frame(game, "FinishLevelPanel/ScoresBack");
    const float column = field.left;
    EXPECT_GT(vector(node(game, "FinishLevelPanel/StarsText"), L"position").y, panel.bottom - (panel.bottom - panel.top) / 3.0f);
    const struct
    {
        const char* label;
        const char* count;
    } rows[] = {{"BackText/ScoresLabel", "ScoresText"}, {"BackText/StarsLabel", "StarsText"}};
    std::vector<std::wstring> texts;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        Engine::iXML* label = node(game, std::string("FinishLevelPanel/") + row.label);
        Engine::iXML* count = node(game, std::string("FinishLevelPanel/") + row.count);
        ASSERT_TRUE(label && count);
        texts.push_back((*label)[L"String"]);
        const sBox text = ink(game, std::string("FinishLevelPanel/") + row.label);
        ASSERT_LT(text.left, text.right) << "the label draws nothing";
        const float y = vector(count, L"position").y;
        EXPECT_LT(text.top, y) << "the label stands on its count's row";
        EXPECT_GT(text.bottom, y);
        EXPECT_GE(text.left, panel.left + 24.0f);
        EXPECT_LE(text.right + 8.0f, column) << "the label runs into the counts' column";
        EXPECT_GT(vector(count, L"position").x, column) << "the count stands in the column";
        EXPECT_GT(y, field.top) << "the count stands in the field";
        EXPECT_LT(y, field.bottom);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0], texts[1]);
}

// Under the pointer a labelled button of the sample layouts changes its look, and its label stays on
// one line: glyphs that spread apart up and down read as a broken label ("Pl a y").
TEST(SampleLabels, HoveredLabelsKeepTheirGlyphsOnOneLine)
{
    TestSupport::cEngineHarness harness;
    std::vector<std::string> layouts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DATA))
        if (entry.is_regular_file() && entry.path().extension() == ".xml" &&
            entry.path().lexically_relative(DATA).begin()->string() != "sys")
        {
            layouts.push_back(entry.path().lexically_relative(DATA).generic_string());
            harness.data(layouts.back(), readSampleLayoutsFile(entry.path()));
        }
    TestSupport::copySampleData(harness, {"fonts"});
    harness.start();
    // A labelled button: a picture with a "Text" child in the text button's keys.
    std::vector<std::pair<std::string, Engine::iXML*>> buttons;
    auto walk = [&](auto& _self, const std::string& _where, Engine::iXML* _node) -> void
    {
        Engine::iXML* child = nullptr;
        std::string name;
        for (Engine::UInt i = 0; _node->get(i, child, &name); ++i)
        {
            Engine::iXML* text = nullptr;
            if (child->get("Text", text) && text && !(*child)[L"Picture"].empty() && !(*text)[L"Font"].empty() &&
                !(*text)[L"Speed"].empty())
                buttons.emplace_back(_where + "/" + name, child);
            _self(_self, _where + "/" + name, child);
        }
    };
    for (const std::string& layout : layouts)
        if (Engine::iXML* root = Engine::cResourceManager::getInstance()->getXML(layout))
            walk(walk, layout, root);
    ASSERT_GT(buttons.size(), 20u);
    for (const auto& [where, node] : buttons)
    {
        SCOPED_TRACE(where);
        Engine::cTextAnimButton button;
        button.loadXML(node);
        button.getText()->setText(L"Play 80");
        button.show();
        button.enable();
        // The pointer on it, as a player's hand brings it there: the hover pass hovers it every frame.
        harness.setCursor(int(button.getPosition().x), int(button.getPosition().y));
        harness.stepFrames(30);
        ASSERT_EQ(button.getState(), Engine::eButtonState::Hover);
        const std::vector<Engine::sSprite>& glyphs = button.getText()->getSprites();
        ASSERT_GT(glyphs.size(), 1u);
        for (const Engine::sSprite& glyph : glyphs)
            EXPECT_FLOAT_EQ(glyph.corners[1].position.y + glyph.corners[2].position.y,
                            glyphs[0].corners[1].position.y + glyphs[0].corners[2].position.y);
    }
}

// The level ends under a player's hand: a click meant for a stone of the board's last row, as the finish
// panel comes up, must not land on its Play button and leave the level before its result is seen.
TEST_F(SampleLayouts, TheFinishPanelsPlayButtonStandsClearOfTheBoardsCells)
{
    Engine::iXML* panel = node("Game/Game.xml", "FinishLevelPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE((*panel)[L"HeartsPosition"].empty()) << "the panel places the button itself";
    const Engine::Vector2 at = vector(panel, L"HeartsPosition");
    const Engine::Vector2 size = vector(node("Shop/HeartsButton.xml", ""), L"size");
    const sBox board = frame("Game/Board/Board.xml", "");
    const sBox play{at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2};
    ASSERT_LT(board.top, board.bottom);
    const bool apart = play.top >= board.bottom || play.bottom <= board.top || play.left >= board.right ||
                       play.right <= board.left;
    EXPECT_TRUE(apart) << "Play " << play.left << "," << play.top << " - " << play.right << "," << play.bottom
                       << " over the board " << board.left << "," << board.top << " - " << board.right << ","
                       << board.bottom;
    EXPECT_LE(play.bottom, 768.0f) << "on the screen";
}
