/*
 * Shows a picture and, each time a countdown runs out, launches a copy of a hidden child flare
 * over it. process runs the countdown and calls startEffect, which gives the copy one animation: a
 * move if the path has a length, else a fade through the middle alpha, else a direct fade. The
 * static end callbacks start the second half of a fade or discard the copy, reaching the effect
 * through the flare's parent. Copies with nothing left to animate go to rest, which replaces the
 * previous one.
 */
#include "src/Effects/MaskedFlareEffect.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Scavenger.h"

using namespace Engine;

cMaskedFlareEffect::cMaskedFlareEffect(cView* _parent) : cPicture(_parent)
{
    TRACE_BEGIN
    m_flare = new tFlare(this);
    TRACE_END("cMaskedFlareEffect::cMaskedFlareEffect(cView* _parent)")
}

// m_resting starts empty, because the source's resting flares are children of the source and not
// of this copy.
cMaskedFlareEffect::cMaskedFlareEffect(const cMaskedFlareEffect& _source)
    : cPicture(_source), m_playing(_source.m_playing), m_period(_source.m_period),
      m_startDelay(_source.m_startDelay), m_countdown(_source.m_countdown), m_startPosition(_source.m_startPosition),
      m_endPosition(_source.m_endPosition), m_speed(_source.m_speed), m_startAlpha(_source.m_startAlpha),
      m_middleAlpha(_source.m_middleAlpha), m_finishAlpha(_source.m_finishAlpha), m_alphaSpeed(_source.m_alphaSpeed)
{
    TRACE_BEGIN
    m_flare = new tFlare(*_source.m_flare);
    // startEffect sets no parent on the copies it makes, and OnMiddle casts a flare's parent to
    // this class, so the template has to hang under this effect.
    m_flare->setParent(this);
    TRACE_END("cMaskedFlareEffect::cMaskedFlareEffect(const cMaskedFlareEffect& _source)")
}

cMaskedFlareEffect::~cMaskedFlareEffect() noexcept(false) {}

void cMaskedFlareEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    readAttribute(_xml, L"StartDelay", m_startDelay);
    readAttribute(_xml, L"StartPosition", m_startPosition);
    readAttribute(_xml, L"Play", m_playing);
    readAttribute(_xml, L"EndPosition", m_endPosition);
    readAttribute(_xml, L"Speed", m_speed);
    readAttribute(_xml, L"Period", m_period);
    readAttribute(_xml, L"StartAlpha", m_startAlpha);
    readAttribute(_xml, L"MiddleAlpha", m_middleAlpha);
    readAttribute(_xml, L"FinishAlpha", m_finishAlpha);
    readAttribute(_xml, L"AlphaSpeed", m_alphaSpeed);
    // Set after StartDelay is read, so that an effect loaded as playing waits just as it does
    // after playEffect.
    m_countdown = m_startDelay;
    iXML* flare = nullptr;
    if (_xml->get("Flare", flare))
        m_flare->loadXML(flare);
    // Comes after the flare's own load, so that the template ends up hidden whatever was loaded
    // into it.
    m_flare->hide();
    TRACE_END("void cMaskedFlareEffect::loadXML(iXML* _xml)")
}

void cMaskedFlareEffect::setPosition(const Vector2& _position)
{
    TRACE_BEGIN
    const Vector2 offset = _position - getPosition();
    // The offset must be taken before this call changes getPosition. The path ends are stored as
    // absolute points: a move from (100, 100) to (130, 90) adds (30, -10) to both.
    cPicture::setPosition(_position);
    m_startPosition += offset;
    m_endPosition += offset;
    TRACE_END("void cMaskedFlareEffect::setPosition(const Vector2& _position)")
}

void cMaskedFlareEffect::playEffect()
{
    // Calling this while already playing restarts the wait from the full start delay.
    m_playing = true;
    m_countdown = m_startDelay;
}

void cMaskedFlareEffect::stopEffect()
{
    m_playing = false;
}

void cMaskedFlareEffect::process()
{
    TRACE_BEGIN
    cPicture::process();
    if (!m_playing || !isValid(this))
        return;
    m_countdown -= cTimer::getInstance()->getFrameTime();
    // The time by which the countdown went below 0 is not carried over.
    if (m_countdown < 0.0f)
    {
        // With 0.01 s left and a frame of 0.016 s the countdown reaches -0.006 and is set to the
        // full period, not to the period less 0.006.
        m_countdown = m_period;
        startEffect();
    }
    TRACE_END("void cMaskedFlareEffect::process()")
}

void cMaskedFlareEffect::startEffect()
{
    TRACE_BEGIN
    auto* flare = new tFlare(*m_flare);
    flare->show();
    // Processed, so that its move or fade runs.
    flare->enable();
    // A path of any length wins over the fades: the moving copy keeps the template's alpha, and
    // the three alpha settings are not used.
    if (m_startPosition.x != m_endPosition.x || m_startPosition.y != m_endPosition.y)
    {
        flare->setPosition(m_startPosition);
        flare->moveTo(m_endPosition, m_speed, 0.0f, &cMaskedFlareEffect::OnFlareFinish);
    }
    else if (m_startAlpha != m_middleAlpha)
    {
        // With alphas 0, 1, 0 and AlphaSpeed 2, each half covers 1.0 at 1 per second, so the whole
        // fade takes two seconds.
        flare->setAlpha(m_startAlpha);
        flare->realphaTo(m_middleAlpha, m_alphaSpeed * 0.5f, &cMaskedFlareEffect::OnMiddle);
    }
    else if (m_startAlpha != m_finishAlpha)
    {
        flare->setAlpha(m_startAlpha);
        flare->realphaTo(m_finishAlpha, m_alphaSpeed, &cMaskedFlareEffect::OnFlareFinish);
    }
    // Without a running operation no end callback will discard the copy, for example when both
    // positions and all three alphas are equal, so rest takes charge of it.
    if (!flare->isOperating())
        rest(flare);
    TRACE_END("void cMaskedFlareEffect::startEffect()")
}

void cMaskedFlareEffect::rest(tFlare* _flare)
{
    // Each sweep that cannot move would otherwise leave one more shown copy for the effect's whole life.
    for (tFlare* resting : m_resting)
        if (isValid(resting) && resting->getParent() == this)
            DISCARD(resting);
    m_resting.assign(1, _flare);
}

void cMaskedFlareEffect::OnMiddle(tFlare* _flare)
{
    TRACE_BEGIN
    auto* effect = static_cast<cMaskedFlareEffect*>(_flare->getParent());
    if (_flare->getAlpha() != effect->m_finishAlpha)
        _flare->realphaTo(effect->m_finishAlpha, effect->m_alphaSpeed * 0.5f, &cMaskedFlareEffect::OnFlareFinish);
    // When the middle alpha equals the final one there is no second half, and the flare stays
    // shown as the resting copy.
    if (!_flare->isRealphaing())
        effect->rest(_flare);
    TRACE_END("void cMaskedFlareEffect::OnMiddle(tFlare* _flare)")
}

void cMaskedFlareEffect::OnFlareFinish(tFlare* _flare)
{
    TRACE_BEGIN
    DISCARD(_flare);
    TRACE_END("void cMaskedFlareEffect::OnFlareFinish(tFlare* _flare)")
}
