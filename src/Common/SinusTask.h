#pragma once
#include "src/Common/AnimationTask.h"

namespace Engine
{
class iXML;
}

/// A wave over time, Amplitude x sin(2 pi (Phi + Tetta t)) + Level, handed each frame to `change` for
/// Time seconds; the last frame is evaluated at t = Time exactly. A copy keeps the wave but neither the
/// callbacks nor the delay.
class cSinusTask : public cAnimationTask
{
public:
    cSinusTask() = default;
    cSinusTask(const cSinusTask& _source);

    void start() override;
    Engine::Bool process(Engine::Float _dt) override;

    virtual const Engine::Float& getAmplitude() const { return m_amplitude; }
    virtual cSinusTask* setAmplitude(Engine::Float _amplitude);
    virtual const Engine::Float& getLevel() const { return m_level; }
    virtual cSinusTask* setLevel(Engine::Float _level);
    virtual const Engine::Float& getTetta() const { return m_tetta; }
    virtual cSinusTask* setTetta(Engine::Float _tetta);
    virtual const Engine::Float& getPhi() const { return m_phi; }
    virtual cSinusTask* setPhi(Engine::Float _phi);
    virtual const Engine::Float& getTime() const { return m_time; }
    virtual cSinusTask* setTime(Engine::Float _time);
    /// "Amplitude", "Level", "Phi", "Tetta", "Time"; absent keys keep their values.
    virtual void loadXML(Engine::iXML* _xml);
    /// Applies one frame's value of the wave.
    virtual void change(Engine::Float& _value, Engine::Float _dt) = 0;

private:
    Engine::Float m_amplitude = 1.0f;
    Engine::Float m_phi = 0.0f;   // phase, in whole periods
    Engine::Float m_tetta = 1.0f; // periods per second
    Engine::Float m_level = 0.0f;
    Engine::Float m_time = 0.0f;    // seconds
    Engine::Float m_elapsed = 0.0f; // since start, never beyond Time
};
