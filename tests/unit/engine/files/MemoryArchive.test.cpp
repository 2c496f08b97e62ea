/*
 * Checks the limits of the in-memory archives: reads stop at the end of the data, seeks are
 * clamped when reading and grow the buffer when writing. The write archive keeps its written size
 * apart from the length of its buffer.
 */
#include "engine/files/MemoryArchive.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

TEST(MemoryArchive, AReadPastTheEndCopiesWhatIsLeftAndReportsTheEnd)
{
    const char bytes[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    cMemoryReadArchive archive(bytes, 8);
    archive.seek(6);
    char block[10];
    std::memset(block, '*', sizeof(block));
    // From position 6 only two of the 8 bytes are left, so g and h are copied and the position
    // stops at 8.
    archive.transfer(block, 10);

    EXPECT_EQ(std::string(block, 3), "gh*") << "bytes past the data stay as they were";
    EXPECT_EQ(archive.tell(), 8u);
    EXPECT_EQ(archive.getState(), cMemoryReadArchive::END_REACHED);
    EXPECT_TRUE(archive.atEnd());
}

TEST(MemoryArchive, ASeekPastTheDataLandsOnTheLastByteOrTheStart)
{
    const char bytes[8] = {};
    cMemoryReadArchive archive(bytes, 8);
    archive.seek(20);
    // 20 is clamped to 8 - 1 = 7. An empty archive has no last byte, so its position becomes 0.
    EXPECT_EQ(archive.tell(), 7u);

    cMemoryReadArchive empty;
    empty.seek(5);
    EXPECT_EQ(empty.tell(), 0u);
    unsigned char byte = 0x55;
    empty << byte;
    EXPECT_EQ(byte, 0x55) << "nothing to read leaves the byte";
}

TEST(MemoryArchive, AWriteGrowsWithAMarginAndTracksTheWrittenExtent)
{
    cMemoryWriteArchive archive;
    char four[4] = {'1', '2', '3', '4'};
    archive.transfer(four, 4);
    EXPECT_EQ(archive.size(), 4u);
    // 4 bytes needed plus a margin of 256.
    EXPECT_EQ(archive.bufferLength(), 260u);

    archive.seek(2);
    // Writing four bytes from position 2 keeps "12" and ends at 6, so the size grows by two only.
    archive.transfer(four, 4);
    EXPECT_EQ(archive.size(), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(archive.data()), 6), "121234");

    archive.transfer(four, 0);
    EXPECT_EQ(archive.tell(), 6u) << "an empty transfer does nothing";
}

TEST(MemoryArchive, ASeekBeyondTheBufferGrowsItButNotTheSize)
{
    cMemoryWriteArchive archive;
    archive.seek(100);
    // 100 + 256 = 356. Seeking writes nothing, so the size stays 0 and position 100 counts as the
    // end.
    EXPECT_EQ(archive.bufferLength(), 356u);
    EXPECT_EQ(archive.size(), 0u);
    EXPECT_TRUE(archive.atEnd());
}

TEST(MemoryArchive, TheByteOperatorWritesAndReadsThroughTransfer)
{
    cMemoryWriteArchive out;
    unsigned char written = 0x41;
    out << written;

    cMemoryReadArchive in(out.data(), out.size());
    unsigned char read = 0;
    in << read;
    EXPECT_EQ(read, 0x41);
}

TEST(MemoryArchive, TheInterfaceDefaultsKnowNoPositionAndNoEnd)
{
    iArch plain;
    // 0xFFFFFFFF is the answer of an archive that has no position or size.
    EXPECT_EQ(plain.tell(), 0xFFFFFFFFu);
    EXPECT_EQ(plain.size(), 0xFFFFFFFFu);
    EXPECT_FALSE(plain.atEnd());
    EXPECT_FALSE(plain.flag());
}
