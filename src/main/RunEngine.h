#pragma once

/// The main body: reads the command line, runs the engine and reports a fatal error.
/// Returns the process exit code: 0 after a normal end, 1 after a fatal error has been reported.
int runEngine(int _argc, char** _argv);
