// Replays files through a libFuzzer entry point, for builds without libFuzzer: every argument is a
// file or a folder of files (the seed corpus). Exits non-zero when an input cannot be read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
bool replay(const std::filesystem::path& _file)
{
    std::ifstream in(_file, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file() && replay(entry.path()))
                    ++replayed;
        }
        else if (!replay(path))
        {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        else
            ++replayed;
    }
    LLVMFuzzerTestOneInput(nullptr, 0); // the empty input is always worth one run
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
