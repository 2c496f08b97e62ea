/*
 * Checks the two ways of writing wide text as UTF-16: saveWStringToFile, which puts a byte-order
 * mark first and replaces the file as a whole, and writeWStringAsRaw, which adds only the
 * characters to an open file. The fixture points the per-user folder into a temporary one and
 * starts a file manager there; tests then compare the exact bytes on disk.
 */
#include "engine/files/TextFile.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/files/XML.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;

namespace
{
class TextFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the file manager is created, so that per-user files land in the temporary
        // folder. The app_directory constant below names the subfolder that userFile() reads from.
        setenv("XDG_DATA_HOME", (m_temp.path() / "xdg").c_str(), 1);
        m_temp.write("Data/sys/constants.xml", R"(<c><game app_directory="Text Test"/></c>)");
        m_files = std::make_unique<cFileManager>("pack", toWide((m_temp.path() / "Data").string()));
    }
    std::string userFile(const std::string& _name) const { return m_temp.read("xdg/Text Test/" + _name); }

    TestSupport::cTempFolder m_temp;
    std::unique_ptr<cFileManager> m_files;
};
} // namespace

TEST_F(TextFileTest, SavesUtf16LittleEndianAfterTheByteOrderMark)
{
    // A, e acute, the euro sign and a character beyond U+FFFF (a surrogate pair in the file).
    const WString text = L"A\u00E9\u20AC\U0001F600";
    // The literal is split after the mark because a hex escape swallows every hex digit that
    // follows, and A is one. The length is explicit because of the zero bytes: 2 for the mark, 6
    // for three characters and 4 for the pair.
    const std::string expected("\xFF\xFE"
                               "A\x00\xE9\x00\xAC\x20\x3D\xD8\x00\xDE",
                               12);

    // The name is given with a capital S but the file is found in lower case. The returned count
    // includes the mark.
    EXPECT_EQ(saveWStringToFile("sys/Settings.xml", text), expected.size());
    EXPECT_EQ(userFile("sys/settings.xml"), expected);
    EXPECT_TRUE(m_files->isCommonExist("sys/settings.xml"));
    EXPECT_FALSE(m_files->isExist("sys/settings.xml.partial")) << "no temporary file is left";
    EXPECT_FALSE(std::filesystem::exists(m_temp.path() / "xdg/Text Test/sys/settings.xml.partial"));
}

TEST_F(TextFileTest, PlaneBoundaryCharactersRoundTripThroughTheFileAndTheDocumentReader)
{
    struct sCase
    {
        wchar_t character;
        const char* units; // as the file holds them, little-endian
        bool xml;          // U+FFFF is no XML character: the document reader refuses it
    };
    const sCase cases[] = {
        {0xFFFF, "\xFF\xFF", false}, {0x10000, "\x00\xD8\x00\xDC", true}, {0x10FFFF, "\xFF\xDB\xFF\xDF", true}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        const WString character(1, c.character);
        // Characters above 0xFFFF take two units, 4 bytes. The size cannot come from the literal's
        // end, since 0x10000 begins with a zero byte.
        const std::string units(c.units, c.character > 0xFFFF ? 4 : 2);
        saveWStringToFile("one.txt", character);
        EXPECT_EQ(userFile("one.txt"), "\xFF\xFE" + units);
        {
            // The inner scope closes the file before its bytes are read back.
            const std::unique_ptr<iFile> raw = m_files->create("raw.txt", true);
            EXPECT_EQ(writeWStringAsRaw(raw.get(), character.c_str(), 1), units.size());
        }
        EXPECT_EQ(userFile("raw.txt"), units);
        if (!c.xml)
            continue;
        saveWStringToFile("doc.xml", L"<r v='" + character + L"'>" + character + L"</r>");
        const cXML document("doc.xml");
        EXPECT_EQ(document[L"v"], character);
        EXPECT_EQ(document.getValue(), character);
    }
}

TEST_F(TextFileTest, ASecondSaveReplacesTheFirstWhole)
{
    saveWStringToFile("profiles.xml", L"a much longer first text");
    saveWStringToFile("profiles.xml", L"short");
    // 2 bytes of mark and 5 characters of 2 bytes; a tail left from the longer text would show
    // here.
    EXPECT_EQ(userFile("profiles.xml"), std::string("\xFF\xFEs\0h\0o\0r\0t\0", 12));
}

TEST_F(TextFileTest, AFailedSaveKeepsTheOldCopy)
{
    saveWStringToFile("profiles.xml", L"old");
    // The temporary file cannot be made where a folder of that name stands.
    std::filesystem::create_directories(m_temp.path() / "xdg/Text Test/profiles.xml.partial");
    EXPECT_THROW(saveWStringToFile("profiles.xml", L"new"), cString);
    EXPECT_EQ(userFile("profiles.xml"), std::string("\xFF\xFEo\0l\0d\0", 8));
}

TEST_F(TextFileTest, RawWritesCountBytesAndAddNoMarkOrTerminator)
{
    std::unique_ptr<iFile> file = m_files->create("raw.bin", true);
    // The last argument counts characters and the result counts bytes: 2 characters make 4 bytes,
    // and the exclamation mark is not written.
    EXPECT_EQ(writeWStringAsRaw(file.get(), L"hi!", 2), 4u);
    file.reset();
    EXPECT_EQ(userFile("raw.bin"), std::string("h\0i\0", 4));
}
