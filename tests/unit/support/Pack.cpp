/*
 * Writes zip packs through minizip and then falsifies finished ones, so that readers can be tried
 * on damaged data or lying headers. The altering functions load the whole file, change bytes in
 * place and write it back. They keep its length, so the offsets in the zip directory still hold.
 * They work on a pack that writePack has already closed.
 */
#include "tests/unit/support/Pack.h"

#include <minizip/zip.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace TestSupport
{
void writePack(const std::filesystem::path& _path, const std::vector<sPackMember>& _members)
{
    std::filesystem::create_directories(_path.parent_path());
    zipFile pack = zipOpen(_path.c_str(), APPEND_STATUS_CREATE);
    if (!pack)
        throw std::runtime_error("cannot create the test pack " + _path.string());
    for (const sPackMember& member : _members)
    {
        zip_fileinfo info{};
        const int method = member.stored ? 0 : Z_DEFLATED;
        // The calls depend on each other, and the short-circuit stops at the first failure.
        if (zipOpenNewFileInZip(pack, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK ||
            zipWriteInFileInZip(pack, member.data.data(), static_cast<unsigned>(member.data.size())) != ZIP_OK ||
            zipCloseFileInZip(pack) != ZIP_OK)
        {
            // Closes the archive before throwing, so the handle is not leaked; an incomplete file
            // stays on disk.
            zipClose(pack, nullptr);
            throw std::runtime_error("cannot write " + member.name + " into " + _path.string());
        }
    }
    // Closing writes the central directory, without which the file is not a readable zip.
    zipClose(pack, nullptr);
}

bool damageFile(const std::filesystem::path& _path, const std::string& _needle)
{
    // The inner scope closes the input before the same path is opened for truncation.
    std::string bytes;
    {
        std::ifstream input(_path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(input), {});
    }
    const std::size_t at = bytes.find(_needle);
    if (at == std::string::npos)
        return false;
    // One bit changes, 'a' becoming 'A', so a stored member keeps its size but no longer matches
    // its checksum.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    std::ofstream(_path, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}
namespace
{
// Local headers ("PK\3\4") keep the checksum at 14 and the uncompressed size at 22; directory entries
// ("PK\1\2") the uncompressed size at 24.
void patchHeaders(const std::filesystem::path& _path, const std::string& _signature, std::size_t _offset,
                  std::uint32_t _value)
{
    std::string bytes;
    {
        std::ifstream input(_path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(input), {});
    }
    // Searches raw bytes instead of walking the zip structure, so member data should not contain
    // the signature. The 46 bytes are the fixed part of a directory entry and keep each patched
    // field inside the buffer. Values go in low byte first: 0x12345678 is stored as 78 56 34 12.
    for (std::size_t at = bytes.find(_signature); at != std::string::npos && at + 46 <= bytes.size();
         at = bytes.find(_signature, at + 4))
        for (int i = 0; i < 4; ++i)
            bytes[at + _offset + i] = static_cast<char>((_value >> (8 * i)) & 0xFF);
    std::ofstream(_path, std::ios::binary | std::ios::trunc) << bytes;
}

const std::string LOCAL_HEADER("PK\3\4", 4);
const std::string DIRECTORY_ENTRY("PK\1\2", 4);
} // namespace

void declareSize(const std::filesystem::path& _path, std::uint32_t _size)
{
    // Both places get the same size, so the headers agree with each other and disagree just with
    // the data.
    patchHeaders(_path, LOCAL_HEADER, 22, _size);
    patchHeaders(_path, DIRECTORY_ENTRY, 24, _size);
}

void declareLocalChecksum(const std::filesystem::path& _path, std::uint32_t _crc)
{
    patchHeaders(_path, LOCAL_HEADER, 14, _crc);
}
} // namespace TestSupport
