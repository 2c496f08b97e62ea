#pragma once

/// What a program running the game adds around the engine's message loop: `started` runs once the engine
/// is built, `stopping` after its loop has ended and before it goes. Either may be null.
struct sRunHooks
{
    void (*started)() = nullptr;
    void (*stopping)() = nullptr;
};

/// The main body: reads the command line, runs the engine and reports a fatal error.
/// Returns the process exit code: 0 after a normal end, 1 after a fatal error has been reported.
int runEngine(int _argc, char** _argv, const sRunHooks& _hooks = {});
