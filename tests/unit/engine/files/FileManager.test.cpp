/*
 * Lays out a data folder, packs and a per-user folder in a temporary place and checks which copy
 * of a name cFileManager opens, lists, writes, moves or deletes. The index is keyed by lower-case
 * names with forward slashes, while each entry leads to the real path on disk. For one key a loose
 * per-user file wins, then a per-user pack, then a data pack, then a loose data file. Construction
 * fills the index, so tests put their files in place before they call start(). Indexed writes,
 * moves and deletions act on the per-user folder only.
 */
#include "engine/files/FileManager.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "tests/unit/support/Pack.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;
using TestSupport::writePack;

namespace
{
// A data folder "Data" with its constants, and a per-user folder under a private XDG_DATA_HOME.
class FileManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must be set before a manager is built, so that the per-user folder lands in the
        // temporary folder and not in the user's own. The 1 replaces a value that is already set.
        setenv("XDG_DATA_HOME", (m_temp.path() / "xdg").c_str(), 1);
        writeConstants(R"(app_directory="Sunstones Test")");
    }

    void writeConstants(const std::string& _attributes)
    {
        // Mixed case on disk: the index must still find it as sys/constants.xml.
        m_temp.write("Data/Sys/Constants.XML", "<constants><game " + _attributes + "/></constants>");
    }
    std::filesystem::path data() const { return m_temp.path() / "Data"; }
    // The last part repeats the app_directory written in SetUp; the two must change together.
    std::filesystem::path common() const { return m_temp.path() / "xdg" / "Sunstones Test"; }
    void writeData(const std::string& _name, const std::string& _content) { m_temp.write("Data/" + _name, _content); }
    void writeCommon(const std::string& _name, const std::string& _content)
    {
        m_temp.write("xdg/Sunstones Test/" + _name, _content);
    }

    cFileManager& start(fPackFilter _filter = nullptr)
    {
        // Call this once per test: the new manager is built before the old one is released, and a
        // second live instance throws. The pack extension is given in mixed case, yet files ending
        // in .pack and .PACK are both read as packs.
        m_files = std::make_unique<cFileManager>("Pack", toWide(data().string()), _filter);
        return *m_files;
    }
    std::string read(const std::string& _name)
    {
        std::unique_ptr<iFile> file = m_files->open(_name);
        std::string bytes(file->getSize(), '\0');
        // Shrinks the buffer to the bytes really read, so a short read shows up as different
        // content.
        bytes.resize(file->read(bytes.data(), bytes.size()));
        return bytes;
    }
    std::string openError(const std::string& _name)
    {
        try
        {
            m_files->open(_name);
        }
        catch (const String& e)
        {
            // Keeps the message alone and drops the trace lines after the first line break.
            return e.substr(0, e.find('\n'));
        }
        return "opened";
    }

    // Declared before m_files, so the manager is destroyed first and its folder after it.
    TestSupport::cTempFolder m_temp;
    std::unique_ptr<cFileManager> m_files;
};

// The filter gets the pack's file name without its folder; false skips the pack.
Bool rejectB(const String& _name)
{
    return _name != "b.pack";
}
} // namespace

TEST_F(FileManagerTest, FindsNamesInAnyCaseButOpensTheRealMixedCasePath)
{
    writeData("Game/Board/Board.xml", "board");
    cFileManager& files = start();

    EXPECT_EQ(files.getDataFolder(), toWide(data().string()) + L"/") << "the data folder keeps its case";
    EXPECT_EQ(files.getCommonFolder(), toWide(common().string()) + L"/");
    EXPECT_TRUE(std::filesystem::is_directory(common()));
    for (const char* name : {"game/board/board.xml", "GAME/Board/BOARD.xml"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files.isExist(name));
        EXPECT_EQ(read(name), "board");
    }
    // isExist ignores case but does not turn backslashes into slashes, so this name matches no
    // key. The error of open below likewise shows the name in lower case with its backslash kept.
    EXPECT_FALSE(files.isExist("game\\board\\board.xml"));
    EXPECT_EQ(openError("Game\\Board.xml"), "File \"game\\board.xml\" not found.");
}

// Names on disk and in packs are UTF-8; a name read from XML comes narrowed by toNarrow, which keeps
// characters up to U+00FF as single bytes. Both must meet in the index.
TEST_F(FileManagerTest, NonAsciiNamesFromDataFindTheirUtf8FilesAndPackMembers)
{
    // C3 A9 is the UTF-8 form of U+00E9, for which toNarrow gives the single byte E9. The lookup
    // has to bring both forms to the same key.
    writeData("Art/Caf\xC3\xA9.png", "loose");
    // D0 96 is U+0416, which lies above U+00FF and so has no single-byte form.
    writeData("\xD0\x96/Stone.xml", "cyrillic folder");
    writePack(data() / "p.pack", {{"Packed/Cr\xC3\xA8me.xml", "member"}});
    // E9 would begin a three-byte UTF-8 sequence, but "t" cannot continue one.
    writeData("raw/\xE9t\xE9.txt", "not utf-8");
    start();
    EXPECT_EQ(read(toNarrow(L"art/Caf\u00e9.png")), "loose");
    EXPECT_EQ(read(toNarrow(L"\u0416/stone.xml")), "cyrillic folder");
    EXPECT_EQ(read(toNarrow(L"packed/Cr\u00e8me.xml")), "member");
    EXPECT_EQ(read("raw/\xE9t\xE9.txt"), "not utf-8") << "bytes that are not UTF-8 are a key as they are";
}

TEST_F(FileManagerTest, PerUserFilesHidePacksWhichHideDataFilesAndTheLastPackByNameWins)
{
    writeData("game/level.xml", "data file");
    writePack(data() / "a.pack", {{"game/level.xml", "data pack a"}, {"game/only-a.xml", "a"}});
    writePack(data() / "b.pack", {{"Game/Level.xml", "data pack b"}});
    // Pack names are ordered with their case: 'Z' (0x5A) comes before 'a' (0x61), so a.pack is the
    // later one and its only-a.xml wins.
    writePack(data() / "Z.pack", {{"game/only-a.xml", "Z sorts before a"}});
    writeData("game/data-only.xml", "data file");
    writePack(common() / "mods/c.pack", {{"game/level.xml", "user pack"}, {"game/data-only.xml", "user pack"}});
    // game/level.xml now exists five times: as a per-user file, in a per-user pack, in two data
    // packs and as a data file.
    writeCommon("game/level.xml", "user file");
    cFileManager& files = start();

    EXPECT_EQ(read("game/level.xml"), "user file");
    EXPECT_EQ(read("game/data-only.xml"), "user pack");
    EXPECT_EQ(read("game/only-a.xml"), "a");
    EXPECT_TRUE(files.isCommonExist("game/level.xml"));
    EXPECT_FALSE(files.isCommonExist("game/data-only.xml")) << "a pack member is not a loose per-user file";

    // Deleting the per-user file brings back what it hid.
    EXPECT_TRUE(files.deleteFile("game/level.xml"));
    EXPECT_EQ(read("game/level.xml"), "user pack");
}

TEST_F(FileManagerTest, WritingAndDeletingAKeyMovesBetweenThePerUserFileAndThePackItHid)
{
    writeData("game/level.xml", "data file");
    writePack(data() / "a.pack", {{"game/level.xml", "pack a"}});
    writePack(data() / "b.pack", {{"game/level.xml", "pack b"}});
    cFileManager& files = start();
    EXPECT_EQ(read("game/level.xml"), "pack b");

    // create folds the case and turns the backslash into a slash, so this writes the key
    // game/level.xml, which until now led to pack b.
    files.create("Game\\Level.xml", true)->write("written", 7);
    EXPECT_EQ(read("game/level.xml"), "written");
    EXPECT_TRUE(std::filesystem::exists(common() / "game/level.xml"));

    EXPECT_TRUE(files.deleteFile("game/level.xml"));
    EXPECT_EQ(read("game/level.xml"), "pack b");
    // The key leads into a pack again. Deleting removes loose per-user files only, so it returns
    // false and the pack's copy stays readable.
    EXPECT_FALSE(files.deleteFile("game/level.xml")) << "nothing left to delete in the per-user folder";
    EXPECT_EQ(read("game/level.xml"), "pack b");
}

TEST_F(FileManagerTest, DeletingAPerUserOnlyFileForgetsTheName)
{
    writeCommon("saves/run.save", "x");
    cFileManager& files = start();
    ASSERT_TRUE(files.isExist("saves/run.save"));

    // No pack or data file holds this name, so the key itself disappears along with the file.
    EXPECT_TRUE(files.deleteFile("saves/run.save"));
    EXPECT_FALSE(files.isExist("saves/run.save"));
    EXPECT_EQ(openError("saves/run.save"), "File \"saves/run.save\" not found.");
}

TEST_F(FileManagerTest, PacksAnywhereBelowTheDataFolderAreReadButNotIndexedThemselves)
{
    // An entry ending in a slash is a folder and gets no key. The backslash in the other member
    // name becomes a slash, giving textures/hero.png.
    writePack(data() / "data/extra.PACK", {{"Textures/", ""}, {"Textures\\Hero.png", "hero"}});
    cFileManager& files = start();

    EXPECT_EQ(read("textures/hero.png"), "hero");
    EXPECT_FALSE(files.isExist("textures/")) << "folder entries are not indexed";
    EXPECT_FALSE(files.isExist("data/extra.pack"));
    EXPECT_FALSE(files.isExist("data/textures/hero.png")) << "the pack's own place is not part of the key";
}

TEST_F(FileManagerTest, DotNamesAndPacksWithoutMembersAddNothing)
{
    // A leading dot hides a file, and a folder with one hides everything in it.
    writeData(".hidden/secret.xml", "x");
    writeData("ui/.swap.xml", "x");
    // A pack without members is valid and must not make the construction fail.
    writePack(data() / "empty.pack", {});
    cFileManager& files = start();

    EXPECT_FALSE(files.isExist(".hidden/secret.xml"));
    EXPECT_FALSE(files.isExist("ui/.swap.xml"));
    EXPECT_TRUE(files.isExist("sys/constants.xml"));
}

TEST_F(FileManagerTest, UnindexedFilesLieAnywhereAndKeepTheirCase)
{
    cFileManager& files = start();
    const std::string path = (m_temp.path() / "Outside/Deep/Log.TXT").string();

    EXPECT_FALSE(files.isExistUnindexed(path));
    // The path is used as given, outside both folders: missing parent folders are made, the case
    // is kept and no key is added.
    files.createUnindexed(path, true)->write("log", 3);
    EXPECT_TRUE(files.isExistUnindexed(path));
    EXPECT_TRUE(files.isExistUnindexedW(toWide(path)));
    EXPECT_EQ(m_temp.read("Outside/Deep/Log.TXT"), "log");
    EXPECT_EQ(files.createUnindexedW(toWide(path), false)->getSize(), 3u) << "opened without emptying";
    EXPECT_FALSE(files.isExist("log.txt"));
}

TEST_F(FileManagerTest, ThePackFilterSkipsPacksOnly)
{
    // Both packs lie side by side, so only the filter can account for the missing member of
    // b.pack. The loose b.txt shows that other files do not go through it.
    writePack(data() / "a.pack", {{"from-a.txt", "a"}});
    writePack(data() / "b.pack", {{"from-b.txt", "b"}});
    writeData("b.txt", "loose");
    cFileManager& files = start(rejectB);

    EXPECT_TRUE(files.isExist("from-a.txt"));
    EXPECT_FALSE(files.isExist("from-b.txt"));
    EXPECT_TRUE(files.isExist("b.txt"));
}

TEST_F(FileManagerTest, MixedCasePerUserFilesAreWrittenInPlace)
{
    writeCommon("Profiles/Player.xml", "old");
    cFileManager& files = start();

    // The key leads to the existing mixed-case path, and create reuses that path. Building one
    // from the lower-case name would leave two files for one key on a case-sensitive disk.
    files.create("profiles/player.xml", false)->write("new", 3);
    EXPECT_EQ(m_temp.read("xdg/Sunstones Test/Profiles/Player.xml"), "new");
    EXPECT_FALSE(std::filesystem::exists(common() / "profiles")) << "no second copy in lower case";
    EXPECT_TRUE(files.deleteFile("PROFILES/PLAYER.XML"));
    EXPECT_FALSE(std::filesystem::exists(common() / "Profiles/Player.xml"));
}

TEST_F(FileManagerTest, CreateMakesFoldersOrRefusesAMissingFileWithoutOverwrite)
{
    cFileManager& files = start();
    // Without overwrite, create needs an existing file; the refused name must not stay behind as a
    // key without a file.
    EXPECT_THROW(files.create("missing.txt", false), String);
    EXPECT_FALSE(files.isExist("missing.txt")) << "a failed create leaves the index";

    // A name without an existing file gets its folders and file in lower case.
    files.create("New/Folder/File.txt", true)->write("abc", 3);
    EXPECT_EQ(m_temp.read("xdg/Sunstones Test/new/folder/file.txt"), "abc");
    EXPECT_TRUE(files.isCommonExist("new/folder/file.txt"));
    // Unlike isExist, isCommonExist does not fold the case of the name.
    EXPECT_FALSE(files.isCommonExist("New/Folder/File.txt")) << "looked up exactly as passed";
}

TEST_F(FileManagerTest, NamesThatWouldLeaveThePerUserFolderAreRefused)
{
    // Lies directly above the per-user folder, so "../victim.txt" would reach it. In
    // "a/../../victim.txt" the first ".." only cancels "a" and the second one leaves the folder.
    const auto outside = m_temp.write("xdg/victim.txt", "keep");
    writeCommon("inside.txt", "x");
    cFileManager& files = start();

    for (const char* name : {"../victim.txt", "a/../../victim.txt", "..\\victim.txt", "/etc/passwd", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_THROW(files.create(name, true), cString);
        // Deleting answers a refused name with false, where create and moveFile throw.
        EXPECT_FALSE(files.deleteFile(name));
        // Both ends of a move are checked: a refused target here, a refused source in the next
        // call.
        EXPECT_THROW(files.moveFile("inside.txt", name), cString);
        EXPECT_THROW(files.moveFile(name, "stolen.txt"), cString);
    }
    EXPECT_EQ(m_temp.read("xdg/victim.txt"), "keep");
    EXPECT_TRUE(files.isExist("inside.txt"));
    EXPECT_NO_THROW(files.create("dots..in..name.txt", true)) << "only whole \"..\" parts are refused";
}

TEST_F(FileManagerTest, MoveFileReplacesTheTargetAndIndexesIt)
{
    writeData("settings.xml", "data copy");
    writeCommon("settings.xml", "old");
    writeCommon("settings.xml.new", "new");
    cFileManager& files = start();

    // The target already exists in the per-user folder, and the move replaces its "old". The
    // target name is folded to lower case like other keys.
    files.moveFile("settings.xml.new", "Settings.xml");
    EXPECT_EQ(read("settings.xml"), "new");
    EXPECT_FALSE(files.isExist("settings.xml.new"));
    EXPECT_FALSE(std::filesystem::exists(common() / "settings.xml.new"));

    // The missing folder is created in lower case. The source key then falls back to the copy in
    // the data folder instead of vanishing.
    files.moveFileW(L"settings.xml", L"Backup/Settings.xml");
    EXPECT_EQ(read("backup/settings.xml"), "new");
    EXPECT_EQ(read("settings.xml"), "data copy") << "the moved file no longer hides the data folder's copy";
    EXPECT_THROW(files.moveFile("absent.xml", "other.xml"), cString);
}

TEST_F(FileManagerTest, IndexedNamesAreListedByTextPrefix)
{
    for (const char* name : {"game/a.xml", "game/sub/b.xml", "gameover.xml", "GAME/C.xml"})
        writeData(name, "x");
    cFileManager& files = start();

    struct sCase
    {
        const char* prefix;
        bool recursive;
        std::list<String> expected;
    };
    // The prefix names a folder, so "game" does not list gameover.xml. The recursive flag adds
    // game/sub/b.xml for "Game", while the form with a trailing slash lists the same two names
    // either way. An empty prefix lists nothing.
    const sCase cases[] = {
        {"game", false, {"game/a.xml", "game/c.xml"}},
        {"Game", true, {"game/a.xml", "game/c.xml", "game/sub/b.xml"}},
        {"game/", false, {"game/a.xml", "game/c.xml"}},
        {"game/", true, {"game/a.xml", "game/c.xml"}},
        {"", true, {}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.prefix << (c.recursive ? " recursive" : ""));
        std::list<String> names;
        files.getIndexedFilenames(c.prefix, names, c.recursive);
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(FileManagerTest, PerUserFolderListingsDropPacksEvenFromEarlierEntries)
{
    writeCommon("profiles/00000001.xml", "x");
    writePack(common() / "profiles/extra.pack", {{"x.txt", "x"}});
    cFileManager& files = start();

    // The list is appended to, not cleared, but packs are removed from all of it, including the
    // caller's own entries and whatever the case of the extension. New names start with a slash
    // and are relative to the listed folder.
    std::list<String> names = {"earlier.PACK", "kept.txt"};
    files.getFilesNames("profiles", names);
    EXPECT_EQ(names, (std::list<String>{"kept.txt", "/00000001.xml"}));
}

TEST_F(FileManagerTest, TheWindowTitleNamesThePerUserFolderWhenAppDirectoryIsEmpty)
{
    // Replaces the constants from SetUp. An empty app_directory counts as not given, so
    // window_title names the folder.
    writeConstants(R"(app_directory="" window_title="My Game")");
    cFileManager& files = start();
    EXPECT_EQ(files.getCommonFolder(), toWide((m_temp.path() / "xdg/My Game/").string()));
}

TEST_F(FileManagerTest, ConstructionFailsWithoutAPerUserFolderName)
{
    // app_directory is absent and the fallback is empty, so no folder name remains.
    writeConstants(R"(window_title="")");
    try
    {
        start();
        FAIL();
    }
    catch (const cString& e)
    {
        EXPECT_EQ(e.substr(0, e.find('\n')), "app_directory not defined.");
    }
    // The instance must be cleared even though the constructor threw.
    EXPECT_EQ(cFileManager::getInstance(), nullptr);
}

TEST_F(FileManagerTest, AMissingOrWrongDataFolderIsNamedInTheError)
{
    const std::filesystem::path empty = m_temp.path() / "Empty";
    std::filesystem::create_directories(empty);
    struct sCase
    {
        std::filesystem::path folder;
        std::string ending;
    };
    // An existing folder without constants ends the message after its path; a folder that is not
    // there adds the reason.
    for (const sCase& c : {sCase{empty, "\"."}, sCase{m_temp.path() / "Nowhere", "\", which does not exist."}})
    {
        SCOPED_TRACE(c.folder.string());
        try
        {
            // Built directly and not through start(), which uses the fixture's own data folder.
            cFileManager files("pack", toWide(c.folder.string()));
            FAIL();
        }
        catch (const cString& e)
        {
            EXPECT_EQ(e.substr(0, e.find('\n')), "File \"sys/constants.xml\" not found. The data folder searched is \"" +
                                                      c.folder.string() + "/" + c.ending);
        }
        EXPECT_EQ(cFileManager::getInstance(), nullptr);
    }
}

TEST_F(FileManagerTest, ADamagedPackFailsConstructionNamingThePackAndTouchesNothing)
{
    writeCommon("profiles.xml", "player data");
    // Starts with the signature of a zip entry, but what follows has no zip structure.
    m_temp.write("Data/broken.pack", "PK\x03\x04 not really a zip");
    try
    {
        start();
        FAIL();
    }
    catch (const cString& e)
    {
        // Searches for the full path anywhere in the error, so the wording around it may change.
        EXPECT_NE(e.find((data() / "broken.pack").string()), String::npos) << e;
    }
    EXPECT_EQ(m_temp.read("xdg/Sunstones Test/profiles.xml"), "player data");
}

TEST_F(FileManagerTest, IsASingleton)
{
    start();
    EXPECT_EQ(cFileManager::getInstance(), m_files.get());
    // The error is a plain const char* and not a cString, so the expected type has to be exact.
    EXPECT_THROW(cFileManager("pack", toWide(data().string())), const char*);
}

TEST(FileManagerNames, ExtensionAndFileNameComeAfterTheLastDotAndSlash)
{
    // The extension is whatever follows the last dot of the whole path, even when that dot belongs
    // to a folder name. Without a dot it is empty, and the result is in lower case.
    EXPECT_EQ(cFileManager::getFileExt("dir.old/readme"), "old/readme");
    EXPECT_EQ(cFileManager::getFileExt("UI/Menu.ATLAS"), "atlas");
    EXPECT_EQ(cFileManager::getFileExt("readme"), "");
    EXPECT_EQ(cFileManager::getFileName("a/b/Hero.XML"), "hero.xml");
    EXPECT_EQ(cFileManager::getFileName("Hero.XML"), "hero.xml");
    // Nothing follows the last slash, so the name is empty.
    EXPECT_EQ(cFileManager::getFileName("folder/"), "");
}
