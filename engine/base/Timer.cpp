/*
 * Turns a millisecond clock into frame times for the game loop. Each update reads the clock twice,
 * before and after the pacing sleep, so a frame covers both the caller's work and the wait. The
 * same clock feeds a measured frame rate, which decides how often the draw flag is raised. The
 * total time keeps the unclamped span, while the reported frame times are clamped.
 */
#include "engine/base/Timer.h"

#include "platform/mmtimer/Timer.h"

#include <algorithm>

namespace Engine
{
namespace
{
// The constructor lowers this to MIN_FPS_CAP, so the default clamp is 1 / 10 = 0.1 s, not 1 / 15.
constexpr Float DEFAULT_MIN_FPS = 15.0f;
constexpr Float DEFAULT_MAX_FPS = 200.0f;
constexpr Float MIN_FPS_CAP = 10.0f; // a long frame never counts as more than 0.1 s
constexpr Float MAX_FPS_CAP = 200.0f;
constexpr Float FPS_SAMPLE_PERIOD = 0.1f; // seconds
} // namespace

cTimer::cTimer() : cTimer(DEFAULT_MIN_FPS, DEFAULT_MAX_FPS) {}

// A rate of 0 or below (or not a number) would divide by zero and sleep forever: it counts as absent.
cTimer::cTimer(Float _minFps, Float _maxFps)
    : m_minFps(std::min(_minFps > 0.0f ? _minFps : DEFAULT_MIN_FPS, MIN_FPS_CAP)),
      m_maxFps(std::min(_maxFps > 0.0f ? _maxFps : DEFAULT_MAX_FPS, MAX_FPS_CAP))
{
    m_minFrameTime = 1.0f / m_maxFps;
    m_maxFrameTime = 1.0f / m_minFps;
    m_drawRate = std::min(m_maxFps, 200.0f);
    Platform::timeBeginPeriod(1);
    m_lastTick = Platform::timeGetTime();
}

cTimer::~cTimer() noexcept(false)
{
    Platform::timeEndPeriod(1);
}

void cTimer::tick()
{
    const UInt now = Platform::timeGetTime();
    // A clock that went back or wrapped counts as 1 ms.
    const UInt delta = now >= m_lastTick ? now - m_lastTick : 1u;
    m_lastTick = now;
    m_totalTime += static_cast<Float>(delta) * 0.001f;
}

void cTimer::update()
{
    const Float previous = m_totalTime;
    tick();

    ++m_sampleFrames;
    if (m_totalTime - m_lastSampleTime > FPS_SAMPLE_PERIOD)
    {
        m_fps = static_cast<Float>(m_sampleFrames) / (m_totalTime - m_lastSampleTime);
        m_sampleFrames = 0;
        m_lastSampleTime = m_totalTime;
    }

    if (m_fps > 0.0f)
    {
        // At 400 updates a second and a draw rate of 200, each update adds 0.5, so every second
        // one is drawn. At 50 it adds 4: every update is drawn and the surplus of 3 is dropped.
        m_drawAccumulator += m_drawRate / m_fps;
        if (m_drawAccumulator >= 1.0f)
        {
            m_drawDue = true;
            m_drawAccumulator -= 1.0f;
            if (m_drawAccumulator > 1.0f)
                m_drawAccumulator = 0.0f;
        }
    }

    const Float elapsed = m_totalTime - previous;
    // With a minimum of 5 ms and 2 ms of work the thread sleeps about 3 ms; the second tick then
    // measures what the sleep really took.
    if (m_paced && elapsed < m_minFrameTime)
        Platform::SleepEx(static_cast<UInt>((m_minFrameTime - elapsed) * 1000.0f), true);
    else
        Platform::SwitchToThread();

    tick();
    m_realFrameTime = m_totalTime - previous;
    if (m_realFrameTime > m_maxFrameTime)
    {
        m_realFrameTime = m_maxFrameTime;
        m_drawDue = true;
    }
    if (m_realFrameTime == 0.0f)
        m_realFrameTime = 0.000001f;
    m_frameTime = m_timeScale * m_realFrameTime;

    // The first update after a reset also reports zero, so the time spent since the reset moves
    // nothing.
    if (m_justReset)
    {
        m_realFrameTime = 0.0f;
        m_frameTime = 0.0f;
        m_justReset = false;
    }
}

void cTimer::reset()
{
    update();
    m_realFrameTime = 0.0f;
    m_frameTime = 0.0f;
    m_justReset = true;
}

void cTimer::setMinFps(Float _minFps)
{
    m_minFps = _minFps;
    m_maxFrameTime = 1.0f / _minFps;
}

Bool cTimer::takeDrawFlag()
{
    const Bool draw = m_drawDue;
    m_drawDue = false;
    return draw;
}
} // namespace Engine
