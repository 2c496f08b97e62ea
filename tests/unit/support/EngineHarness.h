#pragma once
#include "engine/base/Types.h"
#include "engine/loop/Engine.h"
#include "platform/d3d8/recording/RecordingDevice.h"
#include "platform/mmtimer/Timer.h"
#include "platform/win/Types.h"
#include "tests/unit/support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cView;
}

namespace TestSupport
{
/// The whole engine, headless: the headless window backend, the recording graphics device and a
/// manual clock, on a data folder built in a temporary folder. Frames advance by a fixed step of the
/// manual clock and never wait. XDG_DATA_HOME points into the temporary folder while the harness lives,
/// so the per-user folder (settings, profiles) starts empty in every test.
///
///     cEngineHarness harness;                   // a data folder with the files the engine needs
///     harness.data("UI/Panel.xml", "...");       // add files before start
///     harness.start();                          // builds the engine (and runs its start-up callback)
///     harness.stepFrames(3);                    // messages first, then one frame each, 16 ms apart
///     harness.device().draws();                 // what the recording device was asked to draw
///
/// The harness owns the engine; its destructor runs the shut-down callback and deletes the engine, so
/// one test leaves nothing behind for the next. See tests/unit/engine/HelloEngine.test.cpp and
/// docs/testing.md.
class cEngineHarness
{
public:
    struct sOptions
    {
        Engine::UInt frame_ms = 16;             // clock step before every frame
        Engine::Bool sound = false;             // make the sound mixer, on a fake audio device (FakeSoundDevice.h)
        Engine::Bool sound_device_opens = true; // false: the mixer finds no audio device and runs silently
        Engine::Bool (*init_callback)(void*) = nullptr;
        Engine::Bool (*release_callback)(void*) = nullptr;
        void (*display_lost_callback)(void*, std::vector<Engine::String>&) = nullptr;
        void* callback_data = nullptr;
        Engine::Bool absolute_data_folder = false; // name the data folder by its absolute path
        Platform::HWND window = nullptr;           // a window of the test's own for the engine to draw in
        /// The per-user folder's parent; empty: a fresh one inside the harness's temporary folder. Two
        /// harnesses in a row given the same folder (one the test owns, such as a cTempFolder) carry
        /// settings, profiles and the level save from the first into the second.
        std::filesystem::path user_home{};
    };

    cEngineHarness();
    explicit cEngineHarness(const sOptions& _options);
    ~cEngineHarness();
    cEngineHarness(const cEngineHarness&) = delete;
    cEngineHarness& operator=(const cEngineHarness&) = delete;

    /// Writes (or overwrites) a file of the data folder, relative path with "/". Call before start.
    void data(const std::string& _name, const std::string& _content) const;
    const std::filesystem::path& dataFolder() const { return m_dataFolder; }
    /// The per-user folder's parent ($XDG_DATA_HOME while the harness lives).
    std::filesystem::path userHome() const
    {
        return m_options.user_home.empty() ? m_temp.path() / "home" : m_options.user_home;
    }

    /// Builds the engine on the data folder and runs its start-up callback.
    void start();
    Engine::cEngine& engine() { return *m_engine; }
    Platform::HWND window() const;

    /// Runs the message loop until _count frames have run (each after a clock step of frame_ms), or
    /// until the quit message. Returns the number of frames run.
    Engine::UInt stepFrames(Engine::UInt _count = 1);
    /// True once the loop has removed the quit message.
    Engine::Bool hasQuit() const { return m_quit; }

    /// Queues a window message for the engine's window, as the system would.
    void post(Platform::UINT _message, Platform::WPARAM _wParam = 0, Platform::LPARAM _lParam = 0);
    /// Puts the mouse cursor at a screen position (the next frame reads it).
    void setCursor(int _x, int _y);
    /// Presses or releases the key or button of a control code (520 left press, 512 left release) on the
    /// input devices and lets the input object dispatch it now, outside a frame.
    void control(Engine::UInt _code);
    /// The same press or release, left on the devices for the next frame's input step to dispatch.
    void feed(Engine::UInt _code);
    /// Moves the cursor, steps one frame (the hover pass), then presses and releases the left button.
    void click(int _x, int _y);

    Platform::cManualClock& clock() { return m_clock; }

    /// The graphics device: it keeps every call and draw (see cRecordingDevice), draws nothing.
    Platform::cRecordingDevice& device();

private:
    sOptions m_options;
    cTempFolder m_temp;
    std::filesystem::path m_dataFolder;
    Platform::cManualClock m_clock{1000};
    std::string m_oldXdg;
    Engine::Bool m_hadXdg = false;
    std::string m_dataFolderName; // the record keeps a pointer to it
    std::unique_ptr<Engine::cEngine> m_engine;
    Engine::Bool m_started = false;
    Engine::Bool m_quit = false;
};
} // namespace TestSupport
