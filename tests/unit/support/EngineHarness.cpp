#include "tests/unit/support/EngineHarness.h"

#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/loop/Logic.h"
#include "engine/UI/Scavenger.h"
#include "platform/win/headless/Headless.h"
#include "platform/win/System.h"
#include "platform/win/Window.h"
#include "platform/dinput8/InputFeed.h"
#include "tests/unit/support/FakeSoundDevice.h"

#include <cstdlib>
#include <stdexcept>

namespace TestSupport
{
namespace
{
// The files the engine reads while it starts. Tests overwrite or add to them with data().
const char* const CONSTANTS = R"(<constants>
  <game window_title="Sunstones" app_directory="Sunstones" DumpStrings="0"/>
  <graphics ShowSysCursor="1" only_windowed="0" back_color="FF1E2A48"/>
  <Time MinFps="10" MaxFps="60"/>
</constants>
)";
const char* const SETTINGS = R"(<main><graphics width="800" height="600" fullscreen="0"/></main>
)";
const char* const SOCIAL_NETWORK = "<SocialNetwork/>\n";
} // namespace

cEngineHarness::cEngineHarness() : cEngineHarness(sOptions{}) {}

cEngineHarness::cEngineHarness(const sOptions& _options) : m_options(_options), m_dataFolder(m_temp.path() / "data")
{
    const char* old = std::getenv("XDG_DATA_HOME");
    m_hadXdg = old != nullptr;
    // Copied before setenv, which may invalidate the pointer from getenv. The flag tells a
    // variable that was unset from one that was empty, so that the destructor can restore either.
    m_oldXdg = old ? old : "";
    setenv("XDG_DATA_HOME", userHome().c_str(), 1);
    data("sys/constants.xml", CONSTANTS);
    data("sys/settings.xml", SETTINGS);
    data("SocialNetwork.xml", SOCIAL_NETWORK);
}

cEngineHarness::~cEngineHarness()
{
    if (m_engine)
    {
        // After a quit, stepFrames() has already run the shut-down, and it must not run twice.
        if (!m_quit)
            m_engine->release();
        Engine::cScavenger::freeAll();
        m_engine.reset();
    }
    // The platform holds a pointer to m_clock, a member, so it has to let go before the harness is
    // gone, but after the engine has finished with the clock.
    Platform::setClock(nullptr);
    Platform::Headless::reset();
    Platform::InputFeed::reset();
    cFakeSoundDevice::uninstall();
    if (m_hadXdg)
        setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

void cEngineHarness::data(const std::string& _name, const std::string& _content) const
{
    m_temp.write("data/" + _name, _content);
}

void cEngineHarness::start()
{
    // Also refuses a second try after a failed start, since m_engine is set by then.
    if (m_engine)
        throw std::logic_error("the harness has started its engine already");
    Platform::Headless::reset();
    Platform::setWindowBackend(Platform::eWindowBackend::Headless);
    Platform::setClock(&m_clock);
    Platform::InputFeed::reset();
    if (m_options.sound)
    {
        // Has to be installed before the engine initializes and asks for a sound device.
        cFakeSoundDevice::sOptions sound;
        sound.opens = m_options.sound_device_opens;
        cFakeSoundDevice::install(sound);
    }

    // The engine looks for its data next to the executable: name the temporary folder from there.
    const std::filesystem::path executable = Platform::getExecutablePath();
    // For example, an executable in /a/bin and data in /a/tmp/data give "../tmp/data".
    m_dataFolderName = m_options.absolute_data_folder
                           ? m_dataFolder.string()
                           : std::filesystem::relative(m_dataFolder, executable.parent_path()).string();

    Engine::sContext context;
    context.h_wnd = m_options.window;
    context.h_instance = Platform::GetModuleHandle(nullptr);
    context.no_sound = !m_options.sound;
    context.init_callback = m_options.init_callback;
    context.release_callback = m_options.release_callback;
    context.display_lost_callback = m_options.display_lost_callback;
    context.callback_data = m_options.callback_data;
    context.data_folder = m_dataFolderName.c_str();
    // Test processes of one executable run side by side: none may bring another forward and exit.
    context.single_instance = false;
    // Stored before initialize(), so that if that throws, the destructor still releases and
    // deletes the half-started engine.
    m_engine = std::make_unique<Engine::cEngine>(context);
    m_engine->initialize();
}

Platform::HWND cEngineHarness::window() const
{
    return m_engine ? m_engine->getHWND() : nullptr;
}

Engine::UInt cEngineHarness::stepFrames(Engine::UInt _count)
{
    Engine::UInt frames = 0;
    // If the quit comes while the second of 3 frames is awaited, the result is 1, and later calls
    // return 0 without touching the clock.
    while (frames < _count && !m_quit)
    {
        m_clock.advance(m_options.frame_ms);
        // The clock has moved once for the coming frame. Steps that end in neither a frame nor a
        // quit are repeated without moving it, so handling messages takes no time: 3 frames of 16
        // ms are 48 ms, however many messages arrive.
        for (;;)
        {
            const Engine::cEngine::eLoopStep step = m_engine->step();
            if (step == Engine::cEngine::eLoopStep::Frame)
            {
                ++frames;
                break;
            }
            if (step == Engine::cEngine::eLoopStep::Quit)
            {
                // As the loop ends: the shut-down callback runs at once.
                m_quit = true;
                m_engine->release();
                break;
            }
        }
    }
    return frames;
}

void cEngineHarness::post(Platform::UINT _message, Platform::WPARAM _wParam, Platform::LPARAM _lParam)
{
    Platform::PostMessage(window(), _message, _wParam, _lParam);
}

void cEngineHarness::setCursor(int _x, int _y)
{
    Platform::POINT point;
    point.x = _x;
    point.y = _y;
    // The position is taken relative to the window's client area, while the headless cursor is
    // kept in screen coordinates.
    Platform::ClientToScreen(window(), &point);
    Platform::Headless::setCursorPos(point.x, point.y);
}

void cEngineHarness::control(Engine::UInt _code)
{
    feed(_code);
    // Needs a started engine, as the input object is used without a check.
    Engine::cInput::getInstance()->process();
}

void cEngineHarness::feed(Engine::UInt _code)
{
    using namespace Engine;
    cInput::getInstance()->acquireDevices();
    // The ranges are tested in ascending order, and the remainder drops the pressed offset. With
    // 512 as the left release and 520 as the left press, both give button 0, and only 520 counts
    // as pressed. Axis codes fall through to the throw.
    if (_code < CONTROL_MOUSE_RELEASED)
        Platform::InputFeed::key(_code % CONTROL_KEY_PRESSED, _code >= CONTROL_KEY_PRESSED);
    else if (_code < CONTROL_MOUSE_X)
        Platform::InputFeed::mouseButton((_code - CONTROL_MOUSE_RELEASED) % 8, _code >= CONTROL_MOUSE_PRESSED);
    else if (_code >= CONTROL_JOYSTICK_RELEASED && _code < CONTROL_JOYSTICK_AXIS)
        Platform::InputFeed::joystickButton((_code - CONTROL_JOYSTICK_RELEASED) % 32,
                                            _code >= CONTROL_JOYSTICK_PRESSED);
    else
        throw std::logic_error("control " + std::to_string(_code) + " is no key or button");
}

void cEngineHarness::click(int _x, int _y)
{
    setCursor(_x, _y);
    stepFrames(1);
    // Both are dispatched outside a frame, so no clock time passes between press and release.
    control(Engine::CONTROL_MOUSE_PRESSED);
    control(Engine::CONTROL_MOUSE_RELEASED);
}
Platform::cRecordingDevice& cEngineHarness::device()
{
    // The cast is checked, so a different device ends the test with a clear message instead of a
    // bad reference.
    auto* device = dynamic_cast<Platform::cRecordingDevice*>(Engine::cGraphics::getInstance()->getDevice());
    if (!device)
        throw std::logic_error("the graphics device is not the recording one");
    return *device;
}
} // namespace TestSupport
