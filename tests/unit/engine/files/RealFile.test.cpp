/*
 * Exercises cRealFile against real files that each test writes into its own temporary folder.
 * Calls within a test share one file position, so reads, writes and seeks depend on the order they
 * run in. Failures after opening show up as returned counts or offsets, while a failed open throws
 * a string. The folder is declared before the file objects, so they are destroyed first.
 */
#include "engine/files/RealFile.h"

#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{
constexpr ULong READ_WRITE = cRealFile::GENERIC_READ | cRealFile::GENERIC_WRITE;

std::string readAll(iFile& _file)
{
    // The buffer is sized for the whole file, then cut to the count actually read, because reading
    // starts at the current position: from offset 4 of ten bytes, 10 zeros shrink to 6 characters.
    std::string bytes(_file.getSize(), '\0');
    bytes.resize(_file.read(bytes.data(), bytes.size()));
    return bytes;
}
} // namespace

TEST(RealFile, ReadsOnWhereTheLastReadStoppedAndKeepsItsSize)
{
    TestSupport::cTempFolder temp;
    const auto path = temp.write("ten.bin", "0123456789");
    cRealFile file(path.string(), cRealFile::GENERIC_READ, cRealFile::OPEN_EXISTING);

    char buffer[16] = {};
    EXPECT_EQ(file.read(buffer, 4), 4u);
    EXPECT_EQ(file.getSize(), 10u);
    EXPECT_EQ(file.read(buffer, 16), 6u) << "a long read returns what was left";
    // The second read fills the buffer from its start again, so these six bytes replace the
    // earlier "0123".
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.read(buffer, 16), 0u);
    EXPECT_EQ(file.getSize(), 10u);
    EXPECT_EQ(file.read(buffer, 0), 0u);
}

TEST(RealFile, SeeksFromEachOriginAndTreatsUnknownOriginsAsTheBeginning)
{
    TestSupport::cTempFolder temp;
    const auto path = temp.write("ten.bin", "0123456789");
    cRealFile file(path.string(), cRealFile::GENERIC_READ, cRealFile::OPEN_EXISTING);

    struct sCase
    {
        Long distance;
        Int from;
        ULong expected;
        char next; // the byte a read then gives; 0 at the end
    };
    // The rows run in order on one open file, so reordering them changes the results: the read at
    // 3 leaves the position at 4, and 4 + 2 gives the 6 of the next row.
    const sCase cases[] = {
        {0, 2, 10, 0},   // the end: size + distance
        {-4, 2, 6, '6'}, // before the end
        {3, 0, 3, '3'},  // from the beginning
        {2, 1, 6, '6'},  // from the current position, after the one-byte read at 3
        {5, 7, 5, '5'},  // an unknown origin counts from the beginning
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " from " << c.from);
        EXPECT_EQ(file.seek(c.distance, static_cast<eSeekFrom>(c.from)), c.expected);
        // Reset for each row, so that a read at the end, which stores nothing, leaves 0.
        char byte = 0;
        file.read(&byte, 1);
        EXPECT_EQ(byte, c.next);
    }
    EXPECT_EQ(file.seek(-20, eSeekFrom::Begin), 0xFFFFFFFFu) << "a failed move";
}

TEST(RealFile, CreatesEmptiesOrRefusesAsTheCreationValueSays)
{
    TestSupport::cTempFolder temp;
    const auto path = temp.write("old.txt", "old content");

    {
        cRealFile file(path.string(), READ_WRITE, cRealFile::CREATE_ALWAYS);
        EXPECT_EQ(file.getSize(), 0u) << "creating over an existing file empties it";
        EXPECT_EQ(file.write("new", 3), 3u);
        // Writing left the position at 3, the end of the file; without this seek readAll would
        // return an empty string.
        file.seek(0, eSeekFrom::Begin);
        EXPECT_EQ(readAll(file), "new");
    }
    {
        cRealFile file(path.string(), READ_WRITE, cRealFile::OPEN_EXISTING);
        EXPECT_EQ(readAll(file), "new") << "opening keeps the content";
    }

    const std::string missing = (temp.path() / "missing.txt").string();
    try
    {
        cRealFile file(missing, cRealFile::GENERIC_READ, cRealFile::OPEN_EXISTING);
        FAIL() << "a missing file opened";
    }
    catch (const String& e)
    {
        // The thrown type follows the path's type: a narrow path throws String, a wide one
        // WString, so a handler for one does not catch the other.
        EXPECT_EQ(e, "Can't open file \"" + missing + "\".");
    }
    // Widening character by character is right only while the temporary path is ASCII.
    const WString wideMissing(missing.begin(), missing.end());
    try
    {
        cRealFile file(wideMissing, cRealFile::GENERIC_READ, 3);
        FAIL() << "a missing file opened";
    }
    catch (const WString& e)
    {
        EXPECT_EQ(e, L"Can't open file \"" + wideMissing + L"\".");
    }
}

TEST(RealFile, AccessFlagsChooseWhatTheFileAllows)
{
    TestSupport::cTempFolder temp;
    const auto path = temp.write("data.txt", "abc");

    cRealFile readOnly(path.string(), cRealFile::GENERIC_READ, cRealFile::OPEN_EXISTING);
    EXPECT_EQ(readOnly.write("x", 1), 0u);
    cRealFile neither(path.string(), 0, cRealFile::OPEN_EXISTING);
    EXPECT_EQ(neither.write("x", 1), 0u) << "no flag opens for reading";

    cRealFile writeOnly(path.string(), cRealFile::GENERIC_WRITE, cRealFile::OPEN_EXISTING);
    char byte = 0;
    EXPECT_EQ(writeOnly.read(&byte, 1), 0u);
    EXPECT_EQ(writeOnly.write("X", 1), 1u);
    writeOnly.close();
    // Opening an existing file for writing does not empty it: one byte replaces "a" and "bc"
    // stays.
    EXPECT_EQ(temp.read("data.txt"), "Xbc");
}

TEST(RealFile, AClosedFileAnswersZeroAndClosesTwiceHarmlessly)
{
    TestSupport::cTempFolder temp;
    const auto path = temp.write("data.txt", "abc");
    cRealFile file(path.string(), READ_WRITE, cRealFile::OPEN_EXISTING);
    file.close();
    file.close();
    char byte = 0;
    EXPECT_EQ(file.getSize(), 0u);
    // A closed file gives 0 here, unlike the 0xFFFFFFFF of a failed move on an open one.
    EXPECT_EQ(file.seek(1, eSeekFrom::Begin), 0u);
    EXPECT_EQ(file.read(&byte, 1), 0u);
    EXPECT_EQ(file.write("x", 1), 0u);
}
