/*
 * Serves the timing calls from whichever iClock s_clock points at, at first a system clock built
 * on POSIX time functions. setClock swaps that pointer, so time reads, sleeps and yields change
 * source together.
 */
#include "platform/mmtimer/Timer.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace Platform
{
namespace
{
class cSystemClock : public iClock
{
public:
    std::uint32_t milliseconds() override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // The sum is formed in 64 bits and then cut to its low 32, so 4294967296 ms reads as 0.
        const std::uint64_t ms =
            static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
        return static_cast<std::uint32_t>(ms);
    }
    void sleep(std::uint32_t _ms) override
    {
        // Split because nanosleep rejects a nanosecond part of a billion or more: 1500 ms becomes
        // 1 s and 500000000 ns.
        timespec request{static_cast<time_t>(_ms / 1000u), static_cast<long>(_ms % 1000u) * 1000000L};
        timespec remaining{};
        // A signal handler cuts nanosleep short; going on with the remainder keeps the full wait.
        while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
            request = remaining;
    }
    void yield() override { sched_yield(); }
};

cSystemClock s_systemClock;
iClock* s_clock = &s_systemClock;
} // namespace

void setClock(iClock* _clock)
{
    s_clock = _clock ? _clock : &s_systemClock;
}

std::uint32_t timeGetTime()
{
    return s_clock->milliseconds();
}

std::uint32_t timeBeginPeriod(std::uint32_t)
{
    return 0;
}

std::uint32_t timeEndPeriod(std::uint32_t)
{
    return 0;
}

std::uint32_t SleepEx(std::uint32_t _ms, bool)
{
    s_clock->sleep(_ms);
    return 0;
}

void Sleep(std::uint32_t _ms)
{
    s_clock->sleep(_ms);
}

bool SwitchToThread()
{
    s_clock->yield();
    return true;
}
} // namespace Platform
