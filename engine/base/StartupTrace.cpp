/*
 * Prints a time stamp to stderr the first time a stage name is passed, provided tracing was
 * switched on through the environment.
 */
#include "engine/base/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace Engine
{
void markStartup(const char* _stage)
{
    // Read once, at the first call; setting the variable later has no effect.
    static const bool enabled = std::getenv("SUNSTONES_STARTUP_TRACE") != nullptr;
    if (!enabled)
        return;
    static std::set<std::string> marked;
    if (!marked.insert(_stage).second)
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "startup %s %.3f\n", _stage, std::chrono::duration<double, std::milli>(now).count());
    std::fflush(stderr);
}
} // namespace Engine
