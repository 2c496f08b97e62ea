/*
 * Plays a particle burst through a child particle control and discards itself when the burst ends.
 * Position, scale and start delay are passed on to the child, and startEffect rewinds and starts
 * it with onPyroFinish as its end callback. That callback leads to finishEffect, which stops the
 * child and discards the effect.
 */
#include "src/Effects/SimpleMatchEffect.h"

#include "src/Effects/ChildPyro.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"

using namespace Engine;

cSimpleMatchEffect::cSimpleMatchEffect(cView* _parent) : cControl(_parent)
{
    TRACE_BEGIN
    m_pyro = new cPyroEffect(this, String());
    TRACE_END("cSimpleMatchEffect::cSimpleMatchEffect(cView* _parent)")
}

// cPersonage is default-constructed rather than copied, so the source's task state is not taken
// over; the particle control is a copy made for this effect.
cSimpleMatchEffect::cSimpleMatchEffect(const cSimpleMatchEffect& _source) : cControl(_source), cPersonage()
{
    TRACE_BEGIN
    m_pyro = copyChildPyro(_source.m_pyro, this);
    TRACE_END("cSimpleMatchEffect::cSimpleMatchEffect(const cSimpleMatchEffect& _source)")
}

cSimpleMatchEffect::~cSimpleMatchEffect() noexcept(false) {}

void cSimpleMatchEffect::process()
{
    TRACE_BEGIN
    cPersonage::process();
    TRACE_END("void cSimpleMatchEffect::process()")
}

void cSimpleMatchEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cControl::loadXML(_xml);
    loadChildPyro(_xml, "Pyro", m_pyro);
    TRACE_END("void cSimpleMatchEffect::loadXML(iXML* _xml)")
}

void cSimpleMatchEffect::setPosition(const Vector2& _position)
{
    TRACE_BEGIN
    cControl::setPosition(_position);
    // The child receives the same coordinates as the effect, not an offset from it, so it has to
    // be moved along explicitly.
    if (m_pyro)
        m_pyro->setPosition(_position);
    TRACE_END("void cSimpleMatchEffect::setPosition(const Vector2& _position)")
}

void cSimpleMatchEffect::setPyroScale(const Float& _scale)
{
    if (m_pyro)
        m_pyro->setPyroScale(_scale);
}

void cSimpleMatchEffect::setStartDelay(const Float& _delay)
{
    if (m_pyro)
        m_pyro->setStartDelay(_delay);
}

void cSimpleMatchEffect::startEffect()
{
    TRACE_BEGIN
    if (!m_pyro)
        throw String("cSimpleMatchEffect: no particle control to start");
    // Every start plays the burst from its beginning.
    m_pyro->resetParticles();
    // The particle control runs as a view of its own: it has to be shown and enabled.
    m_pyro->show();
    m_pyro->enable();
    // onPyroFinish casts the void pointer straight back to cSimpleMatchEffect, so this exact type
    // must be passed. With two base classes, a pointer to one of them could hold a different
    // address.
    m_pyro->start(0.0f, true, &cSimpleMatchEffect::onPyroFinish, this);
    TRACE_END("void cSimpleMatchEffect::startEffect()")
}

void cSimpleMatchEffect::finishEffect()
{
    TRACE_BEGIN
    setTask(nullptr);
    // The view tree owns the child, which may therefore go before the effect does; it is checked
    // for life before it is stopped.
    if (m_pyro && cView::isValid(m_pyro))
        m_pyro->setRunning(false);
    DISCARD(this);
    TRACE_END("void cSimpleMatchEffect::finishEffect()")
}

void cSimpleMatchEffect::onPyroFinish(void* _effect)
{
    TRACE_BEGIN
    static_cast<cSimpleMatchEffect*>(_effect)->finishEffect();
    TRACE_END("void cSimpleMatchEffect::onPyroFinish(void* _effect)")
}
