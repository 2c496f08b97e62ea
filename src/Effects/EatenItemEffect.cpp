/*
 * Plays a turning, sliding and shrinking animation on a picture that has taken over another
 * control's state. The owner sets the target and the move vector before startEffect, which derives
 * the timing and installs a task. process steps the picture and then the personage that holds the
 * task; taskEffectProc applies each frame until it returns true, and taskEffectEnd leads to the
 * discard.
 */
#include "src/Effects/EatenItemEffect.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Scavenger.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

cEatenItemEffect::cEatenItemEffect(cView* _parent) : cPicture(_parent) {}

// The personage base is default-built instead of copied, because a running task's data pointer
// refers to the source effect. The target pointer is shared with the source.
cEatenItemEffect::cEatenItemEffect(const cEatenItemEffect& _source)
    : cPicture(_source), cPersonage(), m_target(_source.m_target), m_elapsed(_source.m_elapsed),
      m_rotateAngle(_source.m_rotateAngle), m_rotateSpeed(_source.m_rotateSpeed), m_effectTime(_source.m_effectTime),
      m_moveSpeed(_source.m_moveSpeed), m_moveVector(_source.m_moveVector), m_startPosition(_source.m_startPosition),
      m_startAngle(_source.m_startAngle), m_finalScale(_source.m_finalScale), m_scaleStep(_source.m_scaleStep)
{
}

cEatenItemEffect::~cEatenItemEffect() noexcept(false) {}

void cEatenItemEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    readAttribute(_xml, L"RotateAngle", m_rotateAngle);
    readAttribute(_xml, L"RotateSpeed", m_rotateSpeed);
    readAttribute(_xml, L"MoveSpeed", m_moveSpeed);
    readAttribute(_xml, L"EffectTime", m_effectTime);
    readAttribute(_xml, L"FinalScale", m_finalScale);
    TRACE_END("void cEatenItemEffect::loadXML(iXML* _xml)")
}

void cEatenItemEffect::process()
{
    TRACE_BEGIN
    cPicture::process();
    // The picture's step may have ended this effect, so its validity is checked before the task
    // runs.
    if (isValid(this))
        cPersonage::process();
    TRACE_END("void cEatenItemEffect::process()")
}

void cEatenItemEffect::startEffect()
{
    TRACE_BEGIN
    if (!m_target)
    {
        DISCARD(this);
        return;
    }
    // Assigns the control part alone, leaving this class's own settings intact. It must come
    // before the start angle and position are read below.
    cControl::operator=(*m_target);
    m_elapsed = 0.0f;
    // The time is settled before the angle, which depends on it. A vector of (30, 40) at speed 100
    // takes 50 / 100 = 0.5 seconds, and 360 degrees per second then gives a turn of 180. A speed
    // of 0 or less keeps the configured time or angle.
    if (m_moveSpeed > 0.0f)
        m_effectTime = std::sqrt(m_moveVector.x * m_moveVector.x + m_moveVector.y * m_moveVector.y) / m_moveSpeed;
    if (m_rotateSpeed > 0.0f)
        m_rotateAngle = m_effectTime * m_rotateSpeed;
    // A final scale of 0.7 gives a step of -0.3; a scale of 1 or more leaves the step as it was.
    if (m_finalScale < 1.0f)
        m_scaleStep = m_finalScale - 1.0f;
    m_startAngle = getAngle();
    m_startPosition = getPosition();
    show();
    enable();
    auto* task = new cTask;
    task->onProcess = &cEatenItemEffect::taskEffectProc;
    task->onFinish = &cEatenItemEffect::taskEffectEnd;
    // Stored as a pointer to this exact class, because the callbacks cast the void pointer
    // straight back to it. With two base classes, a base pointer stored here could have a
    // different address.
    task->data = this;
    setTask(task);
    TRACE_END("void cEatenItemEffect::startEffect()")
}

Bool cEatenItemEffect::taskEffectProc(void* _effect)
{
    TRACE_BEGIN
    auto* effect = static_cast<cEatenItemEffect*>(_effect);
    effect->m_elapsed += cTimer::getInstance()->getFrameTime();
    // A time of 0 is over at once: the end values apply in the first frame.
    const Float p = effect->m_effectTime > 0.0f ? std::clamp(effect->m_elapsed / effect->m_effectTime, 0.0f, 1.0f)
                                                : 1.0f;
    // Angle and position are computed from the start values, so rounding does not build up over
    // the frames.
    effect->setAngle(effect->m_startAngle + p * effect->m_rotateAngle);
    effect->setPosition(effect->m_startPosition + effect->m_moveVector * p);
    // The factor multiplies the current size: with a step of -0.3, frames at p = 0.5 and p = 1
    // take 100 to 85 and then to 59.5.
    effect->setSize(effect->getSize() * (1.0f + effect->m_scaleStep * p));
    return effect->m_elapsed >= effect->m_effectTime;
    TRACE_END("Bool cEatenItemEffect::taskEffectProc(void* _effect)")
}

void cEatenItemEffect::taskEffectEnd(void* _effect)
{
    TRACE_BEGIN
    static_cast<cEatenItemEffect*>(_effect)->finishEffect();
    TRACE_END("void cEatenItemEffect::taskEffectEnd(void* _effect)")
}

void cEatenItemEffect::finishEffect()
{
    TRACE_BEGIN
    DISCARD(this);
    TRACE_END("void cEatenItemEffect::finishEffect()")
}
