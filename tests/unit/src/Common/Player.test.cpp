/*
 * Checks the player's profile: how its keys are named and initialised, how values survive saving
 * and reloading, and which profile is opened for a given name. The player's accessors work on
 * global property tables, one for each value type, which the tests also read and change directly.
 * The fixture keeps a temporary data folder, the constants and at most one player. They are
 * started in that order and taken down in reverse, because deleting the player writes its profile
 * and needs the other two. Closing and reopening a player is thus how the tests go through the
 * file.
 */
#include "src/Common/Player.h"

#include "engine/base/Text.h"
#include "engine/files/Constants.h"
#include "engine/files/Profile.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>

using namespace Engine;

namespace
{
static_assert(!std::is_copy_constructible_v<cPlayer>);

/// The profile folder's files are UTF-16LE; the tests write and read ASCII only.
std::string utf16File(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string text;
    // Starts after the two bytes of the byte order mark and takes pairs, low byte first: 3C 00
    // becomes "<". A pair with a high byte other than zero becomes "?", and an absent or empty
    // file gives an empty string.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += bytes[i + 1] == 0 ? bytes[i] : '?';
    return text;
}

class Player : public ::testing::Test
{
protected:
    void SetUp() override { start("<c><game app_directory='user' profiles='profiles' DefaultPlayerName='Ann'/></c>"); }
    void TearDown() override
    {
        // The player goes first, since its deletion still writes to the folder that stop closes.
        m_player.reset();
        stop();
    }
    void start(const std::string& _constants)
    {
        m_folder.data("sys/constants.xml", _constants);
        m_folder.start();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
    }
    void stop()
    {
        // The constants are dropped before the folder stops, the reverse of the order in start.
        m_constants.reset();
        m_folder.stop();
    }
    cPlayer& open(const WString& _name)
    {
        // The old player must be gone before the new one is built. Assigning alone would construct
        // the second while the first still lives, and that throws.
        m_player.reset();
        m_player = std::make_unique<cPlayer>(_name);
        return *m_player;
    }
    void close() { m_player.reset(); }
    std::filesystem::path profiles() const { return m_folder.userFolder() / "profiles"; }
    /// Restarts the managers so that files written behind the file manager's back are indexed.
    void reindex()
    {
        stop();
        m_folder.start();
        // The constants file is still in the folder, so it is read again and not rewritten.
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
    }

    // Declared first and so destroyed last, after the constants and the player.
    TestSupport::cDataFolder m_folder;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cPlayer> m_player;
};

TEST_F(Player, KeysComposeTheirIndices)
{
    EXPECT_EQ(cPlayer::composeKey("gp_HouseBuilded", 49), "gp_HouseBuilded_49");
    EXPECT_EQ(cPlayer::composeKey("iu_ItemAvailable", 5, 2), "iu_ItemAvailable_5_2");
    EXPECT_EQ(cPlayer::composeKey("tut_TutorialShowed", 0), "tut_TutorialShowed_0");

    cPlayer& player = open(L"Ann");
    player.setHouseBuilded(49, true);
    player.setItemUpgrade(5, 2, 7);
    player.setLastRandomStage(-3);
    player.setHeartsProgressValue(0.5f);
    // The setters' values are looked up in the global tables under the composed names, which also
    // shows the table each type goes to.
    EXPECT_TRUE(profileBoolProps.at("gp_HouseBuilded_49"));
    EXPECT_EQ(profileUIntProps.at("iu_ItemUpgrade_5_2"), 7u);
    EXPECT_EQ(profileIntProps.at("gp_LastRandomStage"), -3);
    EXPECT_EQ(profileFloatProps.at("gp_HeartsProgressValue"), 0.5f);

    // Outside the initialised ranges a key is absent until read, and reading adds it with zero.
    EXPECT_EQ(profileBoolProps.count("gp_ActComplete_4"), 0u);
    EXPECT_FALSE(player.getActComplete(4));
    EXPECT_EQ(profileBoolProps.count("gp_ActComplete_4"), 1u);
    EXPECT_EQ(profileULongProps.count("pi_LastCoins"), 0u);
    EXPECT_EQ(player.getLastCoins(), 0u);
    EXPECT_EQ(profileULongProps.count("pi_LastCoins"), 1u);
}

// Each row's key sits in the table of its type, set or left alone by initialisation as the row says.
TEST_F(Player, ANewProfileHoldsTheInitialValueOfEveryKey)
{
    open(L"Ann");
    for (const cPlayer::sKey& row : cPlayer::keys())
    {
        SCOPED_TRACE(row.key);
        std::vector<std::string> keys;
        if (row.index == cPlayer::eIndex::Plain)
            keys.push_back(cPlayer::composeKey(row.key));
        else if (row.index == cPlayer::eIndex::ColourLevel)
        {
            // Keys with two indices cover 6 colours by 3 levels, 18 keys for a row.
            for (UInt colour = 0; colour < 6; ++colour)
                for (UInt level = 0; level < 3; ++level)
                    keys.push_back(cPlayer::composeKey(row.key, colour, level));
        }
        else
            for (UInt index = 0; index < cPlayer::indexCount(row.index); ++index)
                keys.push_back(cPlayer::composeKey(row.key, index));
        for (const std::string& key : keys)
        {
            // A key counts as present whichever of the five tables holds it; only rows marked
            // Absent may be missing from them all.
            const bool present = profileULongProps.count(key) + profileUIntProps.count(key) +
                                     profileIntProps.count(key) + profileBoolProps.count(key) +
                                     profileFloatProps.count(key) >
                                 0;
            EXPECT_EQ(present, row.initial != cPlayer::eInitial::Absent) << key;
        }
    }
    EXPECT_EQ(profileBoolProps.at("iu_ItemAvailable_1_0"), true);
    EXPECT_EQ(profileBoolProps.at("iu_ItemAvailable_3_0"), false);
    EXPECT_EQ(profileBoolProps.at("iu_ItemUpgraded_4_0"), true);
    EXPECT_EQ(profileBoolProps.at("iu_ItemUpgraded_4_1"), false);
}

// The whole property file of a new profile, one property a line.
TEST_F(Player, ANewProfileWritesTheGoldenFile)
{
    open(L"Ann");
    cPlayer::save();
    std::string text = utf16File(profiles() / "00000001.xml");
    // Each break goes between ">" and "<". Resuming at + 2 lands on the "<" just moved, so the
    // same pair is not found again.
    for (std::size_t at = text.find("><"); at != std::string::npos; at = text.find("><", at + 2))
        text.insert(at + 1, "\n");
    std::ifstream golden(SUNSTONES_SOURCE_DIR "/tests/unit/src/Common/NewPlayerProfile.xml");
    const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
    // The golden file ends with a line break that the profile text lacks.
    EXPECT_EQ(text + "\n", expected);
}

TEST_F(Player, ReloadingPutsTheSavedValuesOverTheInitialOnes)
{
    cPlayer& player = open(L"Ann");
    player.setStars(42);
    player.setItemAvailable(3, 0, true);
    player.setLevelsComplete(9);
    profileIntProps["mystery_Key"] = 5;           // a key no accessor knows
    profileBoolProps.erase("iu_ItemAvailable_1_0"); // missing from the file: keeps its initial value
    close();                                      // deleting the player writes the profile

    // Initial values are set first and the file is laid over them, so the erased key comes back as
    // true while the saved ones win.
    cPlayer& again = open(L"Ann");
    EXPECT_TRUE(again.isLoaded());
    EXPECT_EQ(again.getStars(), 42u);
    EXPECT_TRUE(again.getItemAvailable(3, 0));
    EXPECT_TRUE(again.getItemAvailable(1, 0));
    EXPECT_EQ(again.getLevelsComplete(), 9u);
    EXPECT_EQ(profileIntProps.at("mystery_Key"), 5);
    cPlayer::save();
    // The unknown key must survive being loaded and saved again, not just stay in memory.
    EXPECT_NE(utf16File(profiles() / "00000001.xml").find("Name=\"mystery_Key\" Val=\"5\" Type=\"Int\""),
              std::string::npos);
}

TEST_F(Player, ResetSetsOnlyTheProgressKeys)
{
    cPlayer& player = open(L"Ann");
    player.setStars(5);
    player.setCurrentAct(2);
    player.setItemAvailable(1, 0, false);
    player.setTutorialShowed(42, true);
    player.setScores(100);
    player.setCoins(7);
    player.setAchieveTaked(3, true);
    player.setNibiruClickCount(4);
    player.reset();
    EXPECT_EQ(player.getStars(), 0u);
    EXPECT_EQ(player.getCurrentAct(), 0u);
    // Reset returns a key to its initial value, which for this item is true, not simply to zero or
    // false.
    EXPECT_TRUE(player.getItemAvailable(1, 0));
    EXPECT_FALSE(player.getTutorialShowed(42));
    // From here on the values lie outside the level progress and have to keep what was set.
    EXPECT_EQ(player.getScores(), 100u);
    EXPECT_EQ(player.getCoins(), 7u);
    EXPECT_TRUE(player.getAchieveTaked(3));
    EXPECT_EQ(player.getNibiruClickCount(), 4u);
}

TEST_F(Player, AnEmptyNameTakesTheCurrentUserOrTheDefaultName)
{
    open(L"");
    // No profile exists yet, so the default name from the constants is used.
    EXPECT_EQ(cProfile::getInstance()->m_name, L"Ann");
    close();
    open(L"Bob");
    close();
    open(L"");
    // Bob was opened last and is the current user, which takes precedence over the default name.
    EXPECT_EQ(cProfile::getInstance()->m_name, L"Bob");
    close();

    // Without a constant, and without a list, the profile is "Default".
    std::filesystem::remove_all(profiles());
    stop();
    start("<c><game app_directory='user' profiles='profiles'/></c>");
    open(L"");
    EXPECT_EQ(cProfile::getInstance()->m_name, L"Default");
}

TEST_F(Player, AnEmptyNameTakesOverAnOpenStore)
{
    auto store = std::make_unique<cProfile>(L"Cleo");
    profileUIntProps["kept"] = 3;
    // Ownership is given up here; otherwise the smart pointer would delete the store a second
    // time.
    store.release(); // the player deletes it, writing Cleo's profile
    open(L"");
    EXPECT_EQ(cProfile::getInstance()->m_name, L"Cleo");
    // The value was only in memory before, so finding it shows that the profile was written and
    // loaded again.
    EXPECT_EQ(profileUIntProps.at("kept"), 3u);
}

TEST_F(Player, OnlyOnePlayerLives)
{
    open(L"Ann");
    try
    {
        cPlayer second(L"Bob");
        FAIL() << "a second player was made";
    }
    catch (const char* e)
    {
        EXPECT_STREQ(e, "Object already exist.");
    }
    // The failed construction must leave both the player and the profile store of Ann in place.
    EXPECT_EQ(cPlayer::getInstance(), m_player.get());
    EXPECT_EQ(cProfile::getInstance()->m_name, L"Ann");
}

TEST_F(Player, ADamagedProfileIsReportedAndTheOthersLoad)
{
    open(L"Ann").setStars(3);
    close();
    open(L"Bob").setStars(4);
    close();
    // Ann was opened first in an empty folder, so her profile has the first number.
    const std::filesystem::path annFile = profiles() / "00000001.xml";
    {
        std::ofstream damaged(annFile, std::ios::binary | std::ios::trunc);
        const char bytes[] = "\xFF\xFE<\0P\0r\0"; // cut off inside the first tag
        // The text contains zero bytes, so its length is given explicitly; the minus one leaves
        // out the literal's own terminator, and 8 bytes are written.
        damaged.write(bytes, sizeof bytes - 1);
    }
    // The damaged file was closed at the end of the block, so its new content is on disk before
    // the managers restart.
    reindex();

    // The damaged profile still opens without an exception and only reports that it was not
    // loaded.
    EXPECT_FALSE(open(L"Ann").isLoaded());
    close();

    cPlayer& bob = open(L"Bob");
    EXPECT_TRUE(bob.isLoaded());
    EXPECT_EQ(bob.getStars(), 4u);
}

TEST_F(Player, TheInitialisationDoesNothingWithoutAPlayer)
{
    open(L"Ann");
    close();
    // The callback stays registered after the player is gone, so the bare store below still calls
    // it, and without a player it must add no keys.
    EXPECT_EQ(profileInitCallback, &cPlayer::profileInitFunc);
    cProfile store(L"Dan");
    EXPECT_TRUE(profileBoolProps.empty());
    EXPECT_TRUE(profileULongProps.empty());
}
} // namespace
