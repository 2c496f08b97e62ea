#pragma once
#include <cstdint>

namespace Platform
{
/// Where time comes from. The default reads the monotonic clock and really sleeps; tests install
/// their own so that frames advance by fixed steps without waiting.
class iClock
{
public:
    virtual ~iClock() = default;
    virtual std::uint32_t milliseconds() = 0; // wraps after about 49.7 days, as the system clock does
    virtual void sleep(std::uint32_t _ms) = 0;
    virtual void yield() = 0;
};

/// Installs _clock for every call below; null restores the system clock. Not owned.
void setClock(iClock* _clock);

std::uint32_t timeGetTime();
std::uint32_t timeBeginPeriod(std::uint32_t _period); // 0 on success; Linux sleeps are already fine-grained
std::uint32_t timeEndPeriod(std::uint32_t _period);
std::uint32_t SleepEx(std::uint32_t _ms, bool _alertable); // always 0: nothing queues callbacks here
void Sleep(std::uint32_t _ms);
bool SwitchToThread();

/// A clock that only moves when told to: sleeping advances it by the time slept.
class cManualClock : public iClock
{
public:
    explicit cManualClock(std::uint32_t _start = 0) : m_now(_start) {}
    std::uint32_t milliseconds() override { return m_now; }
    void sleep(std::uint32_t _ms) override { m_now += _ms; }
    void yield() override {}
    void advance(std::uint32_t _ms) { m_now += _ms; }
    void set(std::uint32_t _now) { m_now = _now; }

private:
    std::uint32_t m_now;
};
} // namespace Platform
