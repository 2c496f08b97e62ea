/*
 * Runs a chain of growth animations, one for each frame of the picture. start rewinds to the first
 * frame and calls grow, which passes onResizeEnd to the resize; that callback steps the frame and
 * calls grow again, until the last frame leads to finish.
 */
#include "src/Game/StartLevelCounter.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "src/Game/Game.h"
#include "src/Game/TimeBar.h"

#include <cmath>

using namespace Engine;

cStartLevelCounter::cStartLevelCounter(cView* _parent) : cDynamicControl<cPicture>(_parent) {}

void cStartLevelCounter::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cDynamicControl<cPicture>::loadXML(_xml);
    readAttribute(_xml, L"TimePerNumber", m_timePerNumber);
    TRACE_END("void cStartLevelCounter::loadXML(iXML* _xml)")
}

void cStartLevelCounter::start(fCallback _callback, void* _data)
{
    TRACE_BEGIN
    setAnimPosition(0.0f);
    // Callback and data change only as a pair: with a null callback the new data is ignored too.
    if (_callback)
    {
        m_callback = _callback;
        m_data = _data;
    }
    show();
    enable();
    grow();
    flareAtTimeBar();
    TRACE_END("void cStartLevelCounter::start(fCallback _callback, void* _data)")
}

void cStartLevelCounter::grow()
{
    TRACE_BEGIN
    setSize(getStartSize() * 0.5f);
    const Vector2 delta = getStartSize() - getSize();
    const Float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // A layout without a size would never grow to an end: count it as grown at once.
    if (!(length > 0.0f) || !(m_timePerNumber > 0.0f))
    {
        // Here grow and onResizeEnd call each other directly, one level deeper per frame, and
        // still stop at the last one. The negated tests also bring a NaN here.
        onResizeEnd(this);
        return;
    }
    // Distance over time gives the speed: 80 by 60 grows by 40 by 30, a length of 50, so 0.5
    // seconds need 100 units per second.
    resize(delta, length / m_timePerNumber, &cStartLevelCounter::onResizeEnd);
    TRACE_END("void cStartLevelCounter::grow()")
}

void cStartLevelCounter::onResizeEnd(cDynamicControl<cPicture>* _self)
{
    TRACE_BEGIN
    cStartLevelCounter* counter = static_cast<cStartLevelCounter*>(_self);
    // Without frames the unsigned subtraction would wrap to a huge index, so zero is taken as the
    // last frame.
    const UInt last = counter->frames_count > 0 ? counter->frames_count - 1 : 0;
    if (counter->getAnimFrame() >= last)
    {
        counter->finish();
        return;
    }
    flareAtTimeBar();
    counter->setAnimFrame(counter->getAnimFrame() + 1);
    counter->grow();
    TRACE_END("void cStartLevelCounter::onResizeEnd(cDynamicControl<cPicture>* _self)")
}

void cStartLevelCounter::finish()
{
    TRACE_BEGIN
    if (m_callback)
        m_callback(m_data);
    // The callback may have destroyed this counter, so its validity is tested before it is touched
    // again.
    if (cView::isValid(this))
        hide();
    TRACE_END("void cStartLevelCounter::finish()")
}

void cStartLevelCounter::flareAtTimeBar()
{
    TRACE_BEGIN
    if (cGame* game = cGame::getInstance())
        if (cTimeBar* bar = game->getTimeBar())
            bar->circleFlare();
    TRACE_END("void cStartLevelCounter::flareAtTimeBar()")
}
