// The tests' main. CTest runs each test in a process of its own, many side by side in the same folder: the
// logs ("syslog.log") and files a test leaves in the current folder would mix with its neighbours', and a
// test that counts lines of its log would count theirs. A process that runs one test therefore works in a
// folder named after it, where its log is kept for a look after a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
std::string folderFor(const std::string& _filter)
{
    if (_filter.empty() || _filter.find_first_of("*?:-") != std::string::npos)
        return {};
    std::string name = _filter;
    for (char& letter : name)
        if (letter == '/')
            letter = '_';
    return name;
}
} // namespace

int main(int _argc, char** _argv)
{
    testing::InitGoogleTest(&_argc, _argv);
    if (const std::string name = folderFor(GTEST_FLAG_GET(filter)); !name.empty())
    {
        const std::filesystem::path folder = std::filesystem::current_path() / "alone" / name;
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    return RUN_ALL_TESTS();
}
