#pragma once

/// The main body: reads the command line, runs the engine and reports a fatal error.
/// Returns the process exit code.
int runEngine(int _argc, char** _argv);
