/*
 * Runs the game without hooks and exits with runEngine's result.
 */
#include "src/main/RunEngine.h"

int main(int argc, char** argv)
{
    return runEngine(argc, argv);
}
