/*
 * Runs a whole engine in a test harness and checks its start-up, its shut-down, its message loop
 * and its answers to window messages. Options and data files that shape the start have to be in
 * place before start(), and the engine goes away with the harness at the end of its scope.
 * Messages take two ways: send() calls the window procedure at once and returns its result, while
 * harness.post() queues one for a later step. The effects are then read from the services' shared
 * instances, such as the logic, the mixer, the settings and the graphics reset flag.
 */
#include "engine/loop/Engine.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/files/FileManager.h"
#include "engine/files/Settings.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/loop/Logic.h"
#include "engine/loop/WheelDispatcher.h"
#include "engine/sound/SoundMixer.h"
#include "platform/dinput8/InputFeed.h"
#include "platform/win/headless/Headless.h"
#include "platform/win/Window.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Platform;
using Engine::cLogic;
using TestSupport::cEngineHarness;

namespace
{
Engine::cGraphics* cGraphicsInstance()
{
    return Engine::cGraphics::getInstance();
}

// The answer is whether the headless backend can report a state for this window; the state itself
// is dropped.
bool windowExists(HWND _window)
{
    Headless::sWindowState state;
    return Headless::getWindowState(_window, state);
}

// Bypasses the message queue, so the effects are there when the call returns and no frame has run
// in between.
LRESULT send(cEngineHarness& _harness, UINT _message, WPARAM _wParam, LPARAM _lParam = 0)
{
    return Engine::WndProc(_harness.window(), _message, _wParam, _lParam);
}

// What the key and character handlers receive in one dispatch of the input object.
std::vector<Engine::UInt> g_keys;
std::vector<wchar_t> g_chars;

// The handlers have to be bound before process(), because what is queued while nobody listens is
// dropped in that frame. They are unbound afterwards, so a later call does not record things
// twice.
void dispatchQueues()
{
    g_keys.clear();
    g_chars.clear();
    auto onKey = [](Engine::UInt _key, Engine::cView*) { g_keys.push_back(_key); };
    auto onChar = [](wchar_t _char, Engine::cView*) { g_chars.push_back(_char); };
    Engine::cInput* input = Engine::cInput::getInstance();
    input->bindKey(onKey, nullptr);
    input->bindKeyboard(onChar, nullptr);
    input->process();
    input->unbindKey(onKey, nullptr);
    input->unbindKeyboard(onChar, nullptr);
}

// Whether the input devices take what the user does: a key struck now reaches its handler.
bool takesInput()
{
    static bool struck;
    struck = false;
    auto onSpace = [](Engine::cView*) { struck = true; };
    const auto spaceReleased = static_cast<Engine::eControl>(57);
    Engine::cInput* input = Engine::cInput::getInstance();
    input->bind(spaceReleased, onSpace, nullptr);
    InputFeed::key(57, true);
    InputFeed::key(57, false);
    input->process();
    input->unbind(spaceReleased, {onSpace, nullptr});
    return struck;
}

// The harness starts without a sound mixer by default. A test that uses the mixer's instance needs
// these options, as the instance is null otherwise.
cEngineHarness::sOptions withSound()
{
    cEngineHarness::sOptions options;
    options.sound = true;
    return options;
}

// The inner scope ends the harness, and the engine with it, so that the checks after it can see
// the shared instances become null again.
TEST(Engine, CreatesEveryServiceAndTheWindowAndRemovesThemAgain)
{
    {
        cEngineHarness harness;
        harness.start();
        EXPECT_NE(Engine::cConstants::getInstance(), nullptr);
        EXPECT_NE(Engine::cSettings::getInstance(), nullptr);
        EXPECT_NE(cGraphicsInstance(), nullptr);
        EXPECT_NE(Engine::cInput::getInstance(), nullptr);
        EXPECT_NE(Engine::cWheelDispatcher::getInstance(), nullptr);
        EXPECT_NE(Engine::cTimer::getInstance(), nullptr);
        EXPECT_NE(cLogic::getInstance(), nullptr);
        EXPECT_EQ(Engine::cSoundMixer::getInstance(), nullptr); // no_sound
        EXPECT_TRUE(windowExists(harness.window()));
        // "Tarsino_" and the executable's name, lower-cased.
        EXPECT_EQ(harness.engine().getWindowClassName(), L"tarsino_test-engine-loop");
        EXPECT_EQ(Engine::cEngine::getInstance(), &harness.engine());
    }
    EXPECT_EQ(Engine::cEngine::getInstance(), nullptr);
    EXPECT_EQ(cLogic::getInstance(), nullptr);
    EXPECT_EQ(Engine::cConstants::getInstance(), nullptr);
}

LRESULT ownWndProc(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM _lParam)
{
    return DefWindowProc(_hwnd, _message, _wParam, _lParam);
}

TEST(Engine, AStartUpRecordWithAWindowKeepsItAndRegistersNoClass)
{
    // The window is the harness's kind, headless: a real one would need a display.
    ASSERT_TRUE(Platform::setWindowBackend(Platform::eWindowBackend::Headless));
    WNDCLASSEX windowClass;
    windowClass.lpfnWndProc = &ownWndProc;
    windowClass.lpszClassName = L"OwnWindow";
    ASSERT_TRUE(RegisterClassEx(&windowClass));
    const HWND own = CreateWindowEx(0, L"OwnWindow", L"Own", WS_CAPTION, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                    nullptr);
    ASSERT_NE(own, nullptr);
    {
        cEngineHarness::sOptions options;
        // With a window handed over, the engine is expected to use it as it is; its own window
        // class name then stays empty.
        options.window = own;
        cEngineHarness harness(options);
        harness.start();
        EXPECT_EQ(harness.window(), own);
        EXPECT_TRUE(harness.engine().getWindowClassName().empty());
        // Asked of this process only: other tests running at the same time may hold the name on the machine.
        WNDCLASSEX probe{};
        probe.lpfnWndProc = &ownWndProc;
        probe.lpszClassName = L"tarsino_test-engine-loop";
        // Registering a name that is already taken in the process fails, so success here shows
        // that the engine left its usual class name free.
        EXPECT_TRUE(RegisterClassEx(&probe)) << "the engine registered a class of its own";
        UnregisterClass(L"tarsino_test-engine-loop", nullptr);
        EXPECT_EQ(harness.stepFrames(2), 2u);
    }
    // Comes after the harness has gone, so the class is still registered for as long as the engine
    // uses the window.
    UnregisterClass(L"OwnWindow", nullptr);
}

TEST(Engine, TheSystemCursorIsHiddenWhenTheConstantsSaySo)
{
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown);
        cEngineHarness harness;
        // The raw string is cut in two so that "1" or "0" can be put in as the value of
        // ShowSysCursor. The file is written before start(), which reads it.
        harness.data("sys/constants.xml", std::string(R"(<constants>
            <game window_title="Sunstones" app_directory="Sunstones" DumpStrings="0"/>
            <graphics ShowSysCursor=")") + (shown ? "1" : "0") + R"(" only_windowed="0"/></constants>)");
        harness.start();
        // A hidden cursor shows as a null cursor here, so the comparison turns it into the flag of
        // the case.
        EXPECT_EQ(GetCursor() != nullptr, shown);
    }
}

TEST(Engine, TheDataFolderIsRelativeToTheExecutableOrAbsoluteAsGiven)
{
    for (const bool absolute : {false, true})
    {
        SCOPED_TRACE(absolute ? "absolute" : "relative");
        cEngineHarness::sOptions options;
        options.absolute_data_folder = absolute;
        cEngineHarness harness(options);
        harness.data("Probe.xml", "<Probe/>");
        harness.start();
        // Both paths are normalised first, since a relative folder and an absolute one may spell
        // the same place differently.
        EXPECT_EQ(std::filesystem::weakly_canonical(std::filesystem::path(harness.engine().getDataFolder())),
                  std::filesystem::weakly_canonical(harness.dataFolder()));
        // The file was written as "Probe.xml" and is asked for in lower case, so this also checks
        // that the lookup accepts the other spelling.
        EXPECT_TRUE(Engine::cFileManager::getInstance()->isExist("probe.xml"));
    }
}

// This error is thrown as a plain character pointer and not as a cString, so the handler below has
// to catch that type.
TEST(Engine, ASecondEngineThrowsObjectAlreadyExist)
{
    cEngineHarness harness;
    harness.start();
    Engine::sContext context;
    try
    {
        Engine::cEngine second(context);
        FAIL() << "no exception";
    }
    catch (const char* text)
    {
        EXPECT_STREQ(text, "Object already exist.");
    }
}

TEST(Engine, AMissingSocialNetworkFileFailsTheStartAndLeavesNothingBehind)
{
    {
        cEngineHarness harness;
        // The harness has put the file into its data folder already, so taking it away must happen
        // between construction and start().
        std::filesystem::remove(harness.dataFolder() / "SocialNetwork.xml");
        EXPECT_THROW(harness.start(), Engine::cString);
    }
    // The failed start may have created some services before it threw. These checks and the second
    // harness show that they do not stay behind to block the next engine.
    EXPECT_EQ(cLogic::getInstance(), nullptr);
    EXPECT_EQ(Engine::cConstants::getInstance(), nullptr);
    // The next engine starts cleanly.
    cEngineHarness again;
    EXPECT_NO_THROW(again.start());
}

TEST(Engine, AWindowClassThatCannotBeRegisteredFailsWithItsName)
{
    cEngineHarness harness;
    harness.start();
    // The engine's own class is registered already: a second registration fails.
    try
    {
        harness.engine().createWindow(harness.engine().getHINSTANCE(), harness.engine().getWindowClassName());
        FAIL() << "no exception";
    }
    catch (const Engine::cString& text)
    {
        // The text carries both the class name and the signature of the function that failed,
        // which the call-stack text adds.
        EXPECT_NE(text.find("Can't register the window class \"tarsino_test-engine-loop\""), std::string::npos) << text;
        EXPECT_NE(text.find("HWND cEngine::createWindow("), std::string::npos) << text;
    }
}

// Counters at namespace scope, because the callbacks are lambdas without captures. The test resets
// them first, so a repeated run in the same process starts from zero.
int s_initCalls = 0, s_releaseCalls = 0;
TEST(Engine, RunsTheStartUpCallbackFirstAndTheShutDownCallbackAfterTheQuitMessage)
{
    s_initCalls = s_releaseCalls = 0;
    cEngineHarness::sOptions options;
    options.init_callback = [](void*)
    {
        ++s_initCalls;
        return true;
    };
    options.release_callback = [](void*)
    {
        ++s_releaseCalls;
        return true;
    };
    cEngineHarness harness(options);
    harness.start();
    EXPECT_EQ(s_initCalls, 1);
    harness.stepFrames(2);
    EXPECT_EQ(s_releaseCalls, 0);
    harness.post(WM_CLOSE); // no exit handler: the close quits
    // The close is handled before a frame may run, and the loop quits on it. Five frames are asked
    // for and none is run, yet the release callback has been called once.
    EXPECT_EQ(harness.stepFrames(5), 0u);
    EXPECT_TRUE(harness.hasQuit());
    EXPECT_EQ(s_releaseCalls, 1);
}

TEST(Engine, NoFrameRunsWhileMessagesAreWaiting)
{
    cEngineHarness harness;
    harness.start();
    // A frame runs only when no message is waiting, so after this one the start-up messages are
    // out of the way and the 50 posted below are the ones counted.
    harness.stepFrames(1);
    const float before = Engine::cTimer::getInstance()->getTime();
    for (int i = 0; i < 50; ++i)
        harness.post(WM_MOUSEMOVE);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(harness.engine().step(), Engine::cEngine::eLoopStep::Message);
    // The timer has not advanced during the 50 message steps; with the queue empty, the very next
    // step is a frame.
    EXPECT_EQ(Engine::cTimer::getInstance()->getTime(), before);
    EXPECT_EQ(harness.engine().step(), Engine::cEngine::eLoopStep::Frame);
}

// Counts lines, not occurrences, in the log of the working directory, and gives 0 when the file
// cannot be opened. The log may hold lines from earlier tests, so callers compare a count taken
// before with one taken after.
std::size_t syslogLinesWith(const std::string& _text)
{
    std::ifstream syslog("syslog.log");
    std::size_t found = 0;
    for (std::string line; std::getline(syslog, line);)
        found += line.find(_text) != std::string::npos;
    return found;
}

// What the game keeps of its own, and then a failure in its own saves.
void keepALevelThenFail(void*, std::vector<Engine::String>& _kept)
{
    // Added before the throw, so the list already names the level when the failure comes, and the
    // final log line still mentions it.
    _kept.push_back("the level");
    throw Engine::cString("the disk is full");
}

// The first case has no callback and saves the settings alone. In the second the callback throws
// after adding its entry; the failure gets a log line of its own, and the settings are still
// saved.
TEST(EngineDeathTest, ALostDisplayEndsTheGameWithCodeOneAndWhatIsKeptSaved)
{
    // The child of the death test shares this harness's folders: what it saves is seen here.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct sCase
    {
        const char* what;
        void (*keep)(void*, std::vector<Engine::String>&);
        const char* line;
    };
    const sCase cases[] = {
        {"no game to ask", nullptr, "The connection to the display is lost: the game ends, having saved the settings."},
        {"the game's failure still saves the settings", &keepALevelThenFail,
         "The connection to the display is lost: the game ends, having saved the level and the settings."},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        cEngineHarness::sOptions options;
        options.display_lost_callback = c.keep;
        cEngineHarness harness(options);
        harness.start();
        harness.stepFrames(1);
        const std::filesystem::path settings = harness.userHome() / "Sunstones" / "sys" / "settings.xml";
        // Makes sure that the file found after the death test was written by the child and not by
        // the start or the first frame.
        ASSERT_FALSE(std::filesystem::exists(settings));
        const std::size_t lines = syslogLinesWith(c.line);
        const std::size_t failures = syslogLinesWith("The game could not keep all it had: the disk is full");
        // The statement runs in a child process, which exits with code 1. The engine of this
        // process does not lose its display and is taken down normally with the harness.
        EXPECT_EXIT(
            {
                Headless::loseDisplay();
                harness.engine().step();
            },
            testing::ExitedWithCode(1), "");
        EXPECT_TRUE(std::filesystem::exists(settings));
        EXPECT_EQ(syslogLinesWith(c.line), lines + 1);
        EXPECT_EQ(syslogLinesWith("The game could not keep all it had: the disk is full"), failures + (c.keep ? 1 : 0));
    }
}

TEST(WndProc, AnswersTheMessagesItHandlesItself)
{
    cEngineHarness harness;
    harness.start();
    struct sCase
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        LRESULT result;
    };
    // The messages are sent in this order to one engine. The close request comes last, so the
    // check after the loop shows that the window outlives it.
    const sCase cases[] = {
        {"the cursor stays as the game set it", WM_SETCURSOR, 0, 1},
        {"a double click on the caption does not maximise", WM_NCLBUTTONDBLCLK, 0, 0},
        {"Alt and F10 open no system menu", WM_SYSCOMMAND, SC_KEYMENU, 0},
        {"mouse motion comes from the input devices", WM_MOUSEMOVE, 0, 0},
        {"a key goes to the key queue", WM_KEYDOWN, 'A', 0},
        {"a character goes to the character queue", WM_CHAR, L'\u00e9', 0},
        {"a wheel step goes to the dispatcher", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0},
        {"the close request does not destroy the window", WM_CLOSE, 0, 0},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send(harness, c.message, c.wParam), c.result);
    }
    EXPECT_TRUE(windowExists(harness.window()));
    // Reads both queues at once. The key message adds nothing to the characters, and the character
    // message adds nothing to the keys.
    dispatchQueues();
    EXPECT_EQ(g_keys, std::vector<Engine::UInt>{'A'});
    EXPECT_EQ(g_chars, std::vector<wchar_t>{L'\u00e9'});
}

TEST(WndProc, TheKeyAndCharacterQueuesDropWhatExceedsTheirSize)
{
    cEngineHarness harness;
    harness.start();
    // Six more of each than the queues hold. Keys and characters are sent alternately and both
    // reach 1024, so each queue has its own limit.
    for (int i = 0; i < 1030; ++i)
    {
        send(harness, WM_KEYDOWN, 'K');
        send(harness, WM_CHAR, 'c');
    }
    dispatchQueues();
    EXPECT_EQ(g_keys.size(), 1024u);
    EXPECT_EQ(g_chars.size(), 1024u);
}

TEST(WndProc, ActivationPausesAndResumesTheGame)
{
    cEngineHarness harness(withSound());
    harness.start();
    cLogic* logic = cLogic::getInstance();
    Engine::cSoundMixer* mixer = Engine::cSoundMixer::getInstance();

    // The low word of wParam holds the activation state and the high word the minimised flag, so
    // the plain constant means an inactive window that is not minimised.
    send(harness, WM_ACTIVATE, WA_INACTIVE);
    EXPECT_TRUE(logic->isPaused());
    EXPECT_TRUE(logic->isRedraw());
    EXPECT_TRUE(mixer->isPaused());
    EXPECT_FALSE(takesInput());
    // takesInput() above has just caused the devices to be taken back. Without this second message
    // the later check for working input would pass even if activation did nothing.
    send(harness, WM_ACTIVATE, WA_INACTIVE); // the read that found the devices idle took them back

    // Set by hand so that the activation below has something to clear.
    logic->setMinimized(true);
    send(harness, WM_ACTIVATE, WA_CLICKACTIVE);
    EXPECT_FALSE(logic->isPaused());
    EXPECT_FALSE(mixer->isPaused());
    EXPECT_FALSE(logic->isMinimized());
    EXPECT_TRUE(takesInput());

    // While minimised the high word is set: nothing changes.
    send(harness, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1));
    EXPECT_FALSE(logic->isPaused());

    // With the keep-running flag the sounds go on while the window is inactive.
    logic->setKeepRunning(true);
    send(harness, WM_ACTIVATE, WA_INACTIVE);
    EXPECT_TRUE(logic->isPaused());
    EXPECT_FALSE(mixer->isPaused());
}

TEST(WndProc, ApplicationActivationFollowsTheMinimisedState)
{
    cEngineHarness harness(withSound());
    harness.start();
    cLogic* logic = cLogic::getInstance();
    Engine::cSoundMixer* mixer = Engine::cSoundMixer::getInstance();

    send(harness, WM_ACTIVATEAPP, 0);
    EXPECT_TRUE(logic->isPaused());
    EXPECT_TRUE(mixer->isPaused());
    EXPECT_FALSE(takesInput());

    // The same message with 1 undoes the whole pause, as long as the window is not minimised.
    send(harness, WM_ACTIVATEAPP, 1);
    EXPECT_FALSE(logic->isPaused());
    EXPECT_FALSE(mixer->isPaused());
    EXPECT_FALSE(logic->isMinimized());

    // Being activated does not resume a minimised window: the logic is marked minimised, and both
    // the logic and the mixer are paused.
    Headless::simulate(harness.window(), eUserAction::Minimise);
    send(harness, WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(logic->isMinimized());
    EXPECT_TRUE(logic->isPaused());
    EXPECT_TRUE(mixer->isPaused());
}

TEST(WndProc, SystemCommandsMinimiseRestoreAndMaximise)
{
    cEngineHarness harness(withSound());
    harness.start();
    cLogic* logic = cLogic::getInstance();
    Engine::cSettings* settings = Engine::cSettings::getInstance();
    // Reads the setting afresh on each call. The local starts as false, so a failed read counts as
    // windowed.
    auto fullscreen = [&]
    {
        bool value = false;
        settings->getPropertyT("graphics", "fullscreen", value);
        return value;
    };

    send(harness, WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(logic->isMinimized());
    // The sounds are paused by hand, so that finding them running after the restore proves the
    // restore resumed them.
    Engine::cSoundMixer::getInstance()->setSoundsPaused(true);
    send(harness, WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(logic->isMinimized());
    EXPECT_FALSE(Engine::cSoundMixer::getInstance()->isPaused());

    // Cleared first, so a raised flag can be put down to the maximise command and not to the
    // start-up.
    cGraphicsInstance()->setNeedReset(false);
    send(harness, WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_TRUE(fullscreen());
    EXPECT_TRUE(cGraphicsInstance()->isNeedReset());

    // Already full screen: nothing more is asked.
    cGraphicsInstance()->setNeedReset(false);
    send(harness, WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_FALSE(cGraphicsInstance()->isNeedReset());
}

// Counterpart of the maximise steps above: with only_windowed set to 1, the command changes
// neither the setting nor the reset flag.
TEST(WndProc, MaximisingAWindowedOnlyGameStaysWindowed)
{
    cEngineHarness harness;
    harness.data("sys/constants.xml",
                 R"(<c><game window_title="T" app_directory="T"/><graphics only_windowed="1"/></c>)");
    harness.start();
    cGraphicsInstance()->setNeedReset(false);
    send(harness, WM_SYSCOMMAND, SC_MAXIMIZE);
    bool fullscreen = false;
    Engine::cSettings::getInstance()->getPropertyT("graphics", "fullscreen", fullscreen);
    EXPECT_FALSE(fullscreen);
    EXPECT_FALSE(cGraphicsInstance()->isNeedReset());
}

TEST(WndProc, AltEnterTogglesFullScreenUnlessWindowedOnly)
{
    struct sCase
    {
        const char* onlyWindowed;
        bool fullscreenBefore;
        bool fullscreenAfter;
        bool reset;
    };
    // The third case is the odd one: a windowed-only game whose setting still says full screen may
    // be switched back to a window, with a reset. From a window it cannot go the other way, so the
    // fourth case expects no change.
    const sCase cases[] = {
        {"0", false, true, true},
        {"0", true, false, true},
        {"1", true, false, true},
        {"1", false, false, false},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "only_windowed " << c.onlyWindowed << ", full screen "
                                        << c.fullscreenBefore);
        cEngineHarness harness;
        harness.data("sys/constants.xml", std::string("<c><game window_title='T' app_directory='T'/><graphics "
                                                      "only_windowed='") +
                                              c.onlyWindowed + "'/></c>");
        harness.start();
        Engine::cSettings* settings = Engine::cSettings::getInstance();
        // The starting state is written first and the reset flag cleared after it, so the flag
        // seen later belongs to the key messages.
        settings->setPropertyT("graphics", "fullscreen", c.fullscreenBefore);
        cGraphicsInstance()->setNeedReset(false);
        EXPECT_EQ(send(harness, WM_SYSKEYDOWN, 'X'), 0); // other keys: the system's default
        EXPECT_FALSE(cGraphicsInstance()->isNeedReset());
        send(harness, WM_SYSKEYDOWN, VK_RETURN);
        // Starts as the opposite of the expected value, so a read that fails to fill it makes the
        // test fail instead of passing by chance.
        bool fullscreen = !c.fullscreenAfter;
        settings->getPropertyT("graphics", "fullscreen", fullscreen);
        EXPECT_EQ(fullscreen, c.fullscreenAfter);
        EXPECT_EQ(cGraphicsInstance()->isNeedReset(), c.reset);
    }
}

// What the player changes of the settings is on disk after the frame that changed it, before that frame is
// drawn, and a frame that changed nothing writes nothing.
TEST(Logic, ASettingChangedIsOnDiskAfterItsFrame)
{
    struct sCase
    {
        const char* what;
        void (*change)(cEngineHarness&);
        const char* stored; // in the file, read as ASCII
    };
    // The changes take three different ways: a window message that switches the full-screen
    // setting, and two direct calls to the mixer. The mixer cases are why the harness is started
    // with sound.
    const sCase cases[] = {
        {"Alt+Enter", [](cEngineHarness& _harness) { send(_harness, WM_SYSKEYDOWN, VK_RETURN); },
         "fullscreen=\"1\""},
        {"the effects volume", [](cEngineHarness&) { Engine::cSoundMixer::getInstance()->setSoundVolume(0.25f); },
         "Sound=\"0.25\""},
        {"the music volume", [](cEngineHarness&) { Engine::cSoundMixer::getInstance()->setMusicVolume(0.5f); },
         "Music=\"0.5\""},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        cEngineHarness harness(withSound());
        harness.start();
        harness.stepFrames(1);
        const std::filesystem::path file = harness.userHome() / "Sunstones" / "sys" / "settings.xml";
        // Removes whatever the start or the first frame may have written; a missing file is no
        // error. The two frames that follow must then leave the place empty.
        std::filesystem::remove(file);
        harness.stepFrames(2);
        EXPECT_FALSE(std::filesystem::exists(file)) << "a frame that changed nothing wrote the settings";
        c.change(harness);
        harness.stepFrames(1);
        // Opened as binary so that the bytes arrive unchanged. Dropping the zero bytes below turns
        // the two-byte characters into plain text that can be searched.
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::erase(text, '\0'); // UTF-16LE of ASCII
        EXPECT_NE(text.find(c.stored), std::string::npos) << text;
    }
}

// Keeps the amounts of all calls but just the latest position, which is enough here because the
// cursor does not move between the notches.
class cWheelProbe : public Engine::iWheelListener
{
public:
    void onWheel(const Engine::Vector2& _position, Engine::Float _amount) override
    {
        position = _position;
        amounts.push_back(_amount);
    }
    Engine::Vector2 position;
    std::vector<Engine::Float> amounts;
};

TEST(WndProc, WheelNotchesReachTheListenersAtTheCursorsClientPosition)
{
    cEngineHarness harness;
    harness.start();
    cWheelProbe probe;
    Engine::cWheelDispatcher::getInstance()->addListener(&probe);
    harness.setCursor(30, 40);
    // One notch is 120, so 60 arrives as 0.5 and -240 as -2.
    const std::int16_t deltas[] = {120, -120, 60, -240};
    for (std::int16_t delta : deltas)
        send(harness, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<std::uint16_t>(delta)));
    EXPECT_EQ(probe.amounts, (std::vector<Engine::Float>{1.0f, -1.0f, 0.5f, -2.0f}));
    EXPECT_EQ(probe.position, Engine::Vector2(30, 40));
    // The probe is destroyed before the harness, being declared after it, so it has to leave the
    // dispatcher while both still exist.
    Engine::cWheelDispatcher::getInstance()->removeListener(&probe);
}

Engine::Bool s_exitAsked = false;
TEST(WndProc, CloseWithAnExitHandlerLetsTheHandlerDecide)
{
    cEngineHarness harness;
    harness.start();
    s_exitAsked = false;
    // The assignment is also the return value, so the handler answers true. The close is then left
    // to it: the frames go on and the game has not quit.
    cLogic::getInstance()->setExitHandler([] { return s_exitAsked = true; });
    harness.post(WM_CLOSE);
    harness.stepFrames(3);
    EXPECT_TRUE(s_exitAsked);
    EXPECT_FALSE(harness.hasQuit());
    cLogic::getInstance()->setExitHandler(nullptr);
}

TEST(WndProc, AMinimisedWindowIsNotDrawn)
{
    cEngineHarness harness;
    harness.start();
    harness.stepFrames(1);
    cLogic::getInstance()->setKeepRunning(true); // frames run in full although minimised
    Headless::simulate(harness.window(), eUserAction::Minimise);
    // Lets the minimising take effect in a frame of its own before the draw flag is raised.
    harness.stepFrames(1);
    Engine::cTimer::getInstance()->setDrawFlag(true);
    harness.stepFrames(1);
    // A frame that was drawn would have taken the flag, so finding it still set shows that the
    // drawing was skipped although the frame itself ran.
    EXPECT_TRUE(Engine::cTimer::getInstance()->takeDrawFlag()); // the due frame was not taken
}
} // namespace
