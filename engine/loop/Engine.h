#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "platform/win/Types.h"

#include <vector>

namespace Engine
{
/// The start-up record: filled by the main body, read by the engine while it is built. The engine
/// writes the handle of the window it creates back into h_wnd.
struct sContext
{
    Platform::HWND h_wnd = nullptr;            // null: the engine makes its own window
    Platform::HINSTANCE h_instance = nullptr;  // the program's module instance
    Bool no_sound = false;                     // no sound mixer at all
    Bool (*init_callback)(void*) = nullptr;    // run once before the message loop
    Bool (*release_callback)(void*) = nullptr; // run once after it
    /// Run when the connection to the display is lost, just before the process ends: keeps what a quit
    /// keeps without touching the window or any device, and names each thing kept in _kept for the log.
    void (*display_lost_callback)(void*, std::vector<String>& _kept) = nullptr;
    void* callback_data = nullptr;
    const char* data_folder = "Data";                   // relative to the executable's folder
    Bool single_instance = true;                        // a running instance is brought forward and this one ends
    Bool (*file_filter)(const String& _name) = nullptr; // which packs the file manager indexes
    Bool engine_flag = false;                           // kept and returned; nothing else reads it
};

/// The engine instance guard and its callbacks.
class cEngineBase : public cSingleton<cEngineBase>
{
public:
    explicit cEngineBase(const sContext& _context);
    ~cEngineBase() noexcept(false) override;

    virtual void process();
    virtual void switchFullscreen() {}
    virtual Bool initialize();
    virtual Bool release();
    virtual Bool getContextFlag() const { return engine_flag; }
    virtual void drainMessages() {}
    virtual Platform::HWND getHWND() const = 0;
    virtual Platform::HINSTANCE getHINSTANCE() const = 0;

    void (*idle_callback)(void*) = nullptr; // the application's per-frame hook
    void* idle_data = nullptr;

protected:
    Bool (*init_callback)(void*);
    Bool (*release_callback)(void*);
    void (*display_lost_callback)(void*, std::vector<String>&);
    void* callback_data;
    Bool engine_flag;
};

/// The engine shell: one instance per window class, the services it creates in a fixed order, the
/// main window and the message loop that runs a frame whenever the queue is empty.
class cEngine : public cEngineBase
{
public:
    /// Builds every engine service; ends the process (code 0) when another instance is running.
    explicit cEngine(sContext& context);
    ~cEngine() noexcept(false) override;

    static cEngine* getInstance() { return static_cast<cEngine*>(cEngineBase::getInstance()); }

    enum class eLoopStep
    {
        Message, // one window message was dispatched
        Frame,   // the queue was empty: one frame ran
        Quit,    // the quit message was removed
    };

    /// Runs until the quit message: the start-up callback first, the shut-down callback last.
    void process() override;
    /// One turn of the message loop (what process repeats between the two callbacks).
    eLoopStep step();
    void switchFullscreen() override;
    /// Dispatches messages until the quit message, without frame work.
    void drainMessages() override;
    Platform::HWND getHWND() const override { return m_window; }
    Platform::HINSTANCE getHINSTANCE() const override { return m_instance; }

    Platform::HWND createWindow(Platform::HINSTANCE _h_instance, WString _window_class_name);
    /// The class createWindow registered; empty when the window was handed in.
    const WString& getWindowClassName() const { return m_className; }
    /// The data folder the file manager was given: the executable's folder + data_folder.
    const WString& getDataFolder() const { return m_dataFolder; }

private:
    Platform::HINSTANCE m_instance;
    Platform::HWND m_window;
    WString m_className;
    WString m_dataFolder;
};

/// A new engine, or null when memory runs out.
cEngine* createEngine(sContext& _context);

/// The window procedure of the engine's window class.
Platform::LRESULT WndProc(Platform::HWND _window, Platform::UINT _message, Platform::WPARAM _wParam,
                          Platform::LPARAM _lParam);
} // namespace Engine
