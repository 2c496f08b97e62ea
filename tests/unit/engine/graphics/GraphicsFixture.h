/*
 * Swaps the window, clock and Direct3D factory for test doubles before each test and puts them
 * back afterwards. A test first fills m_setup and m_data_files, calls useConfig if it needs files,
 * then create, and only then asks for device(). The factory reads m_setup at the moment it is
 * called, so changes made after create do not reach that adapter. What the test draws through
 * frame can then be read back from the recording device.
 */
#pragma once
// The graphics tests' fixture: a headless window, a recording adapter and, on demand, the data folder with
// its managers.
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/files/FileManager.h"
#include "engine/files/Settings.h"
#include "engine/graphics/Atlas.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SpriteBatcher.h"
#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/engine/graphics/JpegReader.h"
#include "tests/unit/support/TempFolder.h"

#include "platform/d3d8/recording/RecordingDevice.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"
#include "platform/mmtimer/Timer.h"
#include "platform/win/headless/Headless.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace GraphicsTest
{
using namespace Engine;
using namespace Platform;

inline LRESULT testWndProc(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM _lParam)
{
    return DefWindowProc(_hwnd, _message, _wParam, _lParam);
}

// Corners run top left, top right, bottom left, bottom right, so square(0, 0, 10) gives (0,0),
// (10,0), (0,10), (10,10).
inline sSprite square(Float _left, Float _top, Float _size)
{
    sSprite s;
    s.corners[0].position = {_left, _top};
    s.corners[1].position = {_left + _size, _top};
    s.corners[2].position = {_left, _top + _size};
    s.corners[3].position = {_left + _size, _top + _size};
    return s;
}

// The constants and settings a test gives the device, written as the data folder's files.
struct sConfig
{
    std::string graphics_constants;
    std::string graphics_settings;
    std::string other_constants = {}; // whole sections after "graphics"
};

// A headless window, a recording adapter, a clock that sleeps instantly and, when a test asks for
// them, the file manager, resource manager, constants and settings over a data folder of its own.
class cGraphicsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setWindowBackend(eWindowBackend::Headless);
        Headless::reset();
        setClock(&m_clock);
        setDirect3DFactory(
            [this]
            {
                auto adapter = std::make_unique<cRecordingDirect3D>();
                // The pointer is taken before the adapter is handed over, because the returned
                // unique_ptr gives up ownership. m_adapter only borrows it.
                m_adapter = adapter.get();
                adapter->setup() = m_setup;
                return std::unique_ptr<IDirect3D8>(std::move(adapter));
            });
        WNDCLASSEX window_class;
        window_class.lpfnWndProc = testWndProc;
        window_class.lpszClassName = L"GraphicsTest";
        RegisterClassEx(&window_class);
        m_hwnd = CreateWindowEx(0, L"GraphicsTest", L"Graphics", WS_CAPTION | WS_SYSMENU, 0, 0, 640, 480, nullptr,
                                nullptr, nullptr, nullptr);
    }

    void TearDown() override
    {
        // Members go in the reverse of the order they were made. The factory is cleared because
        // its lambda holds this fixture, and the clock because it points at a member.
        m_graphics.reset();
        m_settings.reset();
        m_constants.reset();
        m_resources.reset();
        m_files.reset();
        setDirect3DFactory({});
        setClock(nullptr);
        Headless::reset();
        if (m_folder)
            unsetenv("XDG_DATA_HOME");
    }

    // Writes the files first and starts the managers afterwards, because the constants and
    // settings are read through the file manager. Entries added to m_data_files after this call
    // are not written. The user folder lies inside the temporary one, which keeps a test away from
    // the real one.
    void useConfig(const sConfig& _config)
    {
        m_folder.emplace();
        m_folder->write("data/sys/constants.xml", "<constants><game app_directory=\"GraphicsTest\"/><graphics " +
                                                      _config.graphics_constants + "/>" + _config.other_constants +
                                                      "</constants>");
        for (const auto& [name, content] : m_data_files)
            m_folder->write("data/" + name, content);
        m_folder->write("data/sys/settings.xml", "<main><graphics " + _config.graphics_settings + "/></main>");
        setenv("XDG_DATA_HOME", (m_folder->path() / "user").c_str(), 1);
        m_files = std::make_unique<cFileManager>("pack", (m_folder->path() / "data").wstring());
        m_resources = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_settings = std::make_unique<cSettings>("sys/settings.xml");
    }

    // A new cGraphics is built before the assignment destroys an old one, so a test that creates
    // several resets m_graphics in between.
    cGraphics& create()
    {
        m_graphics = std::make_unique<cGraphics>(m_hwnd);
        registerTextureResources();
        return *m_graphics;
    }

    // Needs create() first, since m_adapter is null until the factory has run.
    cRecordingDevice& device() { return *m_adapter->getDevice(); }

    // One whole frame: the render calls of _draw between beginRender and endRender.
    template <class F> void frame(F&& _draw)
    {
        m_graphics->beginRender();
        _draw(*m_graphics);
        m_graphics->endRender();
    }

    std::map<std::string, std::string> m_data_files; // written into the data folder by useConfig
    cManualClock m_clock;
    sRecordingSetup m_setup;
    cRecordingDirect3D* m_adapter = nullptr;
    HWND m_hwnd = nullptr;
    std::optional<TestSupport::cTempFolder> m_folder;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_resources;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cSettings> m_settings;
    std::unique_ptr<cGraphics> m_graphics;
};

// Returns the text of a thrown cString, or an empty string when the call returns normally.
// Exceptions of other types pass through to the test framework.
inline std::string thrownText(const std::function<void()>& _call)
{
    try
    {
        _call();
    }
    catch (const cString& e)
    {
        return e;
    }
    return "";
}
} // namespace GraphicsTest
