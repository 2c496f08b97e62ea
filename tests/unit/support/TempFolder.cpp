/*
 * Gives a test a folder of its own with helpers to write and read files in it. The constructor
 * claims the folder, and the destructor deletes it with its contents.
 */
#include "tests/unit/support/TempFolder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace TestSupport
{
cTempFolder::cTempFolder()
{
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        auto candidate = base / ("sunstones-test-" + std::to_string(device()));
        // create_directory returns false when the folder already exists, so a name in use leads to
        // another attempt, not to a shared folder.
        if (std::filesystem::create_directory(candidate))
        {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

cTempFolder::~cTempFolder()
{
    std::error_code ignored;
    // A test may have taken away access to the folder, which would stop its removal. The
    // error_code overloads keep filesystem errors from throwing out of the destructor.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path cTempFolder::write(const std::string& _name, const std::string& _content) const
{
    const auto full = m_path / _name;
    std::filesystem::create_directories(full.parent_path());
    // Binary mode keeps line endings as given; an existing file is replaced.
    std::ofstream out(full, std::ios::binary);
    out << _content;
    return full;
}

std::string cTempFolder::read(const std::string& _name) const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(m_path / _name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace TestSupport
