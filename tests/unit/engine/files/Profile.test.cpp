#include "engine/files/Profile.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;

namespace
{
const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

/// The text of a UTF-16LE file with its byte-order mark, as narrow text (the tests write ASCII and
/// a few characters below U+0100); empty when the file is missing, "!" when it is not UTF-16LE.
std::string utf16File(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    if (!file)
        return "";
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes.compare(0, 2, "\xFF\xFE") != 0)
        return "!";
    std::string text;
    for (std::size_t i = 2; i < bytes.size(); i += 2)
        text += bytes[i + 1] == 0 ? bytes[i] : '?';
    return text;
}

/// The defaults the game would install: one value in each table the player object uses.
void gameDefaults()
{
    profileUIntProps["pi_Coins"] = 100;
    profileBoolProps["sound"] = true;
}

class ProfileStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder.data("sys/constants.xml", "<c><game app_directory='user' profiles='profiles'/></c>");
        profileInitCallback = gameDefaults;
        start();
    }
    void TearDown() override
    {
        m_profile.reset();
        stop();
        profileInitCallback = nullptr;
    }
    void start()
    {
        m_folder.start();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
    }
    void stop()
    {
        m_constants.reset();
        m_folder.stop();
    }
    cProfile& open(const WString& _name)
    {
        m_profile.reset();
        m_profile = std::make_unique<cProfile>(_name);
        return *m_profile;
    }
    void close() { m_profile.reset(); }
    std::string file(const std::string& _name) const { return utf16File(m_folder.userFolder() / "profiles" / _name); }
    bool exists(const std::string& _name) const
    {
        return std::filesystem::exists(m_folder.userFolder() / "profiles" / _name);
    }
    /// Writes a file into the profiles folder as UTF-16LE with a byte-order mark.
    void writeProfileFile(const std::string& _name, const std::string& _text)
    {
        std::string bytes = "\xFF\xFE";
        for (char c : _text)
            bytes += std::string{c, '\0'};
        m_folder.user("profiles/" + _name, bytes);
        reindex();
    }
    /// Restarts the managers so that files written behind the file manager's back are indexed.
    void reindex()
    {
        stop();
        start();
    }

    TestSupport::cDataFolder m_folder;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cProfile> m_profile;
};

TEST_F(ProfileStore, FirstStartListsTheProfileAndTheFirstSaveWritesItsProperties)
{
    cProfile& anna = open(L"Anna");
    EXPECT_TRUE(anna.m_loaded);
    EXPECT_EQ(anna.m_nextID, 2u);
    EXPECT_EQ(anna.getProfileID(), "00000001");
    EXPECT_EQ(file("profiles.xml"), DECLARATION + "\n<Profiles NextID=\"2\" CurrentUser=\"Anna\" NowPlaying=\"1\" >\n"
                                                  "<Profile Name=\"Anna\" ID=\"1\" />\n</Profiles>");
    EXPECT_FALSE(exists("00000001.xml"));
    EXPECT_EQ(profileUIntProps["pi_Coins"], 100u); // the game's defaults

    profileFloatProps["speed"] = 1234567.0f;
    profileIntProps["a&b"] = -3;
    anna.save();
    EXPECT_EQ(file("00000001.xml"),
              DECLARATION + "<Props><prop Name=\"speed\" Val=\"1.23457e+06\" Type=\"Float\" />"
                            "<prop Name=\"a&amp;b\" Val=\"-3\" Type=\"Int\" />"
                            "<prop Name=\"pi_Coins\" Val=\"100\" Type=\"UInt\" />"
                            "<prop Name=\"sound\" Val=\"1\" Type=\"Bool\" /></Props>");

    close(); // the clean close: NowPlaying "0", the tables emptied
    EXPECT_NE(file("profiles.xml").find("NowPlaying=\"0\""), std::string::npos);
    EXPECT_TRUE(profileUIntProps.empty());
    EXPECT_TRUE(profileFloatProps.empty());
}

TEST_F(ProfileStore, EveryTypeComesBackFromItsFile)
{
    open(L"Anna");
    profileFloatProps["f"] = 1234567.0f;
    profileDoubleProps["d"] = 0.125;
    profileIntProps["i"] = -2147483647 - 1;
    profileUIntProps["u"] = 4294967295u;
    profileLongProps["l"] = -5;
    profileULongProps["ul"] = 4000000000ul;
    profileLongLongProps["ll"] = -9000000000000000000ll;
    profileDXColorProps["opaque"] = DXColor::fromARGB(0xFF102030);
    profileDXColorProps["clear"] = DXColor::fromARGB(0x00FF0000); // fully transparent red
    profileDXColorProps["nothing"] = DXColor::fromARGB(0x00000012);
    profileBoolProps["b"] = false;
    profileUInt16Props["u16"] = 65535;
    profileVector2Props["v"] = {1.5f, -2.25f};
    profileStringProps["s"] = "caf\xE9 <&>\"'";
    profileWStringProps["w"] = L"\u00E9t\u00E9 & \U0001F600";
    profileStringProps["game-unknown"] = "kept";
    close();

    open(L"Anna");
    EXPECT_EQ(profileFloatProps["f"], 1234570.0f); // six significant digits
    EXPECT_EQ(profileDoubleProps["d"], 0.125);
    EXPECT_EQ(profileIntProps["i"], -2147483647 - 1);
    EXPECT_EQ(profileUIntProps["u"], 4294967295u);
    EXPECT_EQ(profileLongProps["l"], -5);
    EXPECT_EQ(profileULongProps["ul"], 4000000000ul);
    EXPECT_EQ(profileLongLongProps["ll"], -9000000000000000000ll);
    EXPECT_EQ(profileDXColorProps["opaque"].toARGB(), 0xFF102030u);
    EXPECT_EQ(profileDXColorProps["clear"].toARGB(), 0x00FF0000u);
    EXPECT_EQ(profileDXColorProps["nothing"].toARGB(), 0x00000012u);
    EXPECT_EQ(profileBoolProps["b"], false);
    EXPECT_EQ(profileBoolProps["sound"], true); // a default the file agrees with
    EXPECT_EQ(profileUInt16Props["u16"], 65535);
    EXPECT_EQ(profileVector2Props["v"].x, 1.5f);
    EXPECT_EQ(profileVector2Props["v"].y, -2.25f);
    EXPECT_EQ(profileStringProps["s"], "caf\xE9 <&>\"'");
    EXPECT_EQ(profileWStringProps["w"], L"\u00E9t\u00E9 & \U0001F600");
    EXPECT_EQ(profileStringProps["game-unknown"], "kept");
}

TEST_F(ProfileStore, ReadsWhatALaterListAndPropertyFileSay)
{
    writeProfileFile("profiles.xml", DECLARATION + "\n<Profiles NextID=\"5\" CurrentUser=\"bob\" NowPlaying=\"1\" >\n"
                                                   "<Profile Name=\"bob\" ID=\"3\" />\n<Profile Name=\"bob\" ID=\"4\" />\n"
                                                   "<Profile Name=\"x &amp; &lt;y&gt;\" ID=\"2\" />\n</Profiles>");
    writeProfileFile("00000003.xml", DECLARATION + "<Props><prop Name=\"pi_Coins\" Val=\"7\" Type=\"UInt\" />"
                                                   "<prop Name=\"odd\" Val=\"1\" Type=\"Quaternion\" />"
                                                   "<prop Name=\"bad\" Val=\"many\" Type=\"Int\" />"
                                                   "<prop Name=\"half\" Val=\"AABBCC\" Type=\"DXColor\" /></Props>");
    cProfile& bob = open(L"bob");
    EXPECT_TRUE(bob.m_loaded);
    EXPECT_EQ(bob.getProfileID(), "00000003"); // the first row of a name wins
    EXPECT_EQ(profileUIntProps["pi_Coins"], 7u);
    EXPECT_EQ(profileBoolProps["sound"], true); // not in the file: the default stays
    EXPECT_EQ(profileIntProps.count("odd"), 0u);
    EXPECT_EQ(profileIntProps["bad"], 0);
    EXPECT_EQ(profileDXColorProps["half"].toARGB(), 0x00AABBCCu); // RRGGBB alone: alpha 0
    NAME_LIST names;
    bob.getNames(names);
    EXPECT_EQ(names, (NAME_LIST{L"bob", L"x & <y>"}));
    const std::string list = file("profiles.xml");
    EXPECT_EQ(list.find("ID=\"4\""), std::string::npos); // the second bob row is gone
    EXPECT_NE(list.find("Name=\"x &amp; &lt;y&gt;\""), std::string::npos);

    // An unlisted name gets the list's NextID and only the defaults.
    cProfile& carol = open(L"carol");
    EXPECT_EQ(carol.getProfileID(), "00000005");
    EXPECT_EQ(profileUIntProps["pi_Coins"], 100u);
    EXPECT_EQ(cProfile::getCurrentUserName(), L"carol");
}

TEST_F(ProfileStore, NamesAreInCodeUnitOrder)
{
    for (const wchar_t* name : {L"bob", L"Anna", L"anna"})
        open(name);
    NAME_LIST names{L"first"};
    open(L"bob").getNames(names);
    EXPECT_EQ(names, (NAME_LIST{L"first", L"Anna", L"anna", L"bob"}));
}

TEST_F(ProfileStore, ADamagedListNeverHandsOutAnIdInUse)
{
    writeProfileFile("profiles.xml", DECLARATION + "<Profiles NextID=\"2\" CurrentUser=\"a\" NowPlaying=\"0\" >"
                                                   "<Profile Name=\"a\" ID=\"1\" /><Profile Name=\"b\" ID=\"7\" />"
                                                   "</Profiles>");
    cProfile& fresh = open(L"fresh");
    EXPECT_EQ(fresh.getProfileID(), "00000008");
    EXPECT_EQ(fresh.m_nextID, 9u);
}

TEST_F(ProfileStore, TheNextIdIsRepairedWhenTheTopOfTheRangeIsHeld)
{
    // NextID 5 is below b's 7 and c's 8; the top ID, which nothing can be above, does not stop the repair.
    writeProfileFile("profiles.xml", DECLARATION + "<Profiles NextID=\"5\" CurrentUser=\"a\" NowPlaying=\"0\" >"
                                                   "<Profile Name=\"a\" ID=\"4294967295\" /><Profile Name=\"b\" ID=\"7\" />"
                                                   "<Profile Name=\"c\" ID=\"8\" /></Profiles>");
    cProfile& fresh = open(L"fresh");
    EXPECT_EQ(fresh.getProfileID(), "00000009");
    EXPECT_EQ(fresh.m_nextID, 10u);

    // With the two top IDs held, new profiles start again from the bottom and skip the IDs in use.
    close();
    writeProfileFile("profiles.xml", DECLARATION + "<Profiles NextID=\"4294967295\" CurrentUser=\"a\" NowPlaying=\"0\" >"
                                                   "<Profile Name=\"a\" ID=\"4294967295\" /><Profile Name=\"b\" ID=\"4294967294\" />"
                                                   "<Profile Name=\"c\" ID=\"1\" /></Profiles>");
    EXPECT_EQ(open(L"low").getProfileID(), "00000002");
}

TEST_F(ProfileStore, ProfilesSharingAnIdAreGivenOwnIdsSoDeletingOneKeepsTheOther)
{
    writeProfileFile("profiles.xml", DECLARATION + "<Profiles NextID=\"4\" CurrentUser=\"a\" NowPlaying=\"0\" >"
                                                   "<Profile Name=\"a\" ID=\"3\" /><Profile Name=\"b\" ID=\"3\" />"
                                                   "</Profiles>");
    writeProfileFile("00000003.xml", DECLARATION + "<Props><prop Name=\"pi_Coins\" Val=\"777\" Type=\"UInt\" /></Props>");
    cProfile& b = open(L"b");
    EXPECT_EQ(b.getProfileID(), "00000004"); // the later one moves; the first keeps the file
    EXPECT_EQ(b.m_nextID, 5u);
    b.deleteProfile(L"b");
    close();
    EXPECT_TRUE(exists("00000003.xml"));
    EXPECT_EQ(open(L"a").getProfileID(), "00000003");
    EXPECT_EQ(profileUIntProps["pi_Coins"], 777u);
    NAME_LIST names;
    open(L"a").getNames(names);
    EXPECT_EQ(names, (NAME_LIST{L"a"}));
}

TEST_F(ProfileStore, ADamagedProfileIsReportedAndTheOthersStayIntact)
{
    open(L"good").save();
    open(L"broken").save();
    close();
    const std::string good = file("00000001.xml");
    const std::string list = file("profiles.xml");
    writeProfileFile("00000002.xml", "<Props><prop Name=");

    cProfile& broken = open(L"broken");
    EXPECT_FALSE(broken.m_loaded);
    EXPECT_EQ(file("profiles.xml"), list); // not rewritten by the failed open
    // The game then deletes it; the other profile's file and the list's other row stay.
    broken.deleteProfile(L"broken");
    EXPECT_EQ(broken.m_name, L"good");
    close();
    EXPECT_FALSE(exists("00000002.xml"));
    EXPECT_EQ(file("00000001.xml"), good);
    EXPECT_TRUE(open(L"good").m_loaded);
}

TEST_F(ProfileStore, AnUnreadableListFailsTheOpenAndTheCloseStillEmptiesTheTables)
{
    writeProfileFile("profiles.xml", "<Profiles NextID=");
    cProfile& store = open(L"Anna");
    EXPECT_FALSE(store.m_loaded);
    EXPECT_EQ(profileUIntProps["pi_Coins"], 100u);
    EXPECT_NO_THROW(close()); // nothing to write the properties to: reported, not thrown
    EXPECT_TRUE(profileUIntProps.empty());
    EXPECT_FALSE(exists("00000001.xml"));
}

// The start asks for the current player before any profile opens: a damaged list is deleted and logged, and
// the start goes on as a first one does.
TEST_F(ProfileStore, ADamagedListHasNoCurrentPlayerAndIsGone)
{
    writeProfileFile("profiles.xml", "<Profiles NextID=");
    EXPECT_EQ(cProfile::getCurrentUserName(), L"");
    EXPECT_FALSE(exists("profiles.xml"));
    EXPECT_EQ(cProfile::getCurrentUserName(), L"");
}

TEST_F(ProfileStore, DeletingRemovesOnlyThatProfilesOwnFiles)
{
    // IDs 10000000 and 100000000: the first's ID text begins the second's.
    writeProfileFile("profiles.xml", DECLARATION + "<Profiles NextID=\"100000001\" CurrentUser=\"a\" NowPlaying=\"0\" >"
                                                   "<Profile Name=\"long\" ID=\"100000000\" />"
                                                   "<Profile Name=\"short\" ID=\"10000000\" /></Profiles>");
    m_folder.user("profiles/10000000.save", "level");
    m_folder.user("profiles/100000000.xml", "other");
    m_folder.user("profiles/100000000.save", "other level");
    reindex();

    cProfile& store = open(L"long");
    store.save();
    store.deleteProfile(L"short");
    EXPECT_TRUE(store.m_deleted);
    EXPECT_EQ(store.m_name, L"long");
    EXPECT_FALSE(exists("10000000.save"));
    EXPECT_TRUE(exists("100000000.xml"));
    EXPECT_TRUE(exists("100000000.save"));
    close(); // a spent store writes nothing more

    // Deleting the only profile deletes the list too; the name becomes empty and saving does nothing.
    cProfile& last = open(L"long");
    last.deleteProfile(L"nobody"); // not listed: nothing happens
    EXPECT_FALSE(last.m_deleted);
    last.deleteProfile(L"long");
    EXPECT_TRUE(last.m_name.empty());
    last.saveAllProps();
    EXPECT_FALSE(exists("profiles.xml"));
    EXPECT_FALSE(exists("100000000.xml"));
    EXPECT_FALSE(exists("100000000.save"));
}

TEST_F(ProfileStore, IsOneStoreAtATime)
{
    open(L"Anna");
    try
    {
        cProfile second(L"Bert");
        FAIL() << "a second store was made";
    }
    catch (const char* _error)
    {
        EXPECT_STREQ(_error, "Object already exist.");
    }
    cProfile* store = m_profile.get();
    store->m_name = L"unlisted";
    try
    {
        store->getProfileID();
        FAIL();
    }
    catch (const char* _error)
    {
        EXPECT_STREQ(_error, "ProfileID error.");
    }
    store->m_name = L"Anna";
}

// A writer killed at any moment leaves every file whole: the old copy or the new one.
TEST_F(ProfileStore, SavesSurviveAWriterKilledAtAnyMoment)
{
    close();
    stop();
    // Large enough that a save takes a while, so that kills land inside writes.
    const auto padding = [](long _n) { return std::string(static_cast<std::size_t>(_n % 97) * 2000, 'x'); };
    // The property file of count n, exactly.
    const auto props = [&](long _n)
    {
        return DECLARATION + "<Props><prop Name=\"n\" Val=\"" + std::to_string(_n) + "\" Type=\"Int\" />"
                             "<prop Name=\"pi_Coins\" Val=\"100\" Type=\"UInt\" />"
                             "<prop Name=\"sound\" Val=\"1\" Type=\"Bool\" />"
                             "<prop Name=\"pad\" Val=\"" + padding(_n) + "\" Type=\"String\" /></Props>";
    };
    const std::string count_start = DECLARATION + "<Props><prop Name=\"n\" Val=\"";
    std::mt19937 random(20261216);
    long last = -1; // the highest count seen whole so far
    for (int round = 0; round < 100; ++round)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(ready[0]);
            start();
            cProfile writer(L"Killed");
            for (long n = last + 1;; ++n)
            {
                profileIntProps["n"] = static_cast<Int>(n);
                profileStringProps["pad"] = padding(n);
                writer.save();
                if (n == last + 1 && write(ready[1], "s", 1) != 1)
                    _exit(3);
            }
        }
        ::close(ready[1]);
        // A check that fails returns at once: the writer, a copy of this whole test program, must not live on
        // into the tests after this one.
        struct sReaper
        {
            pid_t pid;
            ~sReaper()
            {
                if (pid > 0)
                {
                    kill(pid, SIGKILL);
                    waitpid(pid, nullptr, 0);
                }
            }
        } reaper{child};
        pollfd first_save{ready[0], POLLIN, 0};
        // Bounded only to end a writer that hangs: on a loaded machine its first save may take many seconds.
        ASSERT_EQ(poll(&first_save, 1, 120000), 1) << "the writer never saved";
        ::close(ready[0]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        reaper.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        const std::string text = file("00000001.xml");
        ASSERT_EQ(text.compare(0, count_start.size(), count_start), 0) << "round " << round << ": " << text;
        const long n = std::atol(text.c_str() + count_start.size());
        ASSERT_EQ(text, props(n)) << "round " << round;
        EXPECT_GE(n, last + 1) << "round " << round << ": an older copy than one already seen";
        last = n;
        EXPECT_EQ(file("profiles.xml"), DECLARATION + "\n<Profiles NextID=\"2\" CurrentUser=\"Killed\" NowPlaying=\"1\" >\n"
                                                      "<Profile Name=\"Killed\" ID=\"1\" />\n</Profiles>")
            << "round " << round;
    }
    start();
}
} // namespace
