/*
 * Plays two particle glints on a crystal and sends it to the level when its item is destroyed. The
 * glints are child effects that follow the prize's position and depth, and process() runs a
 * separate countdown for each. On destruction the level is told twice: the number still waited for
 * drops at take-off, and the crystal is taken on landing. Without a flight effect both happen at
 * once.
 */
#include "src/Game/Board/Items/Prizes/CrystalPrize.h"

#include "src/Common/EffectsManager.h"
#include "src/Effects/MoveZoomEffect.h"
#include "src/Game/Board/LevelPlay.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"

using namespace Engine;

namespace
{
// Null without an effects manager or the effect; the users of a glint check for that.
cPyroEffect* makeGlint(const String& _id, cPrize* _prize)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* effect = effects ? effects->createEffect<cPyroEffect>(_id) : nullptr;
    if (effect)
    {
        effect->setParent(_prize);
        effect->setRenderType(_prize->getRenderType());
    }
    return effect;
}

cPyroEffect* copyGlint(const cPyroEffect* _source, cPrize* _prize)
{
    if (!_source)
        return nullptr;
    auto* effect = new cPyroEffect(*_source);
    effect->setParent(_prize);
    effect->enable();
    effect->hide();
    return effect;
}

/// Counts the glint down; it plays again once the time is out and the crystal is back at frame 0.
void glint(cPyroEffect* _effect, Float& _countdown, Float _period, Float _dt, UInt _frame)
{
    // The countdown runs on below zero while the crystal is on another frame, so a rolling ball
    // delays the glint. The next period is then counted in full from the moment of play: with 2.5
    // s and a glint 0.4 s late, the following one is due 2.5 s later, not 2.1.
    _countdown -= _dt;
    if (_countdown > 0.0f || _frame != 0)
        return;
    _countdown = _period;
    if (!_effect)
        return;
    _effect->resetParticles();
    _effect->show();
    _effect->start(0.0f, false, nullptr, nullptr);
}
} // namespace

cCrystalPrize::cCrystalPrize(cView* _parent) : cPrize(_parent)
{
    TRACE_BEGIN
    m_flare = makeGlint("CrystalFlareEffect", this);
    m_sparkle = makeGlint("CrystalSparkleEffect", this);
    TRACE_END("cCrystalPrize::cCrystalPrize(cView* _parent)")
}

// Countdowns are copied along with the periods, so a copy goes on from the source's point in the
// cycle.
cCrystalPrize::cCrystalPrize(const cCrystalPrize& _source)
    : cPrize(_source), m_flarePeriod(_source.m_flarePeriod), m_flareCountdown(_source.m_flareCountdown),
      m_sparklePeriod(_source.m_sparklePeriod), m_sparkleCountdown(_source.m_sparkleCountdown)
{
    TRACE_BEGIN
    m_flare = copyGlint(_source.m_flare, this);
    m_sparkle = copyGlint(_source.m_sparkle, this);
    TRACE_END("cCrystalPrize::cCrystalPrize(const cCrystalPrize& _source)")
}

void cCrystalPrize::process()
{
    TRACE_BEGIN
    cPrize::process();
    const Float dt = cTimer::getInstance()->getFrameTime();
    glint(m_flare, m_flareCountdown, m_flarePeriod, dt, getAnimFrame());
    glint(m_sparkle, m_sparkleCountdown, m_sparklePeriod, dt, getAnimFrame());
    TRACE_END("void cCrystalPrize::process()")
}

void cCrystalPrize::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPrize::loadXML(_xml);
    readAttribute(_xml, L"FlareEffectDelta", m_flarePeriod);
    readAttribute(_xml, L"SparkleEffectDelta", m_sparklePeriod);
    // Starts from a full period, so the first glint is due one period after loading.
    m_flareCountdown = m_flarePeriod;
    m_sparkleCountdown = m_sparklePeriod;
    TRACE_END("void cCrystalPrize::loadXML(iXML* _xml)")
}

void cCrystalPrize::setPosition(const Vector2& _position)
{
    cPrize::setPosition(_position);
    if (m_flare)
        m_flare->setPosition(getPosition());
    if (m_sparkle)
        m_sparkle->setPosition(getPosition());
}

void cCrystalPrize::setDeep(Float _deep)
{
    cPrize::setDeep(_deep);
    // Flare and sparkle lie at fixed steps over the prize: at depth 50 they get 52 and 53.
    if (m_flare)
        m_flare->setDeep(getDeep() + 2.0f);
    if (m_sparkle)
        m_sparkle->setDeep(getDeep() + 3.0f);
}

void cCrystalPrize::destroy()
{
    TRACE_BEGIN
    iLevelPlay* level = iLevelPlay::getInstance();
    // With 2 crystals waited for, the first destroyed leaves 1 and the second 0, even if both are
    // still in the air; a third stops here.
    if (!level || level->getCrystalsLeft() == 0)
        return;
    cEffectsManager* effects = cEffectsManager::getInstance();
    if (auto* flying = effects ? effects->createEffect<cMoveZoomEffect>("FlyCrystal") : nullptr)
    {
        flying->show();
        flying->enable();
        flying->setPosition(getPosition());
        flying->startEffect(level->getPositionOfNextCrystal(), &cCrystalPrize::OnCristalCame);
    }
    else
        level->takeCrystal();
    // Counted when it leaves, taken when it lands: a second crystal meanwhile is for the next socket.
    level->decCrystalsLeft();
    TRACE_END("void cCrystalPrize::destroy()")
}

// Receives the flying picture, not the prize, which may be gone by now. The level is looked up
// anew because it may have ended during the flight.
void cCrystalPrize::OnCristalCame(cDynamicControl<cPicture>* _self)
{
    TRACE_BEGIN
    discard(_self, "CrystalPrize.cpp OnCristalCame");
    if (iLevelPlay* level = iLevelPlay::getInstance())
        level->takeCrystal();
    TRACE_END("void cCrystalPrize::OnCristalCame(cDynamicControl<cPicture>* _self)")
}
