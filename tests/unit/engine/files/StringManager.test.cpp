/*
 * Checks how cStringManager looks texts up in a translation table, what it answers on a miss, and
 * the dump of missed texts it can write. The fixture writes the constants and, if given, a strings
 * file, then starts the folder's managers, the constants and the string manager in that order, and
 * stops them in reverse. The dump is written during that stop, so tests look for it only
 * afterwards. With dumping off, a miss returns the text itself; with it on, the text comes back
 * flagged and is remembered.
 */
#include "engine/files/StringManager.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Engine;

namespace
{
// Play is listed twice. Child elements are kept in name order, so the a entry comes before the s
// entries although it is written last, and Jouer wins.
const char* const table = "<Strings>"
                          "<s><text>Play</text><translation>Jouer</translation></s>"
                          "<s><text>Quit</text></s>"
                          "<s><text> Spaced </text><translation>Espac&#233;</translation></s>"
                          "<a><text>Play</text><translation>overridden by the s entries</translation></a>"
                          "</Strings>";

class StringManagerTest : public ::testing::Test
{
protected:
    // Starts the engine's services with the given "game" constants and strings file (none when empty).
    cStringManager& start(const String& _gameConstants, const String& _strings)
    {
        // The extra constants become attributes of the game element: DumpStrings='1' gives a game
        // element with app_directory and DumpStrings.
        m_folder.data("sys/constants.xml", "<c><game app_directory='user' " + _gameConstants + "/></c>");
        if (!_strings.empty())
            m_folder.data("sys/strings.xml", _strings);
        m_folder.start();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_strings = std::make_unique<cStringManager>();
        return *m_strings;
    }
    void stop()
    {
        // Destroying the string manager writes the dump, so it has to go while the constants and
        // the file manager are still up.
        m_strings.reset();
        m_constants.reset();
        m_folder.stop();
    }
    bool dumped() const { return std::filesystem::exists(m_folder.userFolder() / "strdubp.xml"); }

    TestSupport::cDataFolder m_folder;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cStringManager> m_strings;
};

TEST_F(StringManagerTest, TranslatesByTheTable)
{
    cStringManager& strings = start("", table);
    EXPECT_EQ(strings.getString(L"Play"), L"Jouer");
    EXPECT_EQ(strings.getString(L"Quit"), L""); // an entry without translation maps to empty text
    // Keys match exactly, spaces included: the trimmed form below is a miss and comes back
    // untranslated.
    EXPECT_EQ(strings.getString(L" Spaced "), L"Espac\u00e9");
    EXPECT_EQ(strings.getString(L"Spaced"), L"Spaced");
    EXPECT_FALSE(strings.getDumpStrings());
}

TEST_F(StringManagerTest, WithoutDumpingAMissComesBackUnchangedInOneSharedText)
{
    cStringManager& strings = start("DumpStrings='0'", table);
    const WString& first = strings.getString(L"First");
    EXPECT_EQ(first, L"First");
    strings.getString(L"Second");
    EXPECT_EQ(first, L"Second"); // callers copy the answer at once
    const WString empty;
    // Empty text is answered with the caller's own object, not the shared one, hence the
    // comparison of addresses.
    EXPECT_EQ(&strings.getString(empty), &empty);
    stop();
    EXPECT_FALSE(dumped());
}

TEST_F(StringManagerTest, WithoutAStringsFileEveryTextComesBackAsItWas)
{
    cStringManager& strings = start("", "");
    EXPECT_EQ(strings.getString(L"Play"), L"Play");
    stop();
    EXPECT_FALSE(dumped());
}

TEST_F(StringManagerTest, DumpingFlagsMissesOnceAndWritesThemAtTheEnd)
{
    cStringManager& strings = start("DumpStrings='1'", table);
    EXPECT_TRUE(strings.getDumpStrings());
    EXPECT_EQ(strings.getString(L"Play"), L"Jouer");
    EXPECT_EQ(strings.getString(L"B & <b>"), L"!!!!!!!B & <b>");
    const WString& twice = strings.getString(L"B & <b>"); // the second answer comes from the table
    EXPECT_EQ(twice, L"!!!!!!!B & <b>");
    strings.getString(L"A");
    // Empty text is not counted as a miss, so the dump below has no entry for it.
    strings.getString(L"");
    strings.getString(L"A");

    stop();
    const String bytes = m_folder.readUser("strdubp.xml");
    // The length is given because the second byte is a zero, which would otherwise end the
    // literal.
    EXPECT_EQ(bytes.substr(0, 2), String("<\0", 2)); // no byte-order mark
    const WString text = fromUtf16Le(reinterpret_cast<const Byte*>(bytes.data()), bytes.size());
    // Sorted by text, not by time of asking: A comes first although B was missed earlier. A was
    // asked for twice but appears once, Play is absent because it was translated, and the flag
    // marks are left out.
    EXPECT_EQ(text, L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>"
                    L"<s>\n<text>A</text>\n<translation>A</translation>\n</s>"
                    L"<s>\n<text>B &amp; &lt;b&gt;</text>\n<translation>B &amp; &lt;b&gt;</translation>\n</s>"
                    L"</Strings>");
}

TEST_F(StringManagerTest, TheDumpReadsBackAsATable)
{
    start("DumpStrings='1'", "").getString(L"Tom & \"Jerry\"");
    stop();
    const String dump = m_folder.readUser("strdubp.xml");
    m_folder.user("sys/strings.xml", dump);
    // With dumping on again, the dumped text is found in the table and only a new text is flagged.
    EXPECT_EQ(start("DumpStrings='1'", "").getString(L"Tom & \"Jerry\""), L"Tom & \"Jerry\"");
    EXPECT_EQ(m_strings->getString(L"Other"), L"!!!!!!!Other");
}
} // namespace

TEST_F(StringManagerTest, AStringsFileThatDoesNotParseStopsTheStartNamingTheFile)
{
    m_folder.data("sys/constants.xml", "<c><game app_directory='user'/></c>");
    m_folder.data("sys/strings.xml", "<Strings><s><text>Play</s>");
    m_folder.start();
    m_constants = std::make_unique<cConstants>("sys/constants.xml");
    // Stays in place if nothing is thrown, so the search for the file name then fails and prints
    // it.
    String error = "no error";
    try
    {
        cStringManager strings;
    }
    catch (const cString& e)
    {
        error = e;
    }
    EXPECT_NE(error.find("sys/strings.xml"), String::npos) << error;
    EXPECT_EQ(cStringManager::getInstance(), nullptr);
}
