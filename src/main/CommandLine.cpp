/*
 * Overrides the default settings in one pass over the arguments.
 */
#include "src/main/CommandLine.h"

sCommandLine parseCommandLine(const std::vector<Engine::String>& _arguments)
{
    sCommandLine result;
    for (std::size_t i = 0; i < _arguments.size(); ++i)
    {
        // A final "-data" has no folder after it and is skipped; in "-data -pyro_off" the second
        // word is taken as the folder.
        if (_arguments[i] == "-data" && i + 1 < _arguments.size())
        {
            result.data_folder = _arguments[++i];
            result.data_given = true;
        }
        else if (_arguments[i] == "-pyro_off")
            result.particles = false;
    }
    return result;
}
