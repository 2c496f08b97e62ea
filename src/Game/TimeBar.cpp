/*
 * Keeps the level's step budget and draws it on three rings. The budget itself, m_time, and the
 * drawn value, m_displayTime, are separate: setTime moves both at once, while a gradual appendTime
 * moves only the first and process walks the second after it. Both ways draw through
 * setDisplayTime, which picks the band, fills its ring and places the flare. The bronze, silver
 * and gold marks are read at each drawing, so changing a mark shows only at the next one.
 */
#include "src/Game/TimeBar.h"

#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Progress.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextLine.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/FlyTextEffect.h"
#include "src/Game/SaveRecord.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace
{
void showRing(cProgressRadial* _ring, Bool _visible)
{
    if (_visible)
        _ring->show();
    else
        _ring->hide();
}

/// An effect of the manager's, moved under _parent; null without one.
cPyroEffect* makeEffect(const char* _id, cView* _parent)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* effect = effects ? effects->createEffect<cPyroEffect>(_id) : nullptr;
    if (effect && _parent)
        effect->setParent(_parent);
    return effect;
}
} // namespace

cTimeBar::cTimeBar(cView* _parent)
    : cBorder(_parent), m_gold(new cProgressRadial(this)), m_silver(new cProgressRadial(this)),
      m_bronze(new cProgressRadial(this)), m_text(new cTextLine(this)), m_sunsText(new cTextLine(this))
{
    TRACE_BEGIN
    m_flare = makeEffect("TimeBarFlare", this);
    if (m_flare)
    {
        m_flare->enable();
        m_flare->start(0.0f, false, nullptr, nullptr);
    }
    TRACE_END("cTimeBar::cTimeBar(cView* _parent)")
}

void cTimeBar::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBorder::loadXML(_xml);
    readAttribute(_xml, L"FlareRadius", m_flareRadius);
    loadChildInto(_xml, "GoldBar", m_gold);
    loadChildInto(_xml, "SilverBar", m_silver);
    loadChildInto(_xml, "BronzeBar", m_bronze);
    loadChildInto(_xml, "TimeText", m_text);
    loadChildInto(_xml, "SunsText", m_sunsText);
    readAttribute(_xml, L"ChangeTimeSpeed", m_changeSpeed);
    // The radius has been read by now. Minus 90 degrees is also the angle setDisplayTime gives an
    // empty ring.
    updateFlare(-90.0f);
    TRACE_END("void cTimeBar::loadXML(iXML* _xml)")
}

void cTimeBar::setTime(Float _time)
{
    TRACE_BEGIN
    m_time = _time;
    m_changing = false;
    setDisplayTime(m_time);
    TRACE_END("void cTimeBar::setTime(Float _time)")
}

void cTimeBar::appendTime(Float _time, Bool _immediately)
{
    TRACE_BEGIN
    const Float target = m_time + _time;
    // Both sides use the real budget, not the drawn one, so the loss is told when the step is
    // taken and not when the display gets there. With silver at 20, going from 20 to 19 drops from
    // three suns to two.
    if (sunsAt(target) < sunsAt(m_time))
        tellSunLost();
    if (_immediately)
    {
        setTime(target);
        return;
    }
    // The drawn value stays behind on purpose: process closes the gap and then clears this flag.
    m_changing = true;
    m_time = target;
    if (m_flare && target > 0.0f)
        m_flare->show();
    TRACE_END("void cTimeBar::appendTime(Float _time, Bool _immediately)")
}

void cTimeBar::setDisplayTime(Float _time)
{
    TRACE_BEGIN
    const Float t = _time, b = m_bronzeTime, s = m_silverTime, g = m_goldTime;
    m_displayTime = t;
    // The ring of the current band shows together with the full one below it. With marks 10, 20
    // and 30, a value of 15 shows silver and bronze, and 25 shows gold and silver.
    showRing(m_gold, t > s);
    showRing(m_silver, b < t && t < g);
    showRing(m_bronze, 0.0f < t && t < s);
    // Visible rings start full and hidden ones empty; the current band's ring gets its real fill
    // further down.
    for (cProgressRadial* ring : {m_gold, m_silver, m_bronze})
        ring->setProgress(ring->isShown() ? 1.0f : 0.0f);

    Float fill = 0.0f;
    cProgressRadial* ring = m_bronze;
    // At zero or below, the bronze ring is emptied and the flare keeps its last place.
    if (t <= 0.0f)
        m_bandValue = 0.0f;
    else if (t <= b)
    {
        m_bandValue = t;
        fill = t / b;
    }
    else if (t <= s)
    {
        // With marks 10 and 20, a value of 15 leaves 5 steps in the band and fills half the ring.
        // In each branch the tests passed so far make the divisor greater than zero, so equal
        // marks cause no division by zero.
        m_bandValue = t - b;
        ring = m_silver;
        fill = (t - b) / (s - b);
    }
    else
    {
        m_bandValue = t - s;
        ring = m_gold;
        fill = t > g ? 1.0f : (t - s) / (g - s);
    }
    ring->setProgress(fill);
    // A fill runs once around from minus 90 degrees: half full gives 90, and full gives 270, which
    // is also where the flare stays above the gold mark.
    if (t > 0.0f)
        updateFlare(t > g ? 270.0f : fill * 360.0f - 90.0f);
    // A budget read from a save may be any finite number: the shown count stays within what an Int holds.
    m_text->setText(toWString(static_cast<Int>(std::clamp(m_bandValue, -2.0e9f, 2.0e9f))));
    // The count is the steps that still keep the band's suns: "1, for 3 suns" above the silver mark keeps
    // three for one more step.
    static const wchar_t* const SUNS[][2] = {{L"DialSuns0", L"no sun"},
                                             {L"DialSuns1", L"for 1 sun"},
                                             {L"DialSuns2", L"for 2 suns"},
                                             {L"DialSuns3", L"for 3 suns"}};
    // These tests are strict where sunsAt includes the mark. With marks 10 and 20, a value of
    // exactly 20 still earns three suns but has no step to spare for them, so the text counts 10
    // steps for two suns.
    const UInt band = t > s ? 3 : t > b ? 2 : t > 0.0f ? 1 : 0;
    m_sunsText->setText(tableText(SUNS[band][0], SUNS[band][1]));
    TRACE_END("void cTimeBar::setDisplayTime(Float _time)")
}

UInt cTimeBar::sunsAt(Float _time) const
{
    if (_time >= m_silverTime)
        return 3;
    if (_time >= m_bronzeTime)
        return 2;
    return _time >= 0.0f ? 1 : 0;
}

void cTimeBar::tellSunLost()
{
    TRACE_BEGIN
    cEffectsManager* effects = cEffectsManager::getInstance();
    cFlyTextEffect* fly = effects ? effects->createEffect<cFlyTextEffect>("FlyTextEffect") : nullptr;
    if (!fly)
        return;
    // It rises from under the count over the dial, inside the column of the dial and its buttons.
    const Vector2 at = getPosition();
    fly->setDeep(m_text->getDeep() + 5.0f);
    fly->setArea(Vector2(at.x - getSize().x * 0.6f, 0.0f), Vector2(at.x + getSize().x * 0.6f, 0.0f));
    fly->startEffect(Vector2(at.x, at.y + getSize().y * 0.3f), tableText(L"SunLost", L"A sun lost"));
    TRACE_END("void cTimeBar::tellSunLost()")
}

void cTimeBar::process()
{
    TRACE_BEGIN
    cBorder::process();
    if (!m_changing)
        return;
    const Float dt = cTimer::getInstance()->getFrameTime();
    if (m_displayTime == m_time)
    {
        m_changing = false;
        if (m_flare && m_flare->isShown())
            m_flare->hide();
        return;
    }
    const Float diff = m_time - m_displayTime;
    const Float step = m_changeSpeed * dt;
    // The last, shorter step sets m_time itself instead of adding to a float, so the equality test
    // above is sure to hold in the next frame and end the run. At speed 10 and a frame of 0.02
    // seconds, a full step is 0.2.
    if (std::fabs(diff) > std::fabs(step))
        setDisplayTime(m_displayTime + (diff > 0.0f ? step : -step));
    else
        setDisplayTime(m_time);
    TRACE_END("void cTimeBar::process()")
}

void cTimeBar::updateFlare(Float _angle)
{
    // Degrees to radians, as the sine and cosine expect.
    TRACE_BEGIN
    const Float a = _angle * 0.017453292f;
    const Vector2 at(m_flareRadius * std::cos(a) + getPosition().x, m_flareRadius * std::sin(a) + getPosition().y);
    if (m_flare)
    {
        m_flare->setAngle(_angle);
        m_flare->setPosition(at);
    }
    TRACE_END("void cTimeBar::updateFlare(Float _angle)")
}

void cTimeBar::circleFlare()
{
    // With a null parent, makeEffect leaves the effect where the manager put it, so it is placed
    // at the bar's position just once and does not become the bar's child.
    TRACE_BEGIN
    cPyroEffect* flare = makeEffect("TimeBarCircleFlare", nullptr);
    if (!flare)
        return;
    flare->show();
    flare->enable();
    flare->setPosition(getPosition());
    flare->start(0.0f, true, nullptr, nullptr);
    TRACE_END("void cTimeBar::circleFlare()")
}

Float cTimeBar::getTimePercentage() const
{
    // The budget chooses the ring and the display supplies its fill. While the display is still
    // above the budget's band the result is 0: with marks 10 and 20, a budget of 15 drawn at 25
    // passes none of the tests.
    const Float t = m_time, d = m_displayTime;
    if (t >= m_silverTime)
        return m_gold->getProgress();
    if (m_bronzeTime <= t && d < m_silverTime)
        return m_silver->getProgress();
    if (0.0f <= t && d < m_bronzeTime)
        return m_bronze->getProgress();
    return 0.0f;
}

void cTimeBar::save(iFile* _file)
{
    // The target is written, not the drawn value, so saving in the middle of a run loses nothing:
    // a budget of 12 with 5 steps on their way is stored as 17.
    TRACE_BEGIN
    writeSaveFloat(_file, m_time + m_coming);
    TRACE_END("void cTimeBar::save(iFile* _file)")
}

void cTimeBar::load(iFile* _file)
{
    TRACE_BEGIN
    const Float time = readSaveFloat(_file);
    // A NaN or an infinity would stick in every sum and test of the level, and a budget past the float's
    // whole numbers no longer drops by a move and overflows the finish bonus: refuse the save.
    if (!std::isfinite(time) || std::fabs(time) > BudgetLimit)
        throw cString("Budget of level not valid!");
    // Reached only after the checks, so a refused save leaves the bar as it was.
    setTime(time);
    TRACE_END("void cTimeBar::load(iFile* _file)")
}
