/*
 * Samples a sine wave over time and hands the samples to the derived class through change. The
 * setters or loadXML shape the wave, start rewinds the clock, and process then advances it until
 * the set time is used up.
 */
#include "src/Common/SinusTask.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <cmath>

using namespace Engine;

// The base is default-built and m_elapsed keeps its initial 0, so a copy made in mid-run does not
// inherit the progress.
cSinusTask::cSinusTask(const cSinusTask& _source)
    : cAnimationTask(), m_amplitude(_source.m_amplitude), m_phi(_source.m_phi), m_tetta(_source.m_tetta),
      m_level(_source.m_level), m_time(_source.m_time)
{
}

void cSinusTask::start()
{
    TRACE_BEGIN
    cAnimationTask::start();
    m_elapsed = 0.0f;
    TRACE_END("virtual void cSinusTask::start()")
}

Bool cSinusTask::process(Float _dt)
{
    TRACE_BEGIN
    m_elapsed += _dt;
    if (m_elapsed > m_time)
        m_elapsed = m_time;
    // With amplitude 2, level 1, phase 0.25 and tetta 0.5, t = 0 gives 2 * sin(pi/2) + 1 = 3, and
    // t = 1 gives 2 * sin(3pi/2) + 1 = -1.
    Float value = m_amplitude * std::sin(6.2831855f * (m_phi + m_tetta * m_elapsed)) + m_level;
    change(value, _dt);
    return m_elapsed >= m_time;
    TRACE_END("virtual Bool cSinusTask::process(Float _dt)")
}

cSinusTask* cSinusTask::setAmplitude(Float _amplitude)
{
    m_amplitude = _amplitude;
    return this;
}

cSinusTask* cSinusTask::setLevel(Float _level)
{
    m_level = _level;
    return this;
}

cSinusTask* cSinusTask::setTetta(Float _tetta)
{
    m_tetta = _tetta;
    return this;
}

cSinusTask* cSinusTask::setPhi(Float _phi)
{
    m_phi = _phi;
    return this;
}

cSinusTask* cSinusTask::setTime(Float _time)
{
    m_time = _time;
    return this;
}

void cSinusTask::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    readAttribute(_xml, L"Amplitude", m_amplitude);
    readAttribute(_xml, L"Level", m_level);
    readAttribute(_xml, L"Phi", m_phi);
    readAttribute(_xml, L"Tetta", m_tetta);
    readAttribute(_xml, L"Time", m_time);
    TRACE_END("virtual void cSinusTask::loadXML(iXML* _xml)")
}
