// The game saves the player after every frame that changed it, when the quit question is answered yes, when
// the application pauses, at shut-down and when the display is lost, on the whole headless engine.
#include "src/Common/Player.h"

#include "engine/files/Profile.h"
#include "platform/win/headless/Headless.h"
#include "src/main/Application.h"
#include "src/main/Callbacks.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using TestSupport::cEngineHarness;

namespace
{
std::filesystem::path s_profileFile; // where the open profile's property file lies
std::string s_atShutDown;            // its text right after the shut-down callback

std::string readFile(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// True when the UTF-16LE text holds the ASCII text _ascii.
bool holds(const std::string& _utf16, const std::string& _ascii)
{
    std::string wide;
    for (char c : _ascii)
        wide += std::string{c, '\0'};
    return _utf16.find(wide) != std::string::npos;
}

Engine::Bool releaseAndRead(void* _data)
{
    const Engine::Bool result = releaseAll(_data);
    s_atShutDown = readFile(s_profileFile);
    return result;
}

class PlayerSaves : public testing::Test
{
protected:
    PlayerSaves()
    {
        cEngineHarness::sOptions options = TestSupport::gameOptions();
        options.release_callback = &releaseAndRead;
        harness = std::make_unique<cEngineHarness>(options);
        TestSupport::writeGameData(*harness);
        harness->data("sys/constants.xml", R"(<constants>
            <game window_title="Sunstones" app_directory="Sunstones" profiles="profiles"/></constants>)");
        harness->start();
        s_profileFile = harness->userHome() / "Sunstones" / "profiles" / "00000001.xml";
        s_atShutDown.clear();
        new cPlayer(L"Ann");
        cPlayer::getInstance()->setStars(77);
    }
    bool savedStars() const { return holds(readFile(s_profileFile), "Name=\"pi_Stars\" Val=\"77\""); }

    std::unique_ptr<cEngineHarness> harness;
};

TEST_F(PlayerSaves, WhenTheQuitQuestionIsAnsweredYes)
{
    EXPECT_FALSE(savedStars());
    cApplication::onExitOk(nullptr);
    EXPECT_TRUE(savedStars());
}

TEST_F(PlayerSaves, WhenTheApplicationPauses)
{
    cApplication::onAppPaused();
    EXPECT_TRUE(savedStars());
    EXPECT_NE(cPlayer::getInstance(), nullptr);
}

// What a frame changed is on disk before that frame is drawn; a frame that changed nothing, or set a value
// to what it was, writes nothing.
TEST_F(PlayerSaves, AfterTheFrameThatChangedIt)
{
    EXPECT_FALSE(savedStars());
    harness->stepFrames(1);
    EXPECT_TRUE(savedStars());

    std::filesystem::remove(s_profileFile);
    cPlayer::getInstance()->setStars(77);
    harness->stepFrames(2);
    EXPECT_FALSE(std::filesystem::exists(s_profileFile));
    cPlayer::getInstance()->setStars(78);
    cPlayer::getInstance()->setHouseBuilded(3, true);
    harness->stepFrames(1);
    const std::string text = readFile(s_profileFile);
    EXPECT_TRUE(holds(text, "Name=\"pi_Stars\" Val=\"78\""));
    EXPECT_TRUE(holds(text, "Name=\"gp_HouseBuilded_3\" Val=\"1\""));
}

// A deleted profile is not written again by the frames that follow: its file stays gone.
TEST_F(PlayerSaves, NotOnceItsProfileIsDeleted)
{
    harness->stepFrames(1);
    Engine::cProfile::getInstance()->deleteProfile(L"Ann");
    ASSERT_FALSE(std::filesystem::exists(s_profileFile));
    cPlayer::getInstance()->setStars(78);
    harness->stepFrames(2);
    EXPECT_FALSE(std::filesystem::exists(s_profileFile));
}

TEST_F(PlayerSaves, AtShutDownWhereThePlayerGoes)
{
    harness.reset();
    EXPECT_TRUE(holds(s_atShutDown, "Name=\"pi_Stars\" Val=\"77\""));
    EXPECT_EQ(cPlayer::getInstance(), nullptr);
}

TEST_F(PlayerSaves, WhenTheDisplayIsLost)
{
    // The child of the death test shares the harness's folders: what it saves is seen here.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            Platform::Headless::loseDisplay();
            harness->engine().step();
        },
        testing::ExitedWithCode(1), "");
    EXPECT_TRUE(savedStars());
}

TEST_F(PlayerSaves, NothingWithoutAPlayer)
{
    delete cPlayer::getInstance();
    std::filesystem::remove(s_profileFile);
    cApplication::onAppPaused();
    cApplication::onExitOk(nullptr);
    EXPECT_FALSE(std::filesystem::exists(s_profileFile));
}
} // namespace
