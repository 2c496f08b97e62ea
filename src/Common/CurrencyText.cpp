/*
 * Counts a shown amount toward its target frame by frame, and tints prices by whether they can be
 * paid. setValue() records the start, the target and a zeroed clock; process() works out the
 * amount from the elapsed time, and updateText() writes it through the abbreviation table. The red
 * pulse runs as a task copied from a template that the layout supplies. The price code shares no
 * state with the counter: it must load the label's colours before it can tint them.
 */
#include "src/Common/CurrencyText.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/Picture.h"
#include "engine/UI/TextButton.h"
#include "src/Common/GameSounds.h"
#include "src/Common/LayoutNodes.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Engine;

namespace
{
// Callers test _sound first, as it is dereferenced before the mixer is looked up.
void playSound(sSoundInstance* _sound)
{
    _sound->paused = false;
    if (cSoundMixer* mixer = cSoundMixer::getInstance())
        mixer->play(_sound);
}
} // namespace

// The base colour is not copied: start() reads it from the target before finish() needs it.
cCurrencyText::cMultiplierAnimation::cMultiplierAnimation(const cMultiplierAnimation& _source)
    : cSinusTask(_source), m_baseMultiplier(_source.m_baseMultiplier), m_target(_source.m_target)
{
}

void cCurrencyText::cMultiplierAnimation::start()
{
    TRACE_BEGIN
    cSinusTask::start();
    // Size and colour are taken at the start of the pulse, not when the template was loaded, so
    // changes made since then are kept.
    m_baseMultiplier = m_target->getMultiplier();
    m_baseColor = m_target->getColor();
    // Must follow the saving of the colour, or finish() would put red back.
    m_target->setColor(DXColor{1.0f, 0.0f, 0.0f, 1.0f});
    TRACE_END("void cCurrencyText::cMultiplierAnimation::start()")
}

void cCurrencyText::cMultiplierAnimation::change(Float& _value, Float)
{
    // Scales the saved size, not the current one, so frames do not compound: a base of 2 at 1.5
    // gives 3 however often it is set.
    TRACE_BEGIN
    m_target->setMultiplier(m_baseMultiplier * _value);
    TRACE_END("void cCurrencyText::cMultiplierAnimation::change(Float& _value, Float _dt)")
}

void cCurrencyText::cMultiplierAnimation::finish()
{
    TRACE_BEGIN
    // Back to the colour it had: a gold counter that came back white looked like another counter.
    m_target->setColor(m_baseColor);
    cSinusTask::finish();
    TRACE_END("void cCurrencyText::cMultiplierAnimation::finish()")
}

cCurrencyText::cCurrencyText(cView* _parent) : cAnimatedControl<cTextLine>(_parent) {}

// The pulse template is deleted here because startAnimation() is only ever given copies of it.
cCurrencyText::~cCurrencyText() noexcept(false)
{
    dropSoundInstance(m_changeSound);
    dropSoundInstance(m_increaseSound);
    delete m_notEnough;
}

void cCurrencyText::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cTextLine::loadXML(_xml);
    readAttribute(_xml, L"ChangeValueTime", m_changeTime);
    forEachChildOf(_xml, "RoundData",
                   [this](iXML* _row)
                   {
                       sRoundData row;
                       const Bool hasDivider = readAttribute(_row, L"Divider", row.Divider);
                       const Bool hasLimit = readAttribute(_row, L"Limit", row.Limit);
                       // A row that would divide by zero is refused rather than shown wrong or crashing.
                       if (!hasDivider || !hasLimit || row.Divider == 0)
                       {
                           // Leaves only this row's step; the rows after it are still read.
                           logToSyslog("RoundData row without Limit or with a Divider of 0 skipped");
                           return;
                       }
                       const WString postfix = (*_row)[L"Postfix"];
                       const cStringManager* strings = cStringManager::getInstance();
                       // The attribute is a key for the string manager; without a manager the key
                       // itself is shown.
                       row.Postfix = strings ? strings->getString(postfix) : postfix;
                       m_roundData.push_back(row);
                   });
    // updateText() takes the first row that fits, so the largest limit must come first: with 1000
    // ahead of 1000000, an amount of 2500000 would stop at the thousands.
    std::sort(m_roundData.begin(), m_roundData.end(),
              [](const sRoundData& _a, const sRoundData& _b) { return _a.Limit > _b.Limit; });
    iXML* node = nullptr;
    if (_xml->get("Icon", node) && node)
    {
        m_icon = new cPicture(this);
        m_icon->loadXML(node);
    }
    node = nullptr;
    if (_xml->get("Back", node) && node)
    {
        m_back = new cPicture(this);
        m_back->loadXML(node);
    }
    node = nullptr;
    if (_xml->get("NotEnoughAnimation", node) && node)
    {
        // A repeated load replaces the template instead of leaking the earlier one.
        delete m_notEnough;
        m_notEnough = new cMultiplierAnimation(this);
        m_notEnough->loadXML(node);
    }
    TRACE_END("void cCurrencyText::loadXML(iXML* _xml)")
}

void cCurrencyText::process()
{
    TRACE_BEGIN
    cAnimatedControl<cTextLine>::process();
    const Float dt = cTimer::getInstance()->getFrameTime();
    m_elapsed += dt;
    // Runs while the amount stands still too, so after a long enough rest a new count sounds on
    // its first step.
    m_changeSoundTimer += dt;
    if (m_current == m_value)
        return;
    // A change time of zero or less finishes the count in one frame and avoids the division.
    Float r = m_changeTime > 0.0f ? m_elapsed / m_changeTime : 1.0f;
    if (r >= 1.0f)
        r = 1.0f;
    // The target is assigned, not computed, so the count ends exactly on it.
    if (r == 1.0f)
        m_current = m_value;
    else
    {
        // Only the distance covered is a fraction: the start stays exact at any size, and the count moves
        // by ones however large the amounts. Rounded away from the target, so a count downward may land a
        // little early.
        const Bool up = m_value > m_startValue;
        // The amounts are unsigned: the smaller is taken from the larger so that the difference
        // cannot wrap.
        const ULong distance = up ? m_value - m_startValue : m_startValue - m_value;
        const Double covered = static_cast<Double>(r) * static_cast<Double>(distance);
        // A quarter of the way from 100 to 110 covers 2.5: floor makes it 2 and shows 102. From
        // 110 to 100, ceil makes it 3 and shows 107. The min keeps the step from passing the
        // target.
        const ULong step = std::min(static_cast<ULong>(up ? std::floor(covered) : std::ceil(covered)), distance);
        m_current = up ? m_startValue + step : m_startValue - step;
    }

    if (m_changeSound && m_changeSoundTimer > m_changeSoundPeriod)
    {
        // Zeroed rather than reduced by the period, so a long frame gives one sound, not several.
        m_changeSoundTimer = 0.0f;
        playSound(m_changeSound);
    }
    updateText();
    TRACE_END("void cCurrencyText::process()")
}

// Limits and dividers are signed, so an amount above the largest Long is cut to it before the
// comparison.
void cCurrencyText::updateText()
{
    TRACE_BEGIN
    const Long amount = static_cast<Long>(std::min<ULong>(m_current, std::numeric_limits<Long>::max()));
    for (const sRoundData& row : m_roundData)
        if (row.Limit <= amount)
        {
            // Whole division drops the remainder: 1999 with a Limit and Divider of 1000 shows 1
            // and the postfix.
            setText(toWString(amount / row.Divider) + row.Postfix);
            return;
        }
    // Reached when the table is empty or the amount is below each limit.
    setText(toWString(amount));
    TRACE_END("void cCurrencyText::updateText()")
}

void cCurrencyText::setValue(const ULong& _value)
{
    TRACE_BEGIN
    m_elapsed = 0.0f;
    // Starts from the screen, not from the old target: a count to 100 interrupted at 40 by a value
    // of 10 runs from 40 down to 10 without a jump.
    m_startValue = m_current;
    m_value = _value;
    // Compared with the amount on screen, so at 40 on the way to 100 a new target of 60 still
    // sounds.
    if (m_increaseSound && m_current < _value)
        playSound(m_increaseSound);
    TRACE_END("void cCurrencyText::setValue(const ULong& _value)")
}

void cCurrencyText::setCurrent(const ULong& _value)
{
    TRACE_BEGIN
    m_current = _value;
    // Written here because process() returns early, without writing, when the amount already
    // equals the target.
    updateText();
    m_elapsed = 0.0f;
    m_startValue = m_current;
    TRACE_END("void cCurrencyText::setCurrent(const ULong& _value)")
}

void cCurrencyText::playNotEnoughAnimation()
{
    TRACE_BEGIN
    if (m_notEnough && !isAnimated())
        startAnimation(new cMultiplierAnimation(*m_notEnough));
    TRACE_END("void cCurrencyText::playNotEnoughAnimation()")
}

void cCurrencyText::setChangeSound(sSoundInstance* _sound, const Float& _period)
{
    TRACE_BEGIN
    dropSoundInstance(m_changeSound);
    m_changeSoundPeriod = _period;
    m_changeSound = _sound;
    // The first sound after this waits a full period.
    m_changeSoundTimer = 0.0f;
    TRACE_END("void cCurrencyText::setChangeSound(sSoundInstance* _sound, const Float& _period)")
}

void cCurrencyText::setIncreaseSound(sSoundInstance* _sound)
{
    TRACE_BEGIN
    dropSoundInstance(m_increaseSound);
    m_increaseSound = _sound;
    TRACE_END("void cCurrencyText::setIncreaseSound(sSoundInstance* _sound)")
}

// Call before the first show(), which overwrites the label's colours: loading later would keep a
// tint as the payable look.
void cPriceLook::loadXML(iXML* _buttonNode, const cTextAnimButton* _button)
{
    TRACE_BEGIN
    m_payable = _button->getText()->m_stateColor;
    iXML* text = nullptr;
    if (_buttonNode && _buttonNode->get("Text", text) && text)
        readAttribute(text, L"color_short", m_short);
    m_loaded = true;
    TRACE_END("void cPriceLook::loadXML(iXML* _buttonNode, const cTextAnimButton* _button)")
}

void cPriceLook::show(cTextAnimButton* _button, ULong _price, ULong _stars) const
{
    TRACE_BEGIN
    _button->setText(toWString(_price));
    // Without loaded colours the price is still written, but the label keeps its own look.
    if (!m_loaded)
        return;
    auto& colors = _button->getText()->m_stateColor;
    // An exact match pays: 50 stars are enough for a price of 50.
    const Bool payable = _stars >= _price;
    // The disabled state keeps its own grey: a price that buys nothing yet says so by its frame.
    for (std::size_t state = 1; state < colors.size(); ++state)
        colors[state] = payable ? m_payable[state] : m_short;
    // The new table is also applied to the state the button is in now, so the tint does not wait
    // for a state change. A state outside the table leaves the colour alone.
    const Int state = static_cast<Int>(_button->getState());
    if (state >= 0 && state < static_cast<Int>(colors.size()))
        _button->getText()->setColor(colors[static_cast<std::size_t>(state)]);
    TRACE_END("void cPriceLook::show(cTextAnimButton* _button, ULong _price, ULong _stars) const")
}
