#pragma once
#include "engine/base/Text.h"
#include "engine/files/FileManager.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace TestSupport
{
/// A data folder and a per-user folder in a temporary folder, with the file manager and the resource
/// manager started over them on demand. XDG_DATA_HOME points into the temporary folder while it lives.
/// The data folder starts with a "sys/constants.xml" naming the per-user folder "user".
class cDataFolder
{
public:
    cDataFolder()
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_hadXdg = old != nullptr;
        m_oldXdg = old ? old : "";
        setenv("XDG_DATA_HOME", (m_folder.path() / "home").c_str(), 1);
        data("sys/constants.xml", "<c><game app_directory='user'/></c>");
    }
    ~cDataFolder()
    {
        stop();
        if (m_hadXdg)
            setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    cDataFolder(const cDataFolder&) = delete;
    cDataFolder& operator=(const cDataFolder&) = delete;

    /// Writes a file of the data folder; call before start.
    void data(const std::string& _name, const std::string& _content) const
    {
        m_folder.write("data/" + _name, _content);
    }
    /// Writes a file of the per-user folder; call before start.
    void user(const std::string& _name, const std::string& _content) const
    {
        m_folder.write(userPath(_name), _content);
    }
    std::string readUser(const std::string& _name) const { return m_folder.read(userPath(_name)); }
    std::filesystem::path userFolder() const { return m_folder.path() / "home/user"; }
    /// The per-user folder's root: the folder named by "app_directory" lies below it.
    std::filesystem::path homeFolder() const { return m_folder.path() / "home"; }

    /// Starts the file manager and, when asked, the resource manager.
    void start(bool _withResources = true) { startOn(m_folder.path() / "data", _withResources); }
    /// The same on another data folder, such as the game's own; the per-user folder stays here.
    void startOn(const std::filesystem::path& _dataFolder, bool _withResources = true)
    {
        m_files = std::make_unique<Engine::cFileManager>("pack", Engine::toWide(_dataFolder.string() + "/"));
        if (_withResources)
            m_resources = std::make_unique<Engine::cResourceManager>();
    }
    /// Ends the resource manager, then the file manager.
    void stop()
    {
        m_resources.reset();
        m_files.reset();
    }

private:
    static std::string userPath(const std::string& _name) { return "home/user/" + _name; }

    cTempFolder m_folder;
    bool m_hadXdg = false;
    std::string m_oldXdg;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
};
} // namespace TestSupport
