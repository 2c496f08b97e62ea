#include "src/main/RunEngine.h"

#include "engine/base/ErrorReport.h"
#include "engine/base/Log.h"
#include "engine/base/StartupTrace.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/loop/Engine.h"
#include "engine/UI/ParticleSwitch.h"
#include "platform/win/System.h"
#include "platform/win/Window.h"
#include "src/main/Callbacks.h"
#include "src/main/CommandLine.h"

#include <filesystem>

namespace
{
// A build runs on "Data" beside its executable; an installed game on its share folder, found from the
// executable's own place so that the whole prefix can move.
void findInstalledData(sCommandLine& _commandLine)
{
#ifdef SUNSTONES_INSTALLED_DATA
    if (_commandLine.data_given)
        return;
    const Engine::String executable = Platform::getExecutablePath();
    const Engine::String folder = executable.substr(0, executable.rfind('/') + 1);
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder + _commandLine.data_folder, ignored) &&
        std::filesystem::is_directory(folder + SUNSTONES_INSTALLED_DATA, ignored))
        _commandLine.data_folder = SUNSTONES_INSTALLED_DATA;
#else
    (void)_commandLine;
#endif
}
} // namespace

int runEngine(int _argc, char** _argv, const sRunHooks& _hooks)
{
    // The data folder name must outlive the engine, which keeps the record's pointer.
    static sCommandLine commandLine;
    try
    {
        TRACE_BEGIN
        Engine::markStartup("main");
        // Logs are the program's state, not the player's data, and never land in the folder it was started from.
        const Engine::String logs = Platform::getStatePath("Sunstones");
        Engine::cLog::setFolder(logs.empty() ? Engine::WString() : Engine::toWide(logs) + L"/");
        commandLine = parseCommandLine(std::vector<Engine::String>(_argv + (_argc > 0 ? 1 : 0), _argv + _argc));
        findInstalledData(commandLine);
        Engine::setParticlesEnabled(commandLine.particles);

        Engine::sContext context;
        context.h_wnd = nullptr;
        context.h_instance = Platform::GetModuleHandle(nullptr);
        context.no_sound = false;
        context.init_callback = &initializeAll;
        context.release_callback = &releaseAll;
        context.display_lost_callback = &keepOnDisplayLoss;
        context.callback_data = nullptr;
        context.data_folder = commandLine.data_folder.c_str();
        context.single_instance = true;
        context.file_filter = nullptr;
        context.engine_flag = false;

        Engine::cEngine* engine = new Engine::cEngine(context);
        if (_hooks.started)
            _hooks.started();
        TRACE_STATEMENT(engine->process());
        if (_hooks.stopping)
            _hooks.stopping();
        delete engine;
        TRACE_END("Kestrune")
    }
    catch (...)
    {
        // The scope above has traced it, its name last; this one reports instead of throwing on, and the
        // engine is left as it is.
        Engine::showErrorAndQuit(Engine::getErrorCallStack());
        // A failed run must not look like a normal end to whoever started the program.
        return 1;
    }
    return 0;
}
