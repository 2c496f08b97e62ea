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
        if (zipOpenNewFileInZip(pack, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK ||
            zipWriteInFileInZip(pack, member.data.data(), static_cast<unsigned>(member.data.size())) != ZIP_OK ||
            zipCloseFileInZip(pack) != ZIP_OK)
        {
            zipClose(pack, nullptr);
            throw std::runtime_error("cannot write " + member.name + " into " + _path.string());
        }
    }
    zipClose(pack, nullptr);
}

bool damageFile(const std::filesystem::path& _path, const std::string& _needle)
{
    std::string bytes;
    {
        std::ifstream input(_path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(input), {});
    }
    const std::size_t at = bytes.find(_needle);
    if (at == std::string::npos)
        return false;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    std::ofstream(_path, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}
} // namespace TestSupport
