// The test host: the game's own entry and libraries, with the hooks that integration tests drive
// through SUNSTONES_TEST_* variables. The shipped `sunstones` has none of this.
#include "src/main/RunEngine.h"
#include "tests/host/TestHooks.h"

int main(int argc, char** argv)
{
    sRunHooks hooks;
    hooks.started = &installTestHooks;
    hooks.stopping = &removeTestHooks;
    return runEngine(argc, argv, hooks);
}
