/*
 * Turns a board ball as it moves and brings its face back to the front afterwards. A position
 * change is split into an axis and a distance; the axis selects the look and the distance advances
 * the animation, whose length is the ball's circumference. After a move restoreFront() works out a
 * turning speed and clears m_frontRestored, and process() then turns the ball frame by frame until
 * it faces front. A swap that did not match is reported as finished only then. Blockers built on
 * this class also find their scoring, help cloud and effect helpers here.
 */
#include "src/Game/Board/Items/RollingItem.h"

#include "src/Common/Balance.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/HelpCloud.h"
#include "src/Game/Board/Items/Prizes/Prize.h"
#include "src/Game/Board/Matcher.h"

#include "engine/base/Parse.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"

#include <cmath>

using namespace Engine;

namespace Rolling
{
// The larger component decides: (3, -5) is a vertical roll of -5. Equal components, no movement
// included, give the default result, for which the caller changes no look.
sRoll rollOf(const Vector2& _delta)
{
    const Float ax = std::fabs(_delta.x), ay = std::fabs(_delta.y);
    if (ax == ay)
        return {};
    if (ax < ay)
        return {eAxis::Vertical, _delta.y};
    return {eAxis::Horizontal, _delta.x};
}

// Cuts a drag down to whole animation frames. With a length of 100 and 20 frames, one frame is 5
// pixels: a roll of 12 is 2.4 frames, cut to 2, so the ball rolls 10. A roll of 4 is less than a
// frame and gives no step.
sDragStep cutDrag(const Vector2& _delta, Float _roll, Float _animLength, UInt _framesCount)
{
    if (_animLength <= 0.0f || _framesCount == 0)
        return {};
    const Float frames = std::trunc(_roll / _animLength * Float(_framesCount));
    Float roll = frames * _animLength / Float(_framesCount);
    if (roll == 0.0f)
        return {};
    // Puts the roll just past the frame boundary instead of on it, in both directions: 10 becomes
    // 10.01 and -10 becomes -9.99.
    roll += 0.01f;
    // The other component shrinks in proportion, so the ball stays on the drag's line: (12, 6) cut
    // to 10.01 moves by (10.01, 5.005). The divisor is the larger component, which is not 0 when
    // the roll came from it.
    if (std::fabs(_delta.y) > std::fabs(_delta.x))
        return {true, Vector2(roll * _delta.x / _delta.y, roll), roll};
    return {true, Vector2(roll, roll * _delta.y / _delta.x), roll};
}

// Turns the shorter way round, the time being that of a full turn. With length 100 and 0.5 s,
// position 70 gives 200 forwards and position 30 gives -200.
Float restoreSpeed(Float _animPosition, Float _animLength, Float _restoreFrontTime)
{
    const Float sign = _animPosition >= _animLength / 2.0f ? 1.0f : -1.0f;
    return _restoreFrontTime > 0.0f ? _animLength * sign / _restoreFrontTime : 0.0f;
}
} // namespace Rolling

namespace
{
Float frameTime()
{
    const cTimer* timer = cTimer::getInstance();
    return timer ? timer->getFrameTime() : 0.0f;
}
} // namespace

cRollingItem::cRollingItem(cView* _parent) : cItem(_parent)
{
    takeRestoreFrontTime();
}

cRollingItem::cRollingItem(const cRollingItem& _source)
    : cItem(_source), m_restoreFrontTime(_source.m_restoreFrontTime), m_frontRestored(_source.m_frontRestored),
      m_rollOnMove(_source.m_rollOnMove), m_diameter(_source.m_diameter),
      m_horizontalState(_source.m_horizontalState), m_verticalState(_source.m_verticalState),
      m_dragging(_source.m_dragging)
{
}

// Builds from any item; the rolling part is taken over only if the source has one, otherwise the
// balance supplies the restore time.
cRollingItem::cRollingItem(const cItem& _source) : cItem(_source)
{
    if (const auto* rolling = dynamic_cast<const cRollingItem*>(&_source))
    {
        m_restoreFrontTime = rolling->m_restoreFrontTime;
        m_frontRestored = rolling->m_frontRestored;
        m_rollOnMove = rolling->m_rollOnMove;
        m_diameter = rolling->m_diameter;
        m_horizontalState = rolling->m_horizontalState;
        m_verticalState = rolling->m_verticalState;
        m_dragging = rolling->m_dragging;
    }
    else
        takeRestoreFrontTime();
}

void cRollingItem::takeRestoreFrontTime()
{
    // A missing balance or a time of 0 or less leaves the present value.
    if (const cBalance* balance = cBalance::getInstance(); balance && balance->RestoreFrontTime > 0.0f)
        m_restoreFrontTime = balance->RestoreFrontTime;
}

void cRollingItem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cItem::loadXML(_xml);
    fromWString((*_xml)[L"diameter"], m_diameter);
    fromWString((*_xml)[L"RestoreFrontTime"], m_restoreFrontTime);
    iXML* node = nullptr;
    if (_xml->get("Vertical", node))
        m_verticalState.loadXML(node);
    if (_xml->get("Horizontal", node))
        m_horizontalState.loadXML(node);
    // One full animation is one turn, so rolling needs no slip: a diameter of 50 gives 157.08
    // pixels. Set after the looks are loaded, so it replaces a length or loop flag they brought.
    const Float circumference = m_diameter * 3.1415927f;
    for (cStoredState* state : {&m_horizontalState, &m_verticalState})
    {
        state->state.anim_length = circumference;
        state->state.anim_loop = true;
    }
    TRACE_END("void cRollingItem::loadXML(iXML* _xml)")
}

void cRollingItem::setAnimPosition(Float _position)
{
    cItem::setAnimPosition(_position);
    // The prize shows the ball's frame, so both turn together.
    if (cPrize* prize = getAttachedControl())
        prize->setAnimFrame(getAnimFrame());
}

void cRollingItem::setPosition(const Vector2& _position)
{
    TRACE_BEGIN
    if (!isEnabled())
    {
        cItem::setPosition(_position);
        return;
    }
    if (m_rollOnMove && !isShaking())
        setPositionRoll(_position);
    else
        setPositionPlain(_position);
    if (isSelected())
        cItem::deselect();
    TRACE_END("void cRollingItem::setPosition(const Vector2& _position)")
}

void cRollingItem::setPositionPlain(const Vector2& _position)
{
    cItem::setPosition(_position);
}

void cRollingItem::setPositionRoll(const Vector2& _position)
{
    TRACE_BEGIN
    const Vector2 delta = _position - getPosition();
    const Rolling::sRoll roll = Rolling::rollOf(delta);
    // The look is chosen before the drag is cut, because the length and frame count used there
    // belong to the current look.
    if (roll.axis == Rolling::eAxis::Vertical)
        makeVertical();
    else if (roll.axis == Rolling::eAxis::Horizontal)
        makeHorizontal();
    if (!m_dragging)
    {
        setAnimPosition(getAnimPosition() + roll.roll);
        cItem::setPosition(_position);
        return;
    }
    // What the cut leaves over is not lost: the ball stays behind the asked position, so the next
    // delta is measured from there and includes the rest.
    const Rolling::sDragStep step = Rolling::cutDrag(delta, roll.roll, anim_length, frames_count);
    if (!step.moves)
        return;
    const Vector2 from = getPosition();
    setAnimPosition(getAnimPosition() + step.roll);
    cItem::setPosition(from + step.move);
    TRACE_END("void cRollingItem::setPositionRoll(const Vector2& _position)")
}

void cRollingItem::makeHorizontal()
{
    // The position is reset only if setState() reports a change; resetting on each step would hold
    // a rolling ball at its first frame.
    if (setState(m_horizontalState))
    {
        setAnimPosition(0.0f);
        setEyesOpened(true);
    }
    if (cPrize* prize = getAttachedControl())
        prize->makeHorizontal();
}

void cRollingItem::makeVertical()
{
    if (setState(m_verticalState))
    {
        setAnimPosition(0.0f);
        setEyesOpened(true);
    }
    if (cPrize* prize = getAttachedControl())
        prize->makeVertical();
}

Bool cRollingItem::isFront() const
{
    return getAnimFrame() == 0;
}

void cRollingItem::restoreFront()
{
    TRACE_BEGIN
    // A restore time of 0 or less, read from an item file, would turn the ball at no speed and hold a
    // swap with it for ever: the ball faces front at once, as the turn does when its time tends to 0.
    if (!isFront() && m_restoreFrontTime <= 0.0f)
    {
        setAnimPosition(0.0f);
        setAnimFrame(0);
        m_frontRestored = true;
    }
    if (!isFront())
    {
        // This flag makes process() carry out the turn.
        m_frontRestored = false;
        m_restoreSpeed = Rolling::restoreSpeed(getAnimPosition(), anim_length, m_restoreFrontTime);
        return;
    }
    if (getInterchanged() != 0)
        cItem::onInterchanged();
    else if (!isSelected() && getState() != eButtonState::Hover)
        closeEyes();
    TRACE_END("void cRollingItem::restoreFront()")
}

void cRollingItem::process()
{
    TRACE_BEGIN
    cItem::process();
    if (m_frontRestored)
    {
        // A ball whose turn to the front was cut short (its eyes' call came while it turned, and found it
        // busy) rests on a rolled frame, a stripe without a face: it turns now.
        const cState& look = *this;
        if (!isFront() && !getTask() && isIdle() && !isSelected() && !m_dragging && look != getFace().state)
            restoreFront();
        return;
    }
    // At a speed of -200 and frames of 0.02 s the position drops by 4 each time: from 30 it
    // reaches 2 after seven calls, inside the first frame if that spans 5, and the turn is over.
    addAnimPosition(m_restoreSpeed * frameTime());
    const Float position = getAnimPosition();
    if (position >= 0.0f && position <= anim_length)
    {
        setAnimPosition(position);
        setAnimFrame(getAnimFrame());
    }
    else
    {
        // Past either end the ball has come round to its front; a position below zero would otherwise
        // wrap to the last frame.
        setAnimPosition(0.0f);
        setAnimFrame(0);
    }
    // Falling comes before facing front: the turn is broken off, and afterInertionMove() starts it
    // again once the ball can fall no further.
    if (canFall())
    {
        m_frontRestored = true;
        fall();
    }
    else if (isFront())
    {
        m_frontRestored = true;
        if (getInterchanged() != 0)
            cItem::onInterchanged();
        else if (!isSelected() && getState() != eButtonState::Hover)
            closeEyesDelayed(0.1f);
    }
    TRACE_END("void cRollingItem::process()")
}

void cRollingItem::onInterchanged()
{
    // A matched swap is finished at once. Any other waits until the ball faces front, where
    // restoreFront() or process() reports it.
    TRACE_BEGIN
    if (getInterchanged() != 0 && isMatched())
        cItem::onInterchanged();
    else
        restoreFront();
    TRACE_END("void cRollingItem::onInterchanged()")
}

Bool cRollingItem::canShowTutorial()
{
    // No tutorial while the ball is still turning to its front.
    return cItem::canShowTutorial() && (isFront() || m_frontRestored);
}

void cRollingItem::afterInertionMove()
{
    if (canFall())
        fall();
    else
        restoreFront();
}

void cRollingItem::openEyes()
{
    // Ends a turn under way; process() resumes it later if the ball is left resting on a rolled
    // frame.
    m_frontRestored = true;
    cItem::openEyes();
}

void cRollingItem::closeEyes()
{
    m_frontRestored = true;
    cItem::closeEyes();
}

void cRollingItem::afterEyes(const Bool& _opened)
{
    if (_opened)
    {
        makeHorizontal();
        // Needed even after makeHorizontal(), which leaves the position alone when the look was
        // horizontal already.
        setAnimFrame(0);
    }
    cItem::afterEyes(_opened);
}

void cRollingItem::scoreUnblock(ULong _score, eItemBlock _block)
{
    TRACE_BEGIN
    cCell* cell = getCell();
    cBoardRules& rules = getRules();
    // Shown before it is counted: the text tells what the level takes of it.
    if (cMatcher* matcher = rules.getMatcher())
        matcher->showSingleScores(_block, _score, cell ? cell->cControl::getPosition() : getPosition());
    rules.addScore(Long(_score));
    TRACE_END("void cRollingItem::scoreUnblock(ULong _score, eItemBlock _block)")
}

void cRollingItem::adoptHelpCloud(const cItem& _blocker)
{
    TRACE_BEGIN
    if (m_helpCloud || !_blocker.getHelpCloud())
        return;
    m_helpCloud = new cHelpCloud(*_blocker.getHelpCloud());
    m_helpCloud->setParent(this);
    // The copied cloud has to report to this item, not to the blocker it came from.
    m_helpCloud->setOnActivate(&cItem::onHelpActive, this);
    TRACE_END("void cRollingItem::adoptHelpCloud(const cItem& _blocker)")
}

void cRollingItem::startEffectHere(const String& _id)
{
    TRACE_BEGIN
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* effect = effects ? effects->createEffect<cPyroEffect>(_id) : nullptr;
    if (!effect)
        return;
    // Hung on the item's parent, so the effect is not tied to an item that is about to go.
    if (getParent())
        effect->setParent(getParent());
    effect->setPosition(getPosition());
    effect->enable();
    effect->show();
    effect->start(0.0f, true, nullptr, nullptr);
    TRACE_END("void cRollingItem::startEffectHere(const String& _id)")
}
