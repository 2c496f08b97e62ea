#pragma once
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

/// Flips the first byte of the first occurrence of _needle in the file; false when it is not there.
bool damageFile(const std::filesystem::path& _path, const std::string& _needle);
} // namespace TestSupport
