/*
 * Exercises reading packs from both sides: the static finder calls that walk the entries, and the
 * cZipFile object that reads one member as an iFile. A test writes its own small pack into a
 * temporary folder, sometimes patches the bytes on disk, and then opens it. sOneMember takes the
 * member's position from listPack, so a broken finder also breaks the reading tests. Failures
 * arrive as thrown strings, and their wording is compared as well as their type.
 */
#include "engine/files/ZipFile.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "tests/unit/support/Pack.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace
{
// Each of the 36 characters occurs once, so a byte read back tells which offset it came from: 'a'
// is offset 0 and '0' is offset 26.
const std::string ALPHABET = "abcdefghijklmnopqrstuvwxyz0123456789";

struct sListing
{
    std::vector<std::string> names;
    std::vector<unz_file_pos> positions;
};

// Walks the pack from the first entry until a find call returns false, so an empty pack gives two
// empty vectors. Names and positions are pushed together and share an index.
sListing listPack(const std::string& _path)
{
    sListing listing;
    cZipFile::ZIP_FILE finder = cZipFile::findOpen(_path);
    String name;
    for (Bool found = cZipFile::findFirstFile(finder, name); found; found = cZipFile::findNextFile(finder, name))
    {
        listing.names.push_back(name);
        // The position belongs to the entry the finder stands on now, so it is taken before the
        // loop moves on.
        unz_file_pos position{};
        unzGetFilePos(finder, &position);
        listing.positions.push_back(position);
    }
    cZipFile::findClose(finder);
    return listing;
}

// A pack with one member, opened as a cZipFile.
struct sOneMember
{
    // Declared before the open file: members are destroyed in reverse order, so the file is gone
    // before its folder.
    TestSupport::cTempFolder temp;
    std::filesystem::path pack;
    std::unique_ptr<cZipFile> file;

    // A stored member keeps its bytes in the pack uncompressed, where damageFile can find them by
    // their text. An empty folder name leaves the pack directly in the temporary folder.
    explicit sOneMember(const std::string& _data, bool _stored = false, const std::string& _folder = "")
    {
        pack = temp.path() / _folder / "one.pack";
        TestSupport::writePack(pack, {{"member.txt", _data, _stored}});
    }
    // Kept apart from the constructor so that a test can damage the pack after it is written and
    // before it is opened.
    void open()
    {
        const sListing listing = listPack(pack.string());
        // The position pointer refers to the local listing and is dead once open() returns. A pack
        // without entries makes at(0) throw.
        file = std::make_unique<cZipFile>(toWide(pack.string()), "member.txt", &listing.positions.at(0));
    }
};

// Asks for 8 bytes more than the size and keeps what read() reports, so a member that runs past
// its size shows: 36 bytes are expected from a request for 44.
std::string readPackMember(iFile& _file)
{
    std::string bytes(_file.getSize() + 8, '\0');
    bytes.resize(_file.read(bytes.data(), bytes.size()));
    return bytes;
}
} // namespace

TEST(ZipFile, TheFinderListsEveryEntryAsStoredWholeAtAnyLength)
{
    TestSupport::cTempFolder temp;
    // 5 + 300 + 4 = 309 characters, more than a 256-byte name buffer would hold.
    const std::string longName = "deep/" + std::string(300, 'n') + ".xml";
    const auto pack = temp.path() / "names.pack";
    TestSupport::writePack(pack, {{"Textures/", ""}, {"Textures\\Hero.PNG", "png"}, {longName, "long"}});

    EXPECT_EQ(listPack(pack.string()).names, (std::vector<std::string>{"Textures/", "Textures\\Hero.PNG", longName}));
}

TEST(ZipFile, AnEmptyPackHasNoFirstEntryAndClosesCleanly)
{
    TestSupport::cTempFolder temp;
    const auto pack = temp.path() / "empty.pack";
    TestSupport::writePack(pack, {});

    cZipFile::ZIP_FILE finder = cZipFile::findOpen(pack.string());
    String name = "unchanged";
    EXPECT_FALSE(cZipFile::findFirstFile(finder, name));
    EXPECT_NO_THROW(cZipFile::findClose(finder));
}

TEST(ZipFile, TheFinderReportsPacksItCannotUse)
{
    TestSupport::cTempFolder temp;
    const std::string missing = (temp.path() / "missing.pack").string();
    try
    {
        cZipFile::findOpen(missing);
        FAIL();
    }
    catch (const String& e)
    {
        // The whole text is compared, so a change of wording in the finder has to be made here
        // too.
        EXPECT_EQ(e, missing + " is cannot be opened.");
    }
    const auto garbage = temp.write("garbage.pack", std::string(100, 'x'));
    // This file exists and can be read, but 100 equal bytes hold no pack directory.
    EXPECT_THROW(cZipFile::findOpen(garbage.string()), String);

    String name;
    // The exception types differ: the two find calls throw a const char* for a null finder,
    // findClose a cString.
    EXPECT_THROW(cZipFile::findFirstFile(nullptr, name), const char*);
    EXPECT_THROW(cZipFile::findNextFile(nullptr, name), const char*);
    EXPECT_THROW(cZipFile::findClose(nullptr), cString);
}

TEST(ZipFile, AMemberReadsToExactlyItsSizeAndCannotBeWritten)
{
    sOneMember pack(ALPHABET);
    pack.open();
    EXPECT_EQ(pack.file->getSize(), ALPHABET.size());
    // The refused write must not move the position either: the read that follows still starts at
    // the first byte.
    EXPECT_EQ(pack.file->write("zz", 2), 0u);
    EXPECT_EQ(readPackMember(*pack.file), ALPHABET);
    char byte = 0;
    EXPECT_EQ(pack.file->read(&byte, 1), 0u);

    pack.file->close();
    // A second close is allowed, and later reads and seeks return 0 instead of throwing.
    pack.file->close();
    EXPECT_EQ(pack.file->read(&byte, 1), 0u);
    EXPECT_EQ(pack.file->seek(0, eSeekFrom::Begin), 0u);
    EXPECT_EQ(pack.file->getSize(), ALPHABET.size()) << "the size outlives the close";
}

TEST(ZipFile, SeeksForwardBackAndFromTheEndCountingBackwards)
{
    sOneMember pack(ALPHABET);
    pack.open();
    const Long size = static_cast<Long>(ALPHABET.size());

    struct sCase
    {
        Long distance;
        // A plain number, so that a value outside the enumeration can be tried: 0 is the start, 1
        // the current position, 2 the end.
        Int from;
        ULong expected;
    };
    // The cases share one open member and depend on their order. Each ends with a one-byte read
    // that moves the position: the seek to 3 leaves 4, so 5 further on is 9, and the unknown
    // origin then finds 10.
    const sCase cases[] = {
        {4, 2, ALPHABET.size() - 4},     // from the end the distance counts backwards
        {3, 0, 3},                       // back again: the member starts over
        {5, 1, 9},                       // from the current position (after the read at 3)
        {2, 7, 10},                      // an unknown origin leaves the position (after the read at 9)
        {-5, 0, 0},                      // before the start: clamped
        {size + 10, 0, ALPHABET.size()}, // past the end: clamped
        {-2, 2, ALPHABET.size()},        // past the end from the end: clamped
        {1, 0, 1},                       // back from the end, after the member was read whole
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " from " << c.from);
        EXPECT_EQ(pack.file->seek(c.distance, static_cast<eSeekFrom>(c.from)), c.expected);
        char byte = 0;
        const ULong count = pack.file->read(&byte, 1);
        // At offset 36 there is no byte to compare, so the read count is checked instead.
        if (c.expected < ALPHABET.size())
            EXPECT_EQ(byte, ALPHABET[c.expected]);
        else
            EXPECT_EQ(count, 0u);
    }
}

TEST(ZipFile, AMemberWhoseDataFailsItsChecksumIsAnError)
{
    sOneMember pack(ALPHABET, true);
    ASSERT_TRUE(TestSupport::damageFile(pack.pack, ALPHABET));
    pack.open();
    std::string bytes(ALPHABET.size(), '\0');
    try
    {
        // The member opens without complaint; the checksum can be judged once all 36 bytes have
        // been read, which this one call does.
        pack.file->read(bytes.data(), bytes.size());
        FAIL() << "the damaged member read as good";
    }
    catch (const cString& e)
    {
        EXPECT_NE(e.find("'member.txt' in the '" + pack.pack.string() + "' pack is damaged"), String::npos) << e;
    }
}

TEST(ZipFile, AMemberIsDamagedWhenItsHeadersDisagreeOrItDeclaresMoreThanThePackCanHold)
{
    // A few hundred bytes of pack must never make a reader allocate gigabytes.
    struct sCase
    {
        const char* what;
        bool stored;
        std::uint32_t size; // declared
        bool localChecksum; // the local header's checksum differs from the directory's
    };
    // Deflate shrinks data by about 1032 to 1 at best, so 200000 bytes would need at least 194
    // packed ones, far more than these 36 characters take. The last case declares the true size,
    // leaving the checksum as the one difference.
    const sCase cases[] = {
        {"stored, 3 GiB", true, 0xC0000000u, false},
        {"deflated, 3 GiB", false, 0xC0000000u, false},
        {"stored, one byte more", true, static_cast<std::uint32_t>(ALPHABET.size() + 1), false},
        {"deflated, beyond deflate's ratio", false, 200000u, false},
        {"local checksum", true, static_cast<std::uint32_t>(ALPHABET.size()), true},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        sOneMember pack(ALPHABET, c.stored);
        TestSupport::declareSize(pack.pack, c.size);
        if (c.localChecksum)
            TestSupport::declareLocalChecksum(pack.pack, 0x12345678u);
        try
        {
            // The error has to come from opening, before a caller can size a buffer by getSize().
            pack.open();
            FAIL() << "opened, declaring " << pack.file->getSize() << " bytes";
        }
        catch (const cString& e)
        {
            // rfind with position 0 tests whether the text starts this way; whatever follows is
            // left free.
            EXPECT_EQ(e.rfind("The file 'member.txt' in the '" + pack.pack.string() + "' pack is damaged: ", 0), 0u)
                << e;
        }
    }
}

TEST(ZipFile, ReadingInPiecesStillChecksTheDataAtTheEnd)
{
    sOneMember good(ALPHABET, true);
    good.open();
    char piece[10];
    ULong total = 0;
    // 36 bytes in pieces of 10 come as 10, 10, 10 and 6, and then 0 ends the loop.
    for (ULong count = good.file->read(piece, sizeof(piece)); count != 0; count = good.file->read(piece, sizeof(piece)))
        total += count;
    EXPECT_EQ(total, ALPHABET.size());

    sOneMember bad(ALPHABET, true);
    // These letters are at offsets 23 to 25, so the first two pieces are still intact.
    ASSERT_TRUE(TestSupport::damageFile(bad.pack, "xyz"));
    bad.open();
    EXPECT_THROW(
        {
            while (bad.file->read(piece, sizeof(piece)) != 0)
            {
            }
        },
        cString);
}

TEST(ZipFile, OpeningFailsWithThePackAndMemberNamed)
{
    sOneMember pack(ALPHABET);
    const String path = pack.pack.string();
    // Keeps the first line of the error, without the text that follows it, and returns a marker
    // when nothing was thrown.
    const auto messageOf = [](auto _open)
    {
        try
        {
            _open();
        }
        catch (const cString& e)
        {
            return e.substr(0, e.find('\n'));
        }
        return String("no error");
    };
    // The pack does hold member.txt: a null position alone makes it count as not found.
    EXPECT_EQ(messageOf([&] { cZipFile(toWide(path), "member.txt", nullptr); }),
              "Cant't find file 'member.txt' in the '" + path + "' pack.");
    EXPECT_EQ(messageOf([&] { cZipFile(toWide(path + ".missing"), "member.txt", nullptr); }),
              "Cant't open pack file '" + path + ".missing'");
}

TEST(ZipFile, APackUnderANonAsciiPathOpensThroughTheUtf8OpenFunction)
{
    sOneMember pack(ALPHABET, false, "d\xC3\xA9j\xC3\xA0 vu \xE2\x82\xAC");
    pack.open();
    EXPECT_EQ(readPackMember(*pack.file), ALPHABET);
}

TEST(ZipFile, TheUtf8OpenFunctionChoosesItsModeFromMinizipsBits)
{
    TestSupport::cTempFolder temp;
    const auto path = temp.write("file.bin", "x");
    EXPECT_EQ(zipOpenUtf8File(nullptr, nullptr, ZLIB_FILEFUNC_MODE_READ), nullptr);
    EXPECT_EQ(zipOpenUtf8File(nullptr, path.c_str(), 0), nullptr) << "no mode";
    // The create mode comes last because it empties the file.
    for (const int mode : {ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING, ZLIB_FILEFUNC_MODE_EXISTING,
                           ZLIB_FILEFUNC_MODE_CREATE})
    {
        SCOPED_TRACE(mode);
        void* stream = zipOpenUtf8File(nullptr, path.c_str(), mode);
        ASSERT_NE(stream, nullptr);
        std::fclose(static_cast<std::FILE*>(stream));
    }
    EXPECT_EQ(temp.read("file.bin"), "") << "the create mode empties the file";
}
