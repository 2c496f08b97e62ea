/*
 * Runs parseCommandLine() over a table of argument lists and compares the data folder and the
 * particle switch it returns with the expected ones.
 */
#include "src/main/CommandLine.h"

#include <gtest/gtest.h>

namespace
{
TEST(CommandLine, ReadsTheDataFolderAndTheParticleSwitch)
{
    struct sCase
    {
        std::vector<std::string> arguments;
        std::string folder;
        bool particles;
    };
    // When -data is repeated the last folder wins, and words that are no option, such as x and y,
    // are passed over.
    const sCase cases[] = {
        {{}, "Data", true},
        {{"-data", "Levels"}, "Levels", true},
        {{"-DATA", "Levels"}, "Data", true}, // case-sensitive
        {{"-data"}, "Data", true},           // last, without a folder: ignored
        {{"-data", "A", "-data", "B"}, "B", true},
        {{"x", "-pyro_off", "-data", "D", "y"}, "D", false},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const sCommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.data_folder, c.folder);
        EXPECT_EQ(line.particles, c.particles);
    }
}
} // namespace
