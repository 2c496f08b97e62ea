#pragma once
#include <filesystem>
#include <string>

namespace TestSupport
{
/// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class cTempFolder
{
public:
    cTempFolder();
    ~cTempFolder();
    cTempFolder(const cTempFolder&) = delete;
    cTempFolder& operator=(const cTempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    /// Writes _content to the relative path _name, creating its folders; returns the full path.
    std::filesystem::path write(const std::string& _name, const std::string& _content) const;
    std::string read(const std::string& _name) const;

private:
    std::filesystem::path m_path;
};
} // namespace TestSupport
