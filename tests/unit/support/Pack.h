#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport
{
/// One entry of a test pack. A name ending with "/" is a folder entry.
struct sPackMember
{
    std::string name;
    std::string data;
    bool stored = false; // kept uncompressed, so tests can find and damage its bytes in the pack
};

/// Writes a zip pack with minizip's zip API, members in the given order; creates the folders.
void writePack(const std::filesystem::path& _path, const std::vector<sPackMember>& _members);

/// Sets the uncompressed size that every member's local header and directory entry declare.
void declareSize(const std::filesystem::path& _path, std::uint32_t _size);
/// Sets the checksum that every member's local header declares; the directory keeps the true one.
void declareLocalChecksum(const std::filesystem::path& _path, std::uint32_t _crc);

/// Flips the first byte of the first occurrence of _needle in the file; false when it is not there.
bool damageFile(const std::filesystem::path& _path, const std::string& _needle);
} // namespace TestSupport
