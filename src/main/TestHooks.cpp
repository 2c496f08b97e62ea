/*
 * Lets environment variables make a run take a screenshot, play a sound or log chosen controls.
 * installTestHooks reads them and queues delayed tasks or binds handlers, which report to the log
 * when they run. The input hook binds on the engine's input object, so that must exist by then.
 */
#include "src/main/TestHooks.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/UI/Scavenger.h"
#include "engine/sound/SoundMixer.h"

#include <cstdlib>
#include <string>

namespace
{
// Filled before the task that reads them is queued, as the tasks make no use of their argument.
std::string s_screenshotName;
std::string s_soundPath;

void takeScreenshot(void*)
{
    Engine::cGraphics* graphics = Engine::cGraphics::getInstance();
    graphics->screenshot(Engine::toWide(s_screenshotName), 0.0f, 0.0f, static_cast<Engine::Float>(graphics->getWidth()),
                         static_cast<Engine::Float>(graphics->getHeight()));
    Engine::logToSyslog("Screenshot \"" + s_screenshotName + "\" taken at " +
                        std::to_string(static_cast<int>(Engine::cTimer::getInstance()->getFps())) +
                        " frames per second");
}

void playSound(void*)
{
    if (Engine::cSoundMixer* mixer = Engine::cSoundMixer::getInstance())
        mixer->playSoundByName(s_soundPath);
    Engine::logToSyslog("Sound \"" + s_soundPath + "\" played");
}

// The handler is given only a view, so the number to log is built into each instance.
template <Engine::UInt tCode> void logControl(Engine::cView*)
{
    Engine::logToSyslog("Control " + std::to_string(tCode));
}
} // namespace

void installTestHooks()
{
    // A variable that is unset or empty leaves its hook out.
    if (const char* name = std::getenv("SUNSTONES_TEST_SCREENSHOT"); name && *name)
    {
        s_screenshotName = name;
        Engine::addSleepingTask(1.0f, &takeScreenshot, nullptr);
    }
    if (const char* path = std::getenv("SUNSTONES_TEST_SOUND"); path && *path)
    {
        s_soundPath = path;
        Engine::addSleepingTask(0.25f, &playSound, nullptr);
    }
    // Only the first character counts: "1" and "10" both bind, "0" does not.
    if (const char* input = std::getenv("SUNSTONES_TEST_INPUT"); input && *input == '1')
    {
        // Bound for the whole run: the input object goes with the engine.
        Engine::cInput* devices = Engine::cInput::getInstance();
        devices->bind(static_cast<Engine::eControl>(1), &logControl<1>, nullptr);
        devices->bind(static_cast<Engine::eControl>(313), &logControl<313>, nullptr);
        devices->bind(Engine::CONTROL_MOUSE_PRESSED, &logControl<520>, nullptr);
    }
}
