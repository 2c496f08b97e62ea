// The game's own data folder: the configuration files the engine reads at start-up load and hold the
// values the game is meant to start with.
#include "engine/base/Math.h"
#include "engine/files/Constants.h"
#include "engine/files/Settings.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;

namespace
{
const std::filesystem::path gameData = std::filesystem::path(SUNSTONES_DATA_DIR);

TEST(SampleData, HoldsTheStartUpConfiguration)
{
    // Declared first and so destroyed last, after the constants and strings objects that are
    // created on top of the started folder.
    TestSupport::cDataFolder folder;
    folder.startOn(gameData);
    EXPECT_TRUE(std::filesystem::exists(folder.homeFolder() / "Sunstones")); // the per-user folder's name

    cConstants constants("sys/constants.xml");
    WString title;
    EXPECT_TRUE(constants.getPropertyT("game", "window_title", title));
    EXPECT_EQ(title, L"Sunstones");
    DXColor back;
    EXPECT_TRUE(constants.getPropertyT("graphics", "back_color", back));
    // Packed as alpha, red, green, blue: opaque, with red 1E, green 2A and blue 48.
    EXPECT_EQ(back.toARGB(), 0xFF1E2A48u);
    Float minFps = 0, maxFps = 0;
    EXPECT_TRUE(constants.getPropertyT("Time", "MinFps", minFps));
    EXPECT_TRUE(constants.getPropertyT("Time", "MaxFps", maxFps));
    EXPECT_EQ(minFps, 10.0f);
    EXPECT_EQ(maxFps, 60.0f);
    for (const char* name : {"ShowSysCursor", "only_windowed", "vsync", "show_texture_memory", "show_triangles",
                             "show_fps", "show_cursor_pos"})
    {
        Bool flag = false;
        // Starts at -1, outside the accepted 0 and 1, so a read that leaves the number untouched
        // fails the range check. Each switch is read both as a number and as a Bool, so its text
        // has to convert to either type.
        Int number = -1;
        EXPECT_TRUE(constants.getPropertyT("graphics", name, number)) << name;
        EXPECT_TRUE(number == 0 || number == 1) << name;
        EXPECT_TRUE(constants.getPropertyT("graphics", name, flag)) << name;
    }

    {
        // The inner block destroys the settings object before the string manager is created.
        cSettings settings("sys/settings.xml");
        Int width = 0, height = 0;
        UInt sprites = 0;
        // Starts as the opposite of the expected value, as the zeros above do, so a property that
        // is reported found but never stored still fails the checks below.
        Bool fullscreen = true;
        EXPECT_TRUE(settings.getPropertyT("graphics", "width", width));
        EXPECT_TRUE(settings.getPropertyT("graphics", "height", height));
        EXPECT_TRUE(settings.getPropertyT("graphics", "reserve_sprite_count", sprites));
        EXPECT_TRUE(settings.getPropertyT("graphics", "fullscreen", fullscreen));
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 768);
        EXPECT_GT(sprites, 0u);
        EXPECT_FALSE(fullscreen);
    }

    cStringManager strings;
    EXPECT_EQ(strings.getString(L"Play"), L"Play");
    // The document comes through the shared resource manager, so this has to run while the folder
    // is started.
    EXPECT_NE(cResourceManager::getInstance()->getXML("SocialNetwork.xml"), nullptr);
}
} // namespace
