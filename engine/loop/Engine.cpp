#include "engine/loop/Engine.h"

#include "engine/base/ErrorReport.h"
#include "engine/base/Log.h"
#include "engine/base/StartupTrace.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/files/FileManager.h"
#include "engine/files/Settings.h"
#include "engine/files/StringManager.h"
#include "engine/graphics/Atlas.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ModelResources.h"
#include "engine/input/Input.h"
#include "engine/loop/detail/DisplayMode.h"
#include "engine/loop/Logic.h"
#include "engine/loop/SocialNetworkController.h"
#include "engine/loop/WheelDispatcher.h"
#include "engine/resources/ResourceGroupRecorder.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/Font.h"
#include "platform/win/System.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace Engine
{
namespace
{
constexpr int ICON_ID = 101;

String fileNamePart(const String& _path)
{
    const auto slash = _path.find_last_of('/');
    return slash == String::npos ? _path : _path.substr(slash + 1);
}

String folderPart(const String& _path)
{
    const auto slash = _path.find_last_of('/');
    return slash == String::npos ? String() : _path.substr(0, slash + 1);
}

// Deletes every service that exists, in the order that keeps each one's users alive until it goes.
void deleteServices()
{
    delete cLogic::getInstance();
    delete cStringManager::getInstance();
    delete cSoundMixer::getInstance();
    delete cTimer::getInstance();
    delete cInput::getInstance();
    delete cWheelDispatcher::getInstance();
    delete cGraphics::getInstance();
    delete cSettings::getInstance();
    delete cConstants::getInstance();
    delete cResourceManager::getInstance();
    delete cResourceGroupRecorder::getInstance();
    delete cFileManager::getInstance();
    delete cGameSocialNetworkController::getInstance();
}
// A rate the constants do not give reads as 0, which the timer takes as absent.
Float readTimeConstant(const char* _name)
{
    Float value = 0.0f;
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("Time", _name, value);
    return value;
}
} // namespace

cEngineBase::cEngineBase(const sContext& _context)
    : init_callback(_context.init_callback), release_callback(_context.release_callback),
      display_lost_callback(_context.display_lost_callback), callback_data(_context.callback_data),
      engine_flag(_context.engine_flag)
{
    setQuitDrain([] { cEngineBase::getInstance()->drainMessages(); });
}

cEngineBase::~cEngineBase() noexcept(false)
{
    setQuitDrain(nullptr);
}

void cEngineBase::process()
{
    if (idle_callback)
        idle_callback(idle_data);
}

Bool cEngineBase::initialize()
{
    return init_callback ? init_callback(callback_data) : true;
}

Bool cEngineBase::release()
{
    return release_callback ? release_callback(callback_data) : true;
}

cEngine::cEngine(sContext& context) : cEngineBase(context), m_instance(context.h_instance), m_window(context.h_wnd)
{
    TRACE_BEGIN
    // The program's own module is the executable itself: Linux programs carry no ".exe" to look for.
    const String executable = Platform::getExecutablePath();
    WString className;
    if (!executable.empty())
    {
        String name = "Tarsino_" + fileNamePart(executable);
        makeLower(name);
        className = toWide(name);
    }

    // The name is claimed before anything else: of two starts close together only one may go on to
    // write the player's files. The one that cannot claim it is the second, whether or not the first
    // is far enough along to answer.
    if (!className.empty() && context.single_instance && !Platform::claimClassName(className.c_str()))
    {
        if (Platform::HWND running = Platform::FindWindow(className.c_str(), nullptr))
        {
            if (Platform::IsIconic(running))
                Platform::SendMessage(running, Platform::WM_SYSCOMMAND, Platform::SC_RESTORE, 0);
            else
                Platform::SetForegroundWindow(running);
        }
        std::exit(0);
    }
    markStartup("instance");

    // A relative data folder name is taken from the executable's folder; an absolute path stands as it is.
    const String dataFolder = context.data_folder ? context.data_folder : "";
    m_dataFolder = toWide(!dataFolder.empty() && dataFolder.front() == '/' ? dataFolder
                                                                            : folderPart(executable) + dataFolder);

    // A failure part-way deletes what was built, so that nothing is left registered.
    Bool createdWindow = false;
    try
    {
        new cFileManager("pack", m_dataFolder, context.file_filter);
        markStartup("files");
        (new cResourceManager())->setResourceFactory(RT_SOUND, &cSound::make);
        cFont::registerResourceType();
        new cResourceGroupRecorder();
        new cConstants("sys/constants.xml");
        new cSettings("sys/settings.xml");
        markStartup("settings");
        if (!context.h_wnd)
        {
            // Multisampling is a property of the window's drawing surface, chosen when the window is made.
            UInt samples = 0;
            if (cConstants* constants = cConstants::getInstance())
                constants->getPropertyT("graphics", "multisample", samples);
            Platform::setSurfaceSamples(samples);
            m_window = createWindow(m_instance, className);
            createdWindow = true;
            context.h_wnd = m_window;
        }
        markStartup("window");
        new cGraphics(m_window);
        markStartup("device");
        registerModelResources(*cResourceManager::getInstance());
        registerTextureResources();
        new cInput(m_instance, m_window);
        new cWheelDispatcher();
        new cTimer(readTimeConstant("MinFps"), readTimeConstant("MaxFps"));
        if (!context.no_sound)
            new cSoundMixer();
        new cLogic();
        new cStringManager();
        new cGameSocialNetworkController();
        markStartup("engine");
    }
    catch (...)
    {
        deleteServices();
        if (createdWindow)
            Platform::DestroyWindow(m_window);
        if (!m_className.empty())
            Platform::UnregisterClass(m_className.c_str(), m_instance);
        throw;
    }
    TRACE_END("cEngine::cEngine(sContext &context)")
}

cEngine::~cEngine() noexcept(false)
{
    TRACE_BEGIN
    deleteServices();
    Platform::DestroyWindow(m_window);
    Platform::UnregisterClass(m_className.c_str(), m_instance);
    TRACE_END_UNLESS_UNWINDING("cEngine::~cEngine()")
}

Platform::HWND cEngine::createWindow(Platform::HINSTANCE _h_instance, WString _window_class_name)
{
    TRACE_BEGIN
    WString title;
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("game", "window_title", title);
    if (_window_class_name.empty())
        _window_class_name = title;

    const Platform::HICON icon = Platform::LoadIcon(_h_instance, ICON_ID);
    if (!icon)
        throw cString(Platform::getLastErrorText());

    Platform::WNDCLASSEX windowClass;
    windowClass.style = Platform::CS_CLASSDC;
    windowClass.lpfnWndProc = &WndProc;
    windowClass.hInstance = _h_instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = Platform::LoadCursor(nullptr, Platform::IDC_ARROW);
    windowClass.lpszClassName = _window_class_name.c_str();
    if (!Platform::RegisterClassEx(&windowClass))
        throw cString("Can't register the window class \"" + toNarrow(_window_class_name) +
                      "\": " + Platform::getLastErrorText());
    m_className = _window_class_name;

    const Platform::HWND window = Platform::CreateWindowEx(
        0, _window_class_name.c_str(), title.c_str(),
        Platform::WS_CAPTION | Platform::WS_SYSMENU | Platform::WS_MINIMIZEBOX | Platform::WS_MAXIMIZEBOX |
            Platform::WS_THICKFRAME,
        Platform::CW_USEDEFAULT, Platform::CW_USEDEFAULT, Platform::CW_USEDEFAULT, Platform::CW_USEDEFAULT, nullptr,
        nullptr, _h_instance, nullptr);
    if (!window)
    {
        const String display = Platform::getDisplayError();
        throw cString("Can't create the window \"" + toNarrow(title) + "\": " +
                      (display.empty() ? Platform::getLastErrorText() : display + "\n"));
    }

    Bool showCursor = true;
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("graphics", "ShowSysCursor", showCursor);
    Platform::SetCursor(showCursor ? Platform::LoadCursor(nullptr, Platform::IDC_ARROW) : nullptr);
    return window;
    TRACE_END("HWND cEngine::createWindow(HINSTANCE _h_instance, WString _window_class_name)")
}

namespace
{
// "a", "a and b", "a, b and c".
String listed(const std::vector<String>& _items)
{
    String text;
    for (std::size_t i = 0; i < _items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == _items.size() ? " and " : ", ") + _items[i];
    return text;
}

// Without a display the game can neither draw nor be closed by its player, and a process left running
// would take every later start for the running instance: keep what a quit would keep, and end.
[[noreturn]] void endOnDisplayLoss(void (*_keep)(void*, std::vector<String>&), void* _data)
{
    // What the game keeps and the settings are saved apart: a failure of one must not cost the other.
    std::vector<String> kept;
    try
    {
        if (_keep)
            _keep(_data, kept);
    }
    catch (const cString& _error)
    {
        logToSyslog("The game could not keep all it had: " + _error);
    }
    catch (...)
    {
        logToSyslog("The game could not keep all it had.");
    }
    try
    {
        if (cSettings* settings = cSettings::getInstance())
        {
            settings->save();
            kept.push_back("the settings");
        }
    }
    catch (...)
    {
        logToSyslog("The settings could not be saved.");
    }
    logToSyslog("The connection to the display is lost: the game ends, having saved " +
                (kept.empty() ? String("nothing") : listed(kept)) + ".");
    // Nothing else may touch the display: no window, device or library shut-down runs.
    std::_Exit(1);
}
} // namespace

cEngine::eLoopStep cEngine::step()
{
    TRACE_BEGIN
    if (Platform::isDisplayLost())
        endOnDisplayLoss(display_lost_callback, callback_data);
    Platform::MSG message;
    if (Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_REMOVE))
    {
        if (message.message == Platform::WM_QUIT)
            return eLoopStep::Quit;
        Platform::TranslateMessage(&message);
        Platform::DispatchMessage(&message);
        return eLoopStep::Message;
    }
    // Polling for messages is where a broken connection shows; a frame drawn on it would ask the gone
    // display for its drawable (a software driver then clears a buffer of whatever size it got back).
    if (Platform::isDisplayLost())
        endOnDisplayLoss(display_lost_callback, callback_data);
    cLogic::getInstance()->process();
    if (idle_callback)
        idle_callback(idle_data);
    return eLoopStep::Frame;
    TRACE_END("cEngine::eLoopStep cEngine::step()")
}

void cEngine::process()
{
    TRACE_BEGIN
    initialize();
    while (step() != eLoopStep::Quit)
    {
    }
    release();
    TRACE_END("void cEngine::process()")
}

void cEngine::drainMessages()
{
    TRACE_BEGIN
    Platform::MSG message;
    for (;;)
    {
        if (!Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_REMOVE))
            continue;
        if (message.message == Platform::WM_QUIT)
            return;
        Platform::TranslateMessage(&message);
        Platform::DispatchMessage(&message);
    }
    TRACE_END("void cEngine::drainMessages()")
}

void cEngine::switchFullscreen()
{
    TRACE_BEGIN
    detail::sDisplayMode mode;
    if (!detail::readDisplayMode(mode) || (mode.only_windowed && !mode.fullscreen))
        return;
    detail::requestFullscreen(!mode.only_windowed && !mode.fullscreen);
    TRACE_END("void cEngine::switchFullscreen()")
}

Bool detail::readDisplayMode(sDisplayMode& _mode)
{
    cSettings* settings = cSettings::getInstance();
    if (!settings || !cGraphics::getInstance())
        return false;
    settings->getPropertyT("graphics", "fullscreen", _mode.fullscreen);
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("graphics", "only_windowed", _mode.only_windowed);
    return true;
}

void detail::requestFullscreen(Bool _fullscreen)
{
    cSettings::getInstance()->setPropertyT("graphics", "fullscreen", _fullscreen);
    cGraphics::getInstance()->setNeedReset(true);
}

cEngine* createEngine(sContext& _context)
{
    return new (std::nothrow) cEngine(_context);
}
} // namespace Engine
