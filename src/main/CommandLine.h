#pragma once
#include "engine/base/Types.h"

#include <vector>

/// What the main body takes from the command line.
struct sCommandLine
{
    Engine::String data_folder = "Data"; // "-data" followed by a folder name; the last one wins
    Engine::Bool data_given = false;     // whether "-data" was given at all
    Engine::Bool particles = true;       // "-pyro_off" turns particle effects off
};

/// Reads the arguments after the program's name; exact, case-sensitive; anything else is ignored.
sCommandLine parseCommandLine(const std::vector<Engine::String>& _arguments);
