#pragma once

namespace Engine
{
/// For the start-up benchmark (bench/startup.py): when SUNSTONES_STARTUP_TRACE is set, writes
/// "startup <stage> <milliseconds>" to stderr, the time read from the monotonic clock that the script
/// also reads. Each stage is written once; otherwise nothing happens.
void markStartup(const char* _stage);
} // namespace Engine
