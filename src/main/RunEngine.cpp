#include "src/main/RunEngine.h"

#include <cstdio>

int runEngine(int, char**)
{
    // The window and frame loop come with the engine start-up; until then the program only says so.
    std::puts("Sunstones: the engine window is not available yet.");
    return 0;
}
