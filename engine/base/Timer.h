#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

namespace Engine
{
/// Measures the frame: paces the loop at no more than MaxFps updates per second by sleeping, clamps a
/// long frame to 1/MinFps seconds, decides which frames are drawn, and gives the scaled frame time
/// that every animation uses.
class cTimer : public cSingleton<cTimer>
{
public:
    /// The default rates: 15 to 200 frames a second.
    cTimer();
    /// The two rates given (before their caps); 0 or below counts as absent. The engine passes "MinFps"
    /// and "MaxFps" of section "Time" from the constants.
    cTimer(Float _minFps, Float _maxFps);
    ~cTimer() noexcept(false) override;

    virtual void update();
    virtual void reset();
    virtual Float getFrameTime() const { return m_frameTime; }
    virtual Float getRealFrameTime() const { return m_realFrameTime; }
    virtual Float getTimeScale() const { return m_timeScale; }
    virtual void setTimeScale(Float _scale) { m_timeScale = _scale; }
    virtual Float getMinFps() const { return m_minFps; }
    virtual void setMinFps(Float _minFps);
    virtual Float getFps() const { return m_fps; }
    virtual Float getTime() const { return m_totalTime; }
    virtual Bool takeDrawFlag();
    virtual void setDrawFlag(Bool _draw) { m_drawDue = _draw; }

    /// Whether short frames are padded by sleeping to stay at MaxFps (on at construction). Off, the loop runs
    /// as fast as it can: the game turns it off while a screen is still being built.
    void setPaced(Bool _paced) { m_paced = _paced; }
    Bool isPaced() const { return m_paced; }
    Float getMaxFps() const { return m_maxFps; }
    Float getMaxFrameTime() const { return m_maxFrameTime; }
    Float getMinFrameTime() const { return m_minFrameTime; }
    Float getDrawRate() const { return m_drawRate; }

private:
    void tick();

    UInt m_lastTick;
    Bool m_justReset = false;
    Bool m_paced = true;
    Float m_totalTime = 0.0f; // seconds since construction
    Float m_timeScale = 1.0f;
    Float m_realFrameTime = 0.0f;
    Float m_frameTime = 0.0f;
    Float m_minFrameTime = 0.0f; // frames shorter than this are padded by sleeping
    Float m_maxFrameTime = 0.0f; // the clamp of the real frame time
    Float m_minFps = 0.0f;
    Float m_maxFps = 0.0f;
    Float m_fps = 0.0f;
    UInt m_sampleFrames = 0;
    Float m_lastSampleTime = 0.0f;
    Bool m_drawDue = true;          // the first frame is always drawn
    Float m_drawAccumulator = 0.0f; // fractional count of frames owed to drawing
    Float m_drawRate = 0.0f;        // drawn frames wanted per second
};
} // namespace Engine
