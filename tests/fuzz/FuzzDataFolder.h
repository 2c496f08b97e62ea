#pragma once
// A data folder for harnesses that load through the file manager: a fresh folder below TMPDIR (use a
// tmpfs such as /dev/shm, so that it lives in memory) with "sys/constants.xml", and a per-user folder
// beside it. Harnesses write their input into it and start the file manager and the resource manager
// over it; anything they throw at the start is a refused input.
#include "engine/base/Text.h"
#include "engine/files/FileManager.h"
#include "engine/resources/ResourceManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace FuzzSupport
{
class cDataFolder
{
public:
    cDataFolder()
        : m_root(std::filesystem::temp_directory_path() / ("sunstones-fuzz-" + std::to_string(std::random_device()())))
    {
        std::filesystem::create_directories(m_root / "data/sys");
        write("sys/constants.xml", "<c><game app_directory='fuzz'/></c>");
        setenv("XDG_DATA_HOME", (m_root / "home").c_str(), 1);
    }
    ~cDataFolder()
    {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    cDataFolder(const cDataFolder&) = delete;
    cDataFolder& operator=(const cDataFolder&) = delete;

    /// The full path of a file of the data folder.
    std::string path(const std::string& _name) const { return (m_root / "data" / _name).string(); }
    /// Writes a file of the data folder (its folders must exist).
    void write(const std::string& _name, const std::string& _bytes)
    {
        std::ofstream(m_root / "data" / _name, std::ios::binary | std::ios::trunc) << _bytes;
    }

    /// Indexes the folder anew, with a resource manager that holds no documents yet. Stop again before
    /// the program ends: the file manager must not outlive the engine's own statics.
    void start()
    {
        stop();
        m_files = std::make_unique<Engine::cFileManager>("pack", Engine::toWide((m_root / "data").string() + "/"));
        m_resources = std::make_unique<Engine::cResourceManager>();
    }
    void stop()
    {
        m_resources.reset();
        m_files.reset();
    }

private:
    std::filesystem::path m_root;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
};
} // namespace FuzzSupport
