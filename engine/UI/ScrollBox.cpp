/*
 * Turns a value into a knob position and a cursor position back into a value. A press on track or
 * knob starts a drag, process then follows the cursor each frame, and a release or the hiding of
 * the knob ends it. Both buttons share the box's one drag flag, so each drag is reported once at
 * its start and once at its end.
 */
#include "engine/UI/ScrollBox.h"

#include "engine/base/LogicState.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
Float sliderFraction(Float _value, Float _min, Float _max)
{
    if (_max == _min)
        return 0.0f;
    return (_value - _min) / (_max - _min);
}

Float sliderValueAt(Float _t, Float _lo, Float _hi, Float _min, Float _max)
{
    // The negated test also turns away NaN track ends. For a track 100..300, a range 0..10 and _t
    // 250, the result is 150 * 10 / 200 = 7.5.
    if (!(_hi > _lo) || _max == _min)
        return _min;
    _t = std::min(std::max(_t, _lo), _hi);
    return _min + (_t - _lo) * (_max - _min) / (_hi - _lo);
}

cScrollBox::cScrollBox(cView* _parent) : cButton(_parent), m_slider(new cSlider(this)) {}

void cScrollBox::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cButton::loadXML(_xml);
    iXML* slider = nullptr;
    if (_xml->get("Slider", slider) && slider)
        m_slider->loadXML(slider);
    readAttribute(_xml, L"Max", m_max);
    readAttribute(_xml, L"Min", m_min);
    readAttribute(_xml, L"Value", m_value);
    m_layout = 0;
    readAttribute(_xml, L"Layout", m_layout);
    // Comes last because it needs the range, value and layout just read, and it overrides any knob
    // position the Slider element set.
    placeSlider();
    TRACE_END("void cScrollBox::loadXML(iXML* _xml)")
}

void cScrollBox::placeSlider()
{
    // The position is the centre of the track: centre 200, width 100 and fraction 0.25 put the
    // knob at 150 + 25 = 175.
    const Vector2& p = getPosition();
    const Vector2& s = getSize();
    const Float f = sliderFraction(m_value, m_min, m_max);
    if (m_layout == 0)
        m_slider->setPosition({p.x - s.x / 2.0f + s.x * f, p.y});
    else if (m_layout == 1)
        m_slider->setPosition({p.x, p.y - s.y / 2.0f + s.y * f});
    else
        m_slider->setPosition(p);
}

void cScrollBox::process()
{
    TRACE_BEGIN
    if (m_dragging)
        followCursor();
    TRACE_END("void cScrollBox::process()")
}

void cScrollBox::followCursor()
{
    TRACE_BEGIN
    const Vector2 cursor = iLogicState::getInstance() ? iLogicState::getInstance()->getCursorPos() : Vector2{};
    // For other layouts these stay 0, a track without length, so the value becomes the minimum.
    Float lo = 0.0f, hi = 0.0f, t = 0.0f;
    if (m_layout == 0 || m_layout == 1)
    {
        const Float centre = m_layout == 0 ? getPosition().x : getPosition().y;
        const Float half = (m_layout == 0 ? getSize().x : getSize().y) / 2.0f;
        lo = centre - half;
        hi = centre + half;
        t = std::fabs(m_layout == 0 ? cursor.x : cursor.y);
    }
    const Float value = sliderValueAt(t, lo, hi, m_min, m_max);
    // A cursor held beyond a track end gives the same clamped value each frame and so causes no
    // repeated callbacks.
    if (value == m_value)
        return;
    // Stored before the callback so that it sees the new value; the knob is placed afterwards, so
    // a value the callback writes itself is followed too.
    m_value = value;
    if (m_onChange)
        m_onChange(this, value);
    placeSlider();
    TRACE_END("void cScrollBox::followCursor()")
}

void cScrollBox::clicked()
{
    cButton::clicked();
    // The drag callback runs before the first change callback, and it may already have ended the
    // drag, hence the second check.
    startDrag();
    // A click on the track puts the knob there at once: a press and its release may come in one frame.
    if (m_dragging)
        followCursor();
}

void cScrollBox::unclicked()
{
    cButton::unclicked();
    endDrag();
}

void cScrollBox::startDrag()
{
    if (m_dragging)
        return;
    m_dragging = true;
    if (m_onDrag)
        m_onDrag(this, true);
}

void cScrollBox::endDrag()
{
    if (!m_dragging)
        return;
    // Cleared before the callback, so isDragging is already false inside it.
    m_dragging = false;
    if (m_onDrag)
        m_onDrag(this, false);
}

void cScrollBox::cSlider::clicked()
{
    cButton::clicked();
    // A press on the knob leaves the value alone until the next process call.
    if (cScrollBox* owner = box())
        owner->startDrag();
}

void cScrollBox::cSlider::unclicked()
{
    cButton::unclicked();
    if (cScrollBox* owner = box())
        owner->endDrag();
}

void cScrollBox::cSlider::hid()
{
    if (cScrollBox* owner = box())
        owner->endDrag();
    cButton::hid();
}
} // namespace Engine
