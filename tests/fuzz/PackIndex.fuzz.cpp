// A damaged or truncated pack given to the pack finder and to member reads: every failure must be
// a thrown error, never a crash or a read outside the data.
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/ZipFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
const std::string& packPath()
{
    // The random name is picked once per process, so parallel runs do not overwrite each other's
    // pack and each input reuses the same path.
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("fuzz-pack-index-" + std::to_string(std::random_device()()) + ".pack"))
                                        .string();
    return path;
}

// Opens each member by its recorded position, with a try block of its own, so one that throws does
// not keep the rest from being read.
void readMembers(const std::vector<unz_file_pos>& _positions)
{
    std::vector<char> buffer(4096);
    for (const unz_file_pos& position : _positions)
    {
        try
        {
            Engine::cZipFile member(Engine::toWide(packPath()), "member", &position);
            // Reads until a call returns 0, which leaves the position at the end; the seek to 3
            // below then has to go backwards.
            while (member.read(buffer.data(), buffer.size()) != 0)
            {
            }
            member.seek(3, Engine::eSeekFrom::Begin);
            member.read(buffer.data(), 16);
            member.seek(2, Engine::eSeekFrom::End);
            member.read(buffer.data(), 16);
        }
        catch (const Engine::String&)
        {
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        // The inner block closes the stream, so the bytes are written out before findOpen opens
        // the path.
        std::ofstream out(packPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<unz_file_pos> positions;
    Engine::cZipFile::ZIP_FILE finder = nullptr;
    try
    {
        finder = Engine::cZipFile::findOpen(packPath());
        Engine::String name;
        // At most eight positions are kept, which bounds the work on a pack that lists many
        // members.
        for (bool found = Engine::cZipFile::findFirstFile(finder, name); found && positions.size() < 8;
             found = Engine::cZipFile::findNextFile(finder, name))
        {
            // Zeroed first because the result of unzGetFilePos is not checked.
            unz_file_pos position{};
            unzGetFilePos(finder, &position);
            positions.push_back(position);
        }
    }
    catch (const Engine::String&)
    {
    }
    catch (const char*)
    {
    }
    // The finder is declared outside the try block so that it is closed after a throw in the walk
    // too; it is still null if findOpen threw.
    if (finder)
        Engine::cZipFile::findClose(finder);
    // Positions recorded before a throw are still tried.
    readMembers(positions);
    return 0;
}
