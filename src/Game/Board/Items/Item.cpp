/*
 * Drives a board item through falls, swaps, matches and destruction as a set of flags and timers
 * advanced by process(). Each motion (swap, pause after a failed swap, move, swing, eyes) runs as
 * a task whose progress is stored in the item, and its finish callback settles the flags and may
 * start the next motion. Cells change hands at once, before the picture moves, so the board's
 * logic runs ahead of what is drawn. isIdle(), canFall() and isMatchable() read these flags to
 * keep motions from overlapping. match() merely marks the item; after a delay process() calls
 * destroy(), which ends in release().
 */
#include "src/Game/Board/Items/Item.h"

#include "src/Common/Balance.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Common/ResizeSinusTask.h"
#include "src/Effects/ComboHighlightEffect.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/HelpCloud.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "src/Game/Board/Items/Prizes/Prize.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/TypicalMatch.h"
#include "src/Game/Board/LevelPlay.h"
#include "src/Tutorial/Tip.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace
{
constexpr Float PI = 3.14159265f;

// Without a timer the step is zero, so countdowns and motions stand still for that frame.
Float frameTime()
{
    const cTimer* timer = cTimer::getInstance();
    return timer ? timer->getFrameTime() : 0.0f;
}

Float lengthSquared(const Vector2& _v)
{
    return _v.x * _v.x + _v.y * _v.y;
}

void playSound(const String& _name)
{
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->play(_name, 3, 2);
}

void playSoundOnce(const String& _name)
{
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce(_name);
}

// Task callbacks receive the item as an untyped pointer, the one startTask() stored in the task's
// data.
cItem* asItem(void* _data)
{
    return static_cast<cItem*>(_data);
}

/// An overlay particle effect of the item: made from the effects manager, a child of the item, running.
cPyroEffect* makeOverlay(const String& _id, cItem* _item)
{
    // An empty id or an absent effects manager gives no effect, so the callers' members can be
    // null and are tested before use.
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* effect = (effects && !_id.empty()) ? effects->createEffect<cPyroEffect>(_id) : nullptr;
    if (!effect)
        return nullptr;
    effect->setParent(_item);
    effect->enable();
    effect->show();
    effect->start(0.0f, false, nullptr, nullptr);
    return effect;
}
} // namespace

cItem::cItem(cView* _parent) : cButtonPrototype(_parent)
{
    m_shadow = new cPicture(this);
}

// Plain values are copied, while the shadow, help cloud, attached control and leap task are
// duplicated and bound to the new item, so neither item moves or owns the other's. The swap
// partner and the particle effects are not taken over from the source.
cItem::cItem(const cItem& _source)
    : cButtonPrototype(_source), cBasicItem(_source), cPersonage(), cAnimatedObject(_source),
      m_moveElapsed(_source.m_moveElapsed), m_moving(_source.m_moving), m_moveStart(_source.m_moveStart),
      m_moveTarget(_source.m_moveTarget), m_speed(_source.m_speed), m_movingSpeed(_source.m_movingSpeed),
      m_moveTime(_source.m_moveTime), m_acceleration(_source.m_acceleration),
      m_accelerationSpeed(_source.m_accelerationSpeed), m_inertiaElapsed(_source.m_inertiaElapsed),
      m_inertiaActive(_source.m_inertiaActive), m_inertiaDirection(_source.m_inertiaDirection),
      m_inertiaAmplitude(_source.m_inertiaAmplitude), m_inertiaPhase(_source.m_inertiaPhase),
      m_inertiaPeriod(_source.m_inertiaPeriod), m_inertiaDuration(_source.m_inertiaDuration),
      m_inertiaFrequency(_source.m_inertiaFrequency), m_eyesTime(_source.m_eyesTime),
      m_eyesDelay(_source.m_eyesDelay), m_eyesOpenDelay(_source.m_eyesOpenDelay),
      m_eyesCloseDelay(_source.m_eyesCloseDelay), m_eyesOpenPending(_source.m_eyesOpenPending),
      m_eyesOpened(_source.m_eyesOpened), m_eyesOpening(_source.m_eyesOpening),
      m_eyesAnimationTime(_source.m_eyesAnimationTime), m_eyesOpenedByHover(_source.m_eyesOpenedByHover),
      m_interchanged(_source.m_interchanged), m_interchangeTime(_source.m_interchangeTime),
      m_interchangeBackTime(_source.m_interchangeBackTime), m_interchangeProgress(_source.m_interchangeProgress),
      m_incorrectMoveTime(_source.m_incorrectMoveTime), m_incorrectProgress(_source.m_incorrectProgress),
      m_shaking(_source.m_shaking), m_shakeBase(_source.m_shakeBase), m_shakeOffset(_source.m_shakeOffset),
      m_shakeDelay(_source.m_shakeDelay), m_shakeElapsed(_source.m_shakeElapsed), m_shakeTime(_source.m_shakeTime),
      m_destroyed(_source.m_destroyed), m_destroyElapsed(_source.m_destroyElapsed),
      m_destroyDelay(_source.m_destroyDelay), m_matchPending(_source.m_matchPending),
      m_matchElapsed(_source.m_matchElapsed), m_matchDelay(_source.m_matchDelay), m_levelUp(_source.m_levelUp),
      m_matchLength(_source.m_matchLength), m_busy(_source.m_busy), m_selected(_source.m_selected),
      m_face(_source.m_face), m_scoreMultiplier(_source.m_scoreMultiplier)
{
    TRACE_BEGIN
    if (_source.m_shadow)
    {
        m_shadow = new cPicture(*_source.m_shadow);
        m_shadow->setParent(this);
    }
    if (_source.m_helpCloud)
    {
        m_helpCloud = new cHelpCloud(*_source.m_helpCloud);
        m_helpCloud->setParent(this);
        // The cloud's own copy still carries the source item as callback data; without this a
        // click on the new cloud would reach the old item.
        m_helpCloud->setOnActivate(&cItem::onHelpActive, this);
    }
    if (_source.m_attachedControl)
    {
        m_attachedControl = _source.m_attachedControl->clone();
        m_attachedControl->setParent(this);
    }
    if (_source.m_leapTask)
    {
        m_leapTask = new cResizeSinusTask(*_source.m_leapTask);
        // The duplicated task is pointed at this item, since the source's task was made to resize
        // the source.
        m_leapTask->setControl(this);
    }
    // The bare base depth goes in here: setDeep() adds the colour and level itself and passes the
    // result on to the freshly made children.
    setDeep(45.0f);
    TRACE_END("cItem::cItem(const cItem& _source)")
}

cItem::~cItem() noexcept(false)
{
    // The cell is emptied only if it still names this item. A replacement or swap partner may
    // already stand there, and clearing it blindly would drop that item from the board.
    if (cBasicCell* cell = cBasicItem::getCell(); cell && cell->getItem() == this)
        cell->setItem(nullptr);
    setCell(nullptr);
    cBoard::sItems.erase(this);
    if (sCurrentItem == this)
        sCurrentItem = nullptr;
    stopAllAnimations();
    setTask(nullptr);
    // leap() starts copies of this task, so the template itself remains the item's to delete.
    delete m_leapTask;
}

// ---- the view ----------------------------------------------------------------------------------------

void cItem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    const iXML& xml = *_xml;
    // Each local starts from the current setting, so a parse that leaves it untouched keeps the
    // value the item already had.
    UInt value = getColor();
    fromWString(xml[L"ItemColor"], value);
    setColor(eItemColor(value));
    value = getLevel();
    fromWString(xml[L"ItemLevel"], value);
    setLevel(eItemLevel(value));
    Bool flag = isMulticolor();
    fromWString(xml[L"ItemMulticolor"], flag);
    setMulticolor(flag);
    flag = isAutomatchable();
    fromWString(xml[L"Automachable"], flag);
    setAutomatchable(flag);

    // These timings come from the shared balance rather than from the item's node. Without a
    // balance the members keep the values they had before loading.
    if (const cBalance* balance = cBalance::getInstance())
    {
        m_movingSpeed = balance->MovingSpeed;
        m_accelerationSpeed = balance->AccelerationSpeed;
        m_destroyDelay = balance->DestroyDelay;
        m_eyesAnimationTime = balance->EyesAnimationTime;
        m_eyesOpenDelay = balance->EyesOpenDelay;
        m_eyesCloseDelay = balance->EyesCloseDelay;
        m_interchangeTime = balance->InterchangeTime;
        m_interchangeBackTime = balance->InterchangeBackTime;
        m_incorrectMoveTime = balance->IncorrectMoveTime;
    }

    iXML* node = nullptr;
    if (_xml->get("Face", node))
        m_face.loadXML(node);
    if (_xml->get("Shadow", node) && m_shadow)
        m_shadow->loadXML(node);
    if (_xml->get("HelpCloud", node))
    {
        m_helpCloud = new cHelpCloud(this);
        m_helpCloud->loadXML(node);
        m_helpCloud->setOnActivate(&cItem::onHelpActive, this);
    }
    if (_xml->get("ItemLeap", node))
    {
        // A second load replaces the leap template, so the earlier one is deleted first to avoid a
        // leak.
        delete m_leapTask;
        m_leapTask = new cResizeSinusTask(this);
        m_leapTask->loadXML(node);
    }
    if (_xml->get("OverlayEffect", node))
    {
        // The alias for the item's upgrade is tried first and the general one is the fallback:
        // upgrade 2 looks for "EffectAlias2", then "EffectAlias".
        WString alias = (*node)[toWide("EffectAlias" + toString(getUpgrade())).c_str()];
        if (alias.empty())
            alias = (*node)[L"EffectAlias"];
        m_overlayEffect = makeOverlay(toNarrow(alias), this);
        m_baseEffect = makeOverlay(toNarrow((*node)[L"BaseEffect"]), this);
    }
    // The face is applied before the button keys are read, so whatever those keys set is not
    // overwritten by the face.
    makeFace();
    cButtonPrototype::loadXML(_xml);
    TRACE_END("void cItem::loadXML(iXML* _xml)")
}

void cItem::setDeep(Float _deep)
{
    // The given depth is a base on which colour and level spread the items: base 45 with colour 2
    // and level 1 gives 45 + 12 + 1 = 58, with the shadow at 57 and the overlay at 60. Callers
    // must pass the base, since feeding getDeep() back in would add the colour and level a second
    // time.
    cButtonPrototype::setDeep(_deep + 6.0f * Float(getColor()) + Float(getLevel()));
    const Float deep = getDeep();
    if (m_shadow)
        m_shadow->setDeep(deep - 1.0f);
    if (m_attachedControl)
        m_attachedControl->setDeep(deep);
    if (m_overlayEffect)
        m_overlayEffect->setDeep(deep + 2.0f);
}

void cItem::setPosition(const Vector2& _position)
{
    // The shadow, attached control and effects are given the item's own position, not an offset
    // from it, so they must be moved on every change or they would stay behind.
    cButtonPrototype::setPosition(_position);
    if (m_shadow)
        m_shadow->setPosition(_position);
    if (m_attachedControl)
        m_attachedControl->setPosition(_position);
    if (m_highlightEffect)
        m_highlightEffect->setPosition(_position);
    if (m_overlayEffect)
        m_overlayEffect->setPosition(_position);
    if (m_baseEffect)
        m_baseEffect->setPosition(_position);
}

void cItem::setAnimFrame(UInt _frame)
{
    cButtonPrototype::setAnimFrame(_frame);
    if (m_attachedControl)
        m_attachedControl->setAnimFrame(_frame);
}

void cItem::setAnimPosition(Float _position)
{
    cButtonPrototype::setAnimPosition(_position);
}

void cItem::setRenderType(ULong _renderType)
{
    cButtonPrototype::setRenderType(_renderType);
    if (m_shadow)
        m_shadow->setRenderType(_renderType);
}

void cItem::setPositionPlain(const Vector2& _position)
{
    setPosition(_position);
}

// Takes the item off the board: first its cell, then its selection, its place in the board's list
// and the tutorial's reference to it. These links are cut before the object is discarded so that
// none of them is left pointing at it.
void cItem::release()
{
    TRACE_BEGIN
    if (cBasicCell* cell = cBasicItem::getCell(); cell && cell->getItem() == this)
        cell->setItem(nullptr);
    setCell(nullptr);
    deselect();
    if (cBoard* board = cBoard::getInstance())
        board->removeItem(this);
    else
        cBoard::sItems.erase(this);
    if (cTutorials* tutorials = cTutorials::getInstance(); tutorials && tutorials->getTipItem() == this)
        tutorials->setTipItem(nullptr);
    if (isValid(this))
        hide();
    disable();
    // The object goes to discard() rather than to a direct delete, because release() can be
    // reached from the item's own process(), which is still running at that point.
    discard(this, "Item.cpp release");
    TRACE_END("void cItem::release()")
}

// A process callback returns true once its motion is complete, and the finish callback then
// settles the flags. The start callback may be null for motions whose starting values the caller
// has already stored in the item.
void cItem::startTask(void (*_start)(void*), Bool (*_process)(void*), void (*_end)(void*))
{
    auto* task = new cTask;
    task->onStart = _start;
    task->onProcess = _process;
    task->onFinish = _end;
    task->data = this;
    setTask(task);
}

// Runs the countdowns in a fixed order: destruction, shaking, a pending match, the eyes and a
// pending replacement, then the base objects, and last the restart of a motion that has lost its
// task.
void cItem::process()
{
    TRACE_BEGIN
    if (m_interchanged != 0 && !isInterchanging() && !isIncorrectMoving() &&
        (!m_partner || !m_partnerCell || m_partnerCell->getItem() != m_partner))
    {
        // The partner has left the cell where the swap put it, so there is nobody to swap back
        // with. Dropping the mark lets this item match, fall and be swapped again.
        setInterchanged(0);
        m_partner = nullptr;
        m_partnerCell = nullptr;
    }
    cButtonPrototype::process();
    const Float dt = frameTime();
    if (m_destroyed)
    {
        m_destroyElapsed += dt;
        if (m_destroyDelay <= m_destroyElapsed)
        {
            m_destroyed = false;
            destroy();
            // destroy() ends in release(), so nothing below may touch the item in this pass. The
            // same holds after replaceBy().
            return;
        }
    }
    if (m_shaking)
        shakeProc(dt);
    if (m_matchPending)
    {
        m_matchElapsed += dt;
        if (m_matchDelay <= m_matchElapsed)
        {
            // match() only marks the item for destruction. That countdown is tested further up, so
            // it starts with the next pass.
            m_matchPending = false;
            match();
        }
    }
    // A zero delay means that no eye change is pending. The clock m_eyesTime is shared with the
    // eye animation, which sets its own starting value when it begins from a resting state.
    if (m_eyesDelay > 0.0f)
    {
        m_eyesTime += dt;
        if (m_eyesDelay <= m_eyesTime)
        {
            m_eyesDelay = 0.0f;
            if (m_eyesOpenPending)
                openEyes();
            else
                closeEyes();
        }
    }
    if (m_replaced)
    {
        m_replaceDelay -= dt;
        // The comparison is strict, so a replacement scheduled with zero delay takes place on the
        // first pass with a non-zero frame time.
        if (m_replaceDelay < 0.0f)
        {
            m_replaced = false;
            replaceBy(m_replaceColor, m_replaceLevel, m_replacePrize, m_replaceBlock);
            return;
        }
    }
    cAnimatedObject::process();
    cPersonage::process();
    // A motion whose flag is still up but whose task has gone is started again. The swap and the
    // pause continue from the progress kept in the item, while a move sets out afresh from the
    // present position.
    if (!getTask())
    {
        if (isInterchanging())
            startTask(nullptr, &taskInterchangeProc, &taskInterchangeEnd);
        else if (isIncorrectMoving())
            startTask(nullptr, &taskIncorrectProc, &taskIncorrectEnd);
        else if (m_moving)
            startTask(&taskMovingStart, &taskMovingProc, &taskMovingEnd);
    }
    TRACE_END("void cItem::process()")
}

// ---- the model ---------------------------------------------------------------------------------------

cCell* cItem::getCell() const
{
    return dynamic_cast<cCell*>(cBasicItem::getCell());
}

cItem* cItem::getNeighborItem(const eCellDirection& _direction) const
{
    return dynamic_cast<cItem*>(cBasicItem::getNeighborItem(_direction));
}

// An item waiting to be destroyed or replaced is still in its cell but no longer counts as valid,
// so a swap partner will not try to return to it.
Bool cItem::isValid() const
{
    return cBasicItem::isValid() && !m_destroyed && !m_replaced && !m_busy;
}

Bool cItem::isInterchangeable() const
{
    return cBasicItem::isInterchangeable() && isIdle() && !canFall() && m_interchanged == 0;
}

Bool cItem::isMatchable() const
{
    if (!cBasicItem::isMatchable())
        return false;
    if (m_destroyed || m_busy || m_shaking || m_inertiaActive || canFall() || isInterchanging() ||
        isIncorrectMoving() || isAnimated() || m_interchanged != 0 || m_replaced)
        return false;
    // A key that a tutorial tip is pointing at is held back from matches, so it is not removed
    // while the tip refers to it.
    if (getPrize() == Key)
        if (const cTutorials* tutorials = cTutorials::getInstance(); tutorials && tutorials->getTipItem() == this)
            return false;
    return true;
}

Bool cItem::isIdle() const
{
    return isEnabled() && isStill();
}

// Resting means that no motion or countdown is under way and that nothing is about to begin: an
// item that is able to fall is not still, even before it moves. isIdle() adds that the item is
// enabled.
Bool cItem::isStill() const
{
    return !isAnimated() && !m_busy && !m_destroyed && !m_moving && !m_shaking && !isMatching() && !m_inertiaActive &&
           !m_replaced && !canFall() && !isInterchanging() && !isIncorrectMoving();
}

// A swap, match, shake or pending destruction holds the item in its cell even with free space
// below; the fall becomes possible once these flags are cleared.
Bool cItem::canFall() const
{
    if (m_interchanged != 0 || isInterchanging() || isMatching() || isMatched() || m_shaking || m_destroyed)
        return false;
    return cBasicItem::canFall();
}

Bool cItem::checkMatch(cBasicMatch* _match)
{
    if (!cBoard::sPlaying || !isMatchable() || canFall())
        return false;
    return cBasicItem::checkMatch(_match);
}

UInt cItem::continueMatch(const eCellDirection& _direction, cBasicItem* _from, cMatchGraph& _graph)
{
    if (!cBoard::sPlaying || !isMatchable() || canFall())
        return 0;
    return cBasicItem::continueMatch(_direction, _from, _graph);
}

// The match is made by a name built from the colour, such as "TypicalMatch3" for colour 3. Without
// a matcher, or if it makes none, the base class supplies the match.
cBasicMatch* cItem::createMatch()
{
    TRACE_BEGIN
    if (cMatcher* matcher = getRules().getMatcher())
        if (cBasicMatch* match = matcher->createMatch<cTypicalMatch>("TypicalMatch" + toString(UInt(getColor()))))
            return match;
    return cBasicItem::createMatch();
    TRACE_END("cBasicMatch* cItem::createMatch()")
}

// ---- matching and destruction ------------------------------------------------------------------------

void cItem::match()
{
    TRACE_BEGIN
    setMatched(true);
    setMatching(true);
    if (sCurrentItem == this)
        if (cPlayer* player = cPlayer::getInstance(); player && !player->getFreeCatchedWithOneMove())
            player->setFreeCatchedWithOneMove(true);
    // Destruction is delayed by m_destroyDelay alone. Since the item is marked as matched above,
    // destroy() will skip the score for a single item.
    markDestroyed(0.0f);
    TRACE_END("void cItem::match()")
}

// Raises the match flags at once although match() comes later, so the item neither falls nor rests
// while it waits.
void cItem::scheduleMatch(const Float& _delay)
{
    setMatched(true);
    setMatching(true);
    m_matchElapsed = 0.0f;
    if (_delay > 0.0f)
        m_matchDelay += _delay;
    m_matchPending = true;
}

void cItem::markDestroyed(const Float& _extraDelay)
{
    // The first call wins: a later one can neither restart the countdown nor lengthen it.
    if (m_destroyed)
        return;
    m_destroyElapsed = 0.0f;
    m_destroyed = true;
    if (_extraDelay > 0.0f)
        m_destroyDelay += _extraDelay;
}

// Removes the item in one of two ways: a pending level rise puts a higher item in the same cell,
// and otherwise the cell is emptied and the item above is told when to start falling. An unmatched
// free item pays its own score first.
void cItem::destroy()
{
    TRACE_BEGIN
    if (m_attachedControl)
        m_attachedControl->destroy();
    cCell* cell = getCell();
    cBoardRules& rules = getRules();
    if (!isMatched() && getBlock() == Free)
    {
        // The multiplier counts extra shares: with a match score of 10, a multiplier of 0 pays 10
        // and a multiplier of 2 pays 30.
        const ULong score = rules.getMatchScore(getLevel(), getUpgrade()) * (m_scoreMultiplier + 1);
        // Shown before it is counted: the text tells what the level takes of it.
        if (cMatcher* matcher = rules.getMatcher())
            matcher->showSingleScores(0, score, cell ? cell->cControl::getPosition() : getPosition());
        rules.addScore(Long(score));
    }
    cBoard* board = cBoard::getInstance();
    if (m_levelUp != 0)
    {
        // Level 1 with a rise of 1 gives level 2. If the board does not use that colour at that
        // level, the item goes on to the ordinary removal below.
        const UInt level = UInt(getLevel()) + m_levelUp;
        if (level > 0 && board && board->isItemKindUsed(getColor(), level))
        {
            if (level == 2)
                board->putMaximumUpdate(getColor());
            replaceBy(getColor(), eItemLevel(level), NoPrize, Free);
            // The cell has been refilled, so the item above must not be prepared for a fall.
            return;
        }
    }
    if (cell && cell->getTable())
    {
        const eCellDirection up = cBasicCell::opposite(rules.getFallDirection(cell->getTable()));
        // The delay grows with the column, so neighbouring columns start to fall one after
        // another: column 3 with a fall delay of 0.05 waits 0.15. It is set before release()
        // empties the cell, so it is in place when the fall becomes possible.
        if (cBasicCell* above = cell->getNeighborCell(up))
            if (auto* item = dynamic_cast<cItem*>(above->getItem()))
                item->setMoveDelay(Float(above->getCol()) * (board ? board->getCalFallDelay() : 0.0f));
    }
    release();
    TRACE_END("void cItem::destroy()")
}

// The new item is put in before this one is released, because release() forgets the cell. It also
// empties the cell only while it still holds this item, so the newcomer is kept.
void cItem::replaceBy(const eItemColor& _color, const eItemLevel& _level, const eItemPrize& _prize,
                      const eItemBlock& _block)
{
    TRACE_BEGIN
    if (cBoard* board = cBoard::getInstance())
        board->fillCell(getCell(), _color, _level, _prize, _block);
    release();
    TRACE_END("void cItem::replaceBy(...)")
}

void cItem::scheduleReplace(const eItemColor& _color, const eItemLevel& _level, const eItemPrize& _prize,
                            const eItemBlock& _block, const Float& _delay)
{
    // The first request stands and later ones are ignored. From here until the replacement the
    // item is neither valid, idle nor matchable.
    if (m_replaced)
        return;
    m_replaceColor = _color;
    m_replaceLevel = _level;
    m_replacePrize = _prize;
    m_replaceBlock = _block;
    m_replaceDelay = _delay;
    m_replaced = true;
}

void cItem::forceFree()
{
    TRACE_BEGIN
    unclicked();
    lock();
    deselect();
    setInterchanged(0);
    m_partner = nullptr;
    m_partnerCell = nullptr;
    // A running task is left to finish and clear its own flags; without one nobody else would
    // clear them, so they are dropped here.
    if (!getTask())
        stopMoving();
    TRACE_END("void cItem::forceFree()")
}

// Clears the motion flags but leaves the position as it is, so the caller must place the item or
// start a new move. A progress of 1 marks the pause after a failed swap as finished.
void cItem::stopMoving()
{
    m_incorrectProgress = 1.0f;
    m_inertiaActive = false;
    m_moving = false;
    m_shaking = false;
}

// ---- swaps and moves ---------------------------------------------------------------------------------

void cItem::takeCell(cCell* _cell)
{
    // The old cell is emptied only if it still holds this item. In a swap of A in cell 1 with B in
    // cell 2, B takes cell 1 first; when A then takes cell 2, cell 1 already names B and must be
    // left alone.
    if (cBasicCell* own = cBasicItem::getCell(); own && own->getItem() == this)
        own->setItem(nullptr);
    setCell(_cell);
    if (_cell)
        _cell->setItem(this);
}

// Moves the picture only; the cells have been exchanged before this call. Start and full distance
// are stored so that each frame computes its place from the progress without adding up errors.
void cItem::startSwapTo(const Vector2& _target)
{
    m_interchangeProgress = 0.0f;
    m_interchangeStart = getPosition();
    m_interchangeDelta = _target - getPosition();
    startTask(nullptr, &taskInterchangeProc, &taskInterchangeEnd);
}

Bool cItem::resolveSwapMatches(cItem& _other)
{
    TRACE_BEGIN
    cBoardRules& rules = getRules();
    // The items trade places for the test only, so that the matches are sought as they would stand
    // after the swap.
    swap(_other);
    cMatcher* matcher = rules.getMatcher();
    const eItemColor combo = matcher ? matcher->getComboColor() : AnyColor;
    cBasicMatch* mine = createMatch();
    cBasicMatch* theirs = _other.createMatch();
    const Bool r1 = checkMatch(mine);
    const Bool r2 = _other.checkMatch(theirs);
    // Without a match manager a match has nowhere to go: it is freed as an unmade one.
    auto hand = [matcher](cBasicMatch* _match) {
        if (matcher)
            matcher->addMatch(_match);
        else
            _match->realise();
    };
    // Just one match is marked as the player's move. With a single success it is that one, and the
    // other match object is freed unused.
    if (r1 && !r2)
    {
        mine->setMoveMatch(true);
        hand(mine);
        theirs->realise();
    }
    else if (r2 && !r1)
    {
        theirs->setMoveMatch(true);
        mine->realise();
        hand(theirs);
    }
    else if (!r1 && !r2)
    {
        mine->realise();
        theirs->realise();
    }
    else
    {
        mine->analyze();
        theirs->analyze();
        // With two successes the mark goes to this item's match, unless the partner's match alone
        // contains the combo colour.
        if (!mine->hasColor(combo) && theirs->hasColor(combo))
            theirs->setMoveMatch(true);
        else
            mine->setMoveMatch(true);
        hand(mine);
        hand(theirs);
    }
    // A swap that makes no match costs no step.
    if (r1 || r2)
        rules.decStep();
    // The trial exchange is undone because interchange() has yet to move both items into each
    // other's cells with their animation.
    swap(_other);
    return r1 || r2;
    TRACE_END("Bool cItem::resolveSwapMatches(cItem& _other)")
}

// Swaps two items at the player's request. An unreachable cell is refused silently, while an item
// that is busy or fixed is refused with a sound. True means that the swap has begun, not that it
// made a match.
Bool cItem::interchange(cItem& _other)
{
    TRACE_BEGIN
    if (!canMove(_other.getCell()))
        return false;
    if (!isInterchangeable() || !_other.isInterchangeable())
    {
        playSoundOnce("ItemCantMove");
        return false;
    }
    // The result is not needed here: the items slide over in either case, and onInterchanged()
    // later sends them back if neither has been matched.
    resolveSwapMatches(_other);

    cCell* otherCell = _other.getCell(); // the partner takes this item's cell first
    // The partner goes first because interchangedBy() reads this item's cell as its target, and
    // that cell changes in takeCell() below.
    _other.interchangedBy(*this);
    // The mark tells the roles apart: 1 is the item that began the swap, 2 its partner, and 0 no
    // swap.
    m_interchanged = 1;
    m_partner = &_other;
    // This item's old cell, where the partner now stands. Later checks compare this cell's item
    // with the partner to learn whether the swap can still be undone.
    m_partnerCell = getCell();
    takeCell(otherCell);
    startSwapTo(otherCell->cControl::getPosition());
    playSound("ElementMove");
    return true;
    TRACE_END("Bool cItem::interchange(cItem& _other)")
}

void cItem::interchangedBy(cItem& _initiator)
{
    m_interchanged = 2;
    m_partner = &_initiator;
    // Must be read before takeCell(): it is the cell the initiator is about to occupy and the one
    // this item returns to if the swap fails.
    m_partnerCell = getCell();
    cCell* target = _initiator.getCell();
    takeCell(target);
    startSwapTo(target->cControl::getPosition());
}

Bool cItem::taskInterchangeProc(void* _data)
{
    cItem* item = asItem(_data);
    const Float dt = frameTime();
    // On the way out the partner is still recorded; on the way back it has been forgotten, and
    // that alone selects the return time.
    const Float rate = (item->m_partner && item->m_partnerCell) ? dt / item->m_interchangeTime
                                                                : dt / item->m_interchangeBackTime;
    item->m_interchangeProgress = std::min(1.0f, item->m_interchangeProgress + rate);
    // A cosine eases the slide in and out: a progress of 0.25 covers about 0.15 of the distance,
    // 0.5 covers half, and 1 covers it all, so the last frame lands on the target.
    const Float k = (1.0f - std::cos(PI * item->m_interchangeProgress)) / 2.0f;
    item->setPosition(item->m_interchangeStart + item->m_interchangeDelta * k);
    return item->m_interchangeProgress >= 1.0f;
}

void cItem::taskInterchangeEnd(void* _data)
{
    cItem* item = asItem(_data);
    item->m_interchangeProgress = 1.0f;
    item->onInterchanged();
}

// Runs after a slide in either direction. On the way back the mark is already 0 and nothing
// follows. On the way out an unmatched item whose partner is in place and valid pauses before
// returning; otherwise the swap stands.
void cItem::onInterchanged()
{
    TRACE_BEGIN
    if (m_interchanged == 0)
        return;
    if (m_partner && m_partnerCell && m_partnerCell->getItem() == m_partner && m_partner->isValid() && !isMatched())
        incorrectMove();
    else
        setInterchanged(0);
    TRACE_END("void cItem::onInterchanged()")
}

void cItem::incorrectMove()
{
    m_incorrectProgress = 0.0f;
    startTask(nullptr, &taskIncorrectProc, &taskIncorrectEnd);
}

Bool cItem::taskIncorrectProc(void* _data)
{
    cItem* item = asItem(_data);
    // The item stands still here, as only the progress grows: with a pause of 0.2 and frames of
    // 0.05 each frame adds a quarter.
    item->m_incorrectProgress = std::min(1.0f, item->m_incorrectProgress + frameTime() / item->m_incorrectMoveTime);
    return item->m_incorrectProgress >= 1.0f;
}

void cItem::taskIncorrectEnd(void* _data)
{
    asItem(_data)->onIncorrectMoved();
}

void cItem::onIncorrectMoved()
{
    uninterchange();
}

// Sends both items of a failed swap back to their cells. Each calls this when its own pause ends,
// and the one that finds its partner finished does the work for both. Returns true only if the way
// back has begun.
Bool cItem::uninterchange()
{
    TRACE_BEGIN
    if (isLocked() || m_interchanged == 0)
        return false;
    const auto forget = [this] {
        setInterchanged(0);
        m_partner = nullptr;
        m_partnerCell = nullptr;
    };
    if (!m_partner || !m_partnerCell || m_partnerCell->getItem() != m_partner || !m_partner->isValid() ||
        m_partner->getInterchanged() == 0)
    {
        // The partner has been destroyed, moved away or freed from the swap, so this item stays in
        // its new cell and simply forgets the exchange.
        forget();
        return false;
    }
    // The partner is not ready yet. The swap data is kept, so that the partner's own call, when
    // its pause ends, can bring both back.
    if (m_partner->isIncorrectMoving() || m_partner->isInterchanging())
        return false;
    Bool back = false;
    // The partner retakes its old cell first. takeCell() below then finds this item's present cell
    // already given away and leaves it alone, as on the way out.
    if (m_partner->uninterchangedBy(*this))
    {
        cCell* target = m_partnerCell;
        takeCell(target);
        startSwapTo(target->cControl::getPosition());
        back = true;
    }
    // With the partner forgotten, the slide just started runs at the return speed and no second
    // pause follows it.
    forget();
    return back;
    TRACE_END("Bool cItem::uninterchange()")
}

Bool cItem::uninterchangedBy(cItem&)
{
    TRACE_BEGIN
    if (m_interchanged == 0 || !m_partner || !m_partnerCell || isLocked())
        return false;
    setInterchanged(0);
    // Kept in a local because the member is cleared before the slide starts.
    cCell* target = m_partnerCell;
    takeCell(target);
    m_partner = nullptr;
    m_partnerCell = nullptr;
    startSwapTo(target->cControl::getPosition());
    return true;
    TRACE_END("Bool cItem::uninterchangedBy(cItem&)")
}

// The new cell is claimed before the picture sets out, so it already counts as occupied during the
// whole move. A null cell takes the item off its old cell and leaves it where it is drawn.
void cItem::move(cCell* _cell)
{
    TRACE_BEGIN
    takeCell(_cell);
    m_moveTarget = _cell ? _cell->cControl::getPosition() : getPosition();
    startTask(&taskMovingStart, &taskMovingProc, &taskMovingEnd);
    TRACE_END("void cItem::move(cCell* _cell)")
}

// Moves the picture alone and leaves the cell as it was. Its own finish callback only clears the
// moving flag, so no fall, sound or swing follows.
void cItem::move(const Vector2 _point)
{
    m_moveTarget = _point;
    startTask(&taskMovingStart, &taskMovingProc, &taskMovingToPointEnd);
}

void cItem::cancelMove()
{
    // Only an idle item with a cell is brought back to its cell's position; one that is already
    // moving keeps its course.
    if (!isIdle() || !getCell())
        return;
    m_moveTarget = getCell()->cControl::getPosition();
    startTask(&taskMovingStart, &taskMovingProc, &taskMovingEnd);
}

void cItem::taskMovingStart(void* _data)
{
    cItem* item = asItem(_data);
    item->m_moving = true;
    item->m_moveStart = item->getPosition();
    Vector2 d = item->m_moveTarget - item->getPosition();
    // Makes a unit direction, skipping a zero distance to avoid dividing by zero. A way of (30,
    // 40) is 50 long and gives (0.6, 0.8), so a moving speed of 100 becomes (60, 80). Each move
    // starts afresh, so a fall through several cells does not carry its speed on.
    if (const Float squared = lengthSquared(d); squared > 0.0f)
        d = d * (1.0f / std::sqrt(squared));
    item->m_speed = d * item->m_movingSpeed;
    item->m_acceleration = d * item->m_accelerationSpeed;
    if (item->getBlock() == Blocked)
        playSoundOnce("InformalMoving");
}

Bool cItem::taskMovingProc(void* _data)
{
    cItem* item = asItem(_data);
    const Float dt = frameTime();
    // The delay set by destroy() on the item below holds the picture here, although the new cell
    // is already taken.
    if (item->m_moveDelay > 0.0f)
    {
        item->m_moveDelay -= dt;
        return false;
    }
    if (item->m_accelerationSpeed > 0.0f)
        item->m_speed = item->m_speed + item->m_acceleration * dt;
    Vector2 step = item->m_speed * dt;
    const Vector2 rest = item->m_moveTarget - item->getPosition();
    // The last step is cut to the distance left, so the item does not overshoot: with 3 to go and
    // a step of 5 it moves 3. The exact comparison at the end depends on this.
    if (lengthSquared(rest) < lengthSquared(step))
        step = rest;
    item->setPosition(item->getPosition() + step);
    return item->getPosition().x == item->m_moveTarget.x && item->getPosition().y == item->m_moveTarget.y;
}

void cItem::taskMovingEnd(void* _data)
{
    TRACE_BEGIN
    cItem* item = asItem(_data);
    // Must be cleared before fall() is tried, since fall() refuses an item that is still moving.
    item->m_moving = false;
    // A long fall is a chain of moves of one cell each. While the chain goes on, the landing sound
    // and the swing are held back.
    if (item->canFall() && item->fall())
        return;
    if (item->m_fallSoundPending)
    {
        item->m_fallSoundPending = false;
        playSound("ElementFalldown");
    }
    item->afterMoved();
    TRACE_END("void cItem::taskMovingEnd(void* _data)")
}

void cItem::taskMovingToPointEnd(void* _data)
{
    asItem(_data)->m_moving = false;
}

// Starts a move to the next cell in the fall direction, or returns false if the item is held,
// delayed or has nowhere to go.
Bool cItem::fall()
{
    TRACE_BEGIN
    if (!canFall() || m_interchanged != 0 || isInterchanging() || isMatching() || isMatched() || m_busy ||
        m_shaking || m_destroyed || m_moving)
        return false;
    if (m_moveDelay > 0.0f)
    {
        // The delay runs down by one frame per call, so it passes only while someone keeps asking
        // the item to fall.
        m_moveDelay -= frameTime();
        return false;
    }
    cCell* cell = getCell();
    auto* target = cell ? dynamic_cast<cCell*>(cell->getFallCell()) : nullptr;
    if (!target)
        return false;
    // Remembered until the chain of moves ends, so a fall of several cells sounds once on landing.
    m_fallSoundPending = true;
    stopMoving();
    move(target);
    return true;
    TRACE_END("Bool cItem::fall()")
}

void cItem::afterMoved()
{
    startInertionMove(m_speed);
}

// Starts a fading swing along the line of the last move. An item that is not idle, for instance
// one that can fall again, is left alone.
void cItem::startInertionMove(const Vector2& _direction)
{
    if (!isIdle() || isLocked())
        return;
    m_inertiaFrequency = 1.0f;
    m_inertiaDirection = _direction;
    if (const Float squared = lengthSquared(_direction); squared > 0.0f)
    {
        const Vector2 d = _direction * (1.0f / std::sqrt(squared));
        m_inertiaDirection = d;
        m_inertiaPeriod = m_inertiaDuration / m_inertiaFrequency;
        const Vector2 origin = getPosition();
        // The rows hold the normal, the direction and the resting point. For a move along (0, 1)
        // they begin with (-1, 0) and (0, 1); the swing uses the last two rows.
        const Float frame[3][3] = {{-d.y, d.x, 0.0f}, {d.x, d.y, 0.0f}, {origin.x, origin.y, 1.0f}};
        std::copy(&frame[0][0], &frame[0][0] + 9, &m_inertiaFrame[0][0]);
        m_inertiaActive = true;
        m_inertiaElapsed = 0.0f;
    }
    else
        m_inertiaActive = false;
    // The task is started even without a direction: it then ends on its first pass, and its finish
    // callback still places the item and checks for a fall.
    startTask(nullptr, &taskInertionMoveProc, &taskInertionMoveEnd);
}

Bool cItem::taskInertionMoveProc(void* _data)
{
    cItem* item = asItem(_data);
    // Space has opened below, so the swing is cut short; the finish callback puts the item on its
    // cell and starts the fall.
    if (item->canFall())
        return true;
    item->m_inertiaElapsed += frameTime();
    const Float t = item->m_inertiaElapsed;
    if (!item->m_inertiaActive || t >= item->m_inertiaDuration)
        return true;
    // The swing shrinks evenly to nothing: halfway through the duration an amplitude of 4 has
    // become 2.
    const Float amplitude = (1.0f - t / item->m_inertiaDuration) * item->m_inertiaAmplitude;
    const Float phi = (item->m_inertiaFrequency * t / item->m_inertiaDuration) / item->m_inertiaPeriod +
                      item->m_inertiaPhase;
    const Float s = amplitude * std::sin(phi);
    const Vector2 origin(item->m_inertiaFrame[2][0], item->m_inertiaFrame[2][1]);
    const Vector2 direction(item->m_inertiaFrame[1][0], item->m_inertiaFrame[1][1]);
    item->setPosition(origin + direction * s);
    return false;
}

void cItem::taskInertionMoveEnd(void* _data)
{
    TRACE_BEGIN
    cItem* item = asItem(_data);
    // Cleared before the follow-up step so that the item no longer counts as swinging. It is then
    // put exactly on its cell, since the swing can end at any displacement.
    item->m_inertiaActive = false;
    if (cCell* cell = item->getCell())
        item->setPositionPlain(cell->cControl::getPosition());
    item->afterInertionMove();
    TRACE_END("void cItem::taskInertionMoveEnd(void* _data)")
}

// Shared last step of the swing and the shake: cells below may have been emptied meanwhile, and
// the fall that was held off is started here.
void cItem::afterInertionMove()
{
    if (canFall())
        fall();
}

// ---- selection, eyes, looks --------------------------------------------------------------------------

Bool cItem::pointInRect(const Vector2& _point)
{
    // A point under a shown tip counts as outside the item, so the cursor does not reach through
    // the tip to the board.
    if (const cTutorials* tutorials = cTutorials::getInstance())
        if (iTip* tip = tutorials->getCurrentWindow(); tip && Engine::cView::isValid(tip) && tip->isShown() && tip->pointInRect(_point))
            return false;
    return cButtonPrototype::pointInRect(_point);
}

void cItem::clicked()
{
    cButtonPrototype::clicked();
}

void cItem::hovered()
{
    TRACE_BEGIN
    cButtonPrototype::hovered();
    // Remembers that the cursor is the reason for open eyes, so that leaving may close them again;
    // a selected item keeps its eyes open.
    m_eyesOpenedByHover = getState() == eButtonState::Hover;
    if (!m_eyesOpened && !m_eyesOpening)
        openEyes();
    if (m_helpCloud)
        m_helpCloud->wait();
    TRACE_END("void cItem::hovered()")
}

void cItem::unhovered()
{
    TRACE_BEGIN
    if (m_eyesOpened && m_eyesOpening && !m_selected && m_eyesOpenedByHover)
        closeEyesDelayed(0.0f);
    hideHelp();
    cButtonPrototype::unhovered();
    TRACE_END("void cItem::unhovered()")
}

void cItem::select()
{
    TRACE_BEGIN
    if (m_selected)
        return;
    if (!m_eyesOpened)
        openEyes();
    // Set before the board is told, so a call back into select() from there returns at once.
    // deselect() keeps the same order.
    m_selected = true;
    if (cBoard* board = cBoard::getInstance())
        board->select(*this);
    TRACE_END("void cItem::select()")
}

void cItem::deselect()
{
    TRACE_BEGIN
    if (!m_selected)
        return;
    if (m_eyesOpened)
        closeEyes();
    m_selected = false;
    if (cBoard* board = cBoard::getInstance())
        board->deselect(*this);
    TRACE_END("void cItem::deselect()")
}

// The effect is made on first use, named after the item's colour, and afterwards only hidden and
// shown again, so repeated highlighting creates nothing new.
void cItem::highlight(const Bool& _on)
{
    TRACE_BEGIN
    if (_on)
    {
        if (!m_highlightEffect)
            if (cEffectsManager* effects = cEffectsManager::getInstance())
                if ((m_highlightEffect = effects->createEffect<cComboHighlightEffect>(
                         "TouchItem" + toString(UInt(getColor()))))) // the effect stays the item's
                {
                    m_highlightEffect->setParent(this);
                    m_highlightEffect->setPosition(getPosition());
                    m_highlightEffect->enable();
                }
        if (m_highlightEffect)
            m_highlightEffect->show(this);
    }
    else if (m_highlightEffect)
        m_highlightEffect->hide();
    TRACE_END("void cItem::highlight(const Bool& _on)")
}

// Two flags describe the eyes: m_eyesOpening is where they are heading and m_eyesOpened where they
// came from. Equal values mean rest, and unequal ones mean that the animation is running, so both
// are set together here to jump straight to a resting state.
void cItem::setEyesOpened(const Bool& _opened)
{
    m_eyesOpened = _opened;
    m_eyesOpening = _opened;
}

void cItem::openEyesDelayed(const Float& _delay)
{
    m_eyesTime = 0.0f;
    // A delay of zero or less asks for a random one from the configured range, which keeps the
    // items from blinking in step.
    m_eyesDelay = _delay > 0.0f ? _delay : randomFloat(m_eyesOpenDelay.x, m_eyesOpenDelay.y);
    m_eyesOpenPending = true;
}

void cItem::closeEyesDelayed(const Float& _delay)
{
    m_eyesTime = 0.0f;
    m_eyesDelay = _delay > 0.0f ? _delay : randomFloat(m_eyesCloseDelay.x, m_eyesCloseDelay.y);
    m_eyesOpenPending = false;
}

void cItem::openEyes()
{
    TRACE_BEGIN
    if (!isIdle() || canFall() || m_eyesOpening)
        return;
    // Fully closed eyes start from the first frame. If they were just closing, the clock is kept
    // and the motion turns round where it stands: with an animation time of 0.4 and the clock at
    // 0.3, reopening takes another 0.1.
    if (!m_eyesOpened)
    {
        makeFace();
        setAnimFrame(0);
        m_eyesTime = 0.0f;
    }
    m_eyesOpened = false;
    m_eyesOpening = true;
    startTask(nullptr, &taskEyesProc, &taskEyesEnd);
    TRACE_END("void cItem::openEyes()")
}

void cItem::closeEyes()
{
    TRACE_BEGIN
    if (!isIdle() || canFall() || !m_eyesOpening)
        return;
    if (m_eyesOpened)
    {
        makeFace();
        // Closing starts at the last frame with a full clock and runs backwards. A face without
        // frames has no last one, so 0 is used.
        setAnimFrame(frames_count > 0 ? frames_count - 1 : 0);
        m_eyesTime = m_eyesAnimationTime;
    }
    m_eyesOpened = true;
    m_eyesOpening = false;
    startTask(nullptr, &taskEyesProc, &taskEyesEnd);
    TRACE_END("void cItem::closeEyes()")
}

Bool cItem::taskEyesProc(void* _data)
{
    cItem* item = asItem(_data);
    // The flags were made equal from outside while the animation ran, so there is nothing left to
    // play.
    if (item->m_eyesOpening == item->m_eyesOpened)
        return true;
    const Float dt = frameTime();
    item->m_eyesTime += item->m_eyesOpening ? dt : -dt;
    // Both ends leave before the division, which also covers an animation time of zero.
    // taskEyesEnd() sets the exact final position.
    if (item->m_eyesTime <= 0.0f || item->m_eyesTime >= item->m_eyesAnimationTime)
        return true;
    item->setAnimPosition(item->m_eyesTime / item->m_eyesAnimationTime);
    return false;
}

void cItem::taskEyesEnd(void* _data)
{
    TRACE_BEGIN
    cItem* item = asItem(_data);
    item->setAnimPosition(item->m_eyesOpening ? 1.0f : 0.0f);
    item->m_eyesOpened = item->m_eyesOpening;
    item->afterEyes(item->m_eyesOpened);
    TRACE_END("void cItem::taskEyesEnd(void* _data)")
}

// Catches a cursor that came or went during the animation: eyes opened by a hover that has ended
// close again after a random delay, and eyes that closed under the cursor reopen.
void cItem::afterEyes(const Bool& _opened)
{
    if (_opened)
    {
        if (getState() != eButtonState::Hover && m_eyesOpenedByHover)
        {
            m_eyesOpenedByHover = false;
            closeEyesDelayed(0.0f);
        }
    }
    else if (getState() == eButtonState::Hover)
        openEyes();
}

Bool cItem::setState(const cStoredState& _state)
{
    return applyFramesAndSize(*this, _state);
}

void cItem::makeFace()
{
    setState(m_face);
    // The attached control changes its face together with the item, as it does with its frame.
    if (m_attachedControl)
        m_attachedControl->makeFace();
}

// A shake already running takes the new offset and times but keeps its base; taking the base again
// would adopt a displaced position. An item that is not shaking must be idle to begin.
void cItem::shake(const Vector2& _offset, const Float& _time, const Float& _delay)
{
    TRACE_BEGIN
    if (!m_shaking)
    {
        if (!isIdle())
            return;
        // Must come before the shaking flag is raised, because openEyes() does nothing for an item
        // that is not idle.
        openEyes();
        m_shakeBase = getPosition();
        m_shaking = true;
    }
    m_shakeOffset = _offset;
    m_shakeDelay = _delay;
    m_shakeElapsed = 0.0f;
    m_shakeTime = _time;
    TRACE_END("void cItem::shake(const Vector2& _offset, const Float& _time, const Float& _delay)")
}

void cItem::shakeProc(const Float& _dt)
{
    m_shakeElapsed += _dt;
    const Float e = m_shakeElapsed;
    if (e < m_shakeDelay)
        return;
    if (e <= m_shakeDelay + m_shakeTime)
    {
        // A zero-length swing has nothing to show: it stands at the base until it ends.
        const Float phase = m_shakeTime > 0.0f ? (e - m_shakeDelay) / m_shakeTime : 0.0f;
        // Half a sine wave goes out and returns: with a delay of 0.1 and a time of 0.4, an elapsed
        // 0.3 gives a phase of 0.5 and the full offset, and a phase of 1 is back at the base.
        setPosition(m_shakeBase + m_shakeOffset * std::sin(PI * phase));
        return;
    }
    shakeEnd();
}

void cItem::shakeEnd()
{
    TRACE_BEGIN
    setPositionPlain(getCell() ? getCell()->cControl::getPosition() : m_shakeBase);
    // canFall() refuses a shaking item, so the flag has to be down before the follow-up step looks
    // for free space.
    m_shaking = false;
    afterInertionMove();
    TRACE_END("void cItem::shakeEnd()")
}

void cItem::leapPrize()
{
    if (m_attachedControl)
        m_attachedControl->leap();
}

void cItem::leap()
{
    TRACE_BEGIN
    leapPrize();
    // A copy is played so that the loaded template stays unchanged for the next leap. An item
    // already being animated does not start another.
    if (m_leapTask && !isAnimated())
        startAnimation(new cResizeSinusTask(*m_leapTask));
    TRACE_END("void cItem::leap()")
}

void cItem::setCurrent()
{
    // match() compares against this item to credit the player for catching it within the move.
    sCurrentItem = this;
}

Bool cItem::canShowTutorial()
{
    return isIdle() && isValid() && !canFall();
}

// Only crystals and keys have something to show. A crystal makes its attached control leap when
// the level agrees, and a key opens a tip about the nearest locked item, if there is one.
void cItem::checkTutorialShow()
{
    TRACE_BEGIN
    cTutorials* tutorials = cTutorials::getInstance();
    if (getPrize() == Crystal)
    {
        iLevelPlay* level = iLevelPlay::getInstance();
        // The level is asked only when no tip window is open; missing tutorials count as no
        // window.
        if ((!tutorials || !tutorials->getCurrentWindow()) && level && level->showRedminer() && m_attachedControl)
            m_attachedControl->leap();
    }
    else if (getPrize() == Key && tutorials && tutorials->canShowTip(Tip_CAGE_ELEMENT))
    {
        cBoard* board = cBoard::getInstance();
        if (cItem* lock = board ? static_cast<cItem*>(board->getNeerLockedItem(getPosition())) : nullptr)
        {
            Vector2 target = getPosition();
            Bool force = false;
            tutorials->tryShowTip(Tip_CAGE_ELEMENT, lock, target, force);
        }
    }
    TRACE_END("void cItem::checkTutorialShow()")
}

void cItem::reshowTutorial()
{
    hideHelp();
}

void cItem::hideHelp()
{
    if (m_helpCloud)
        m_helpCloud->deactive();
}

Bool cItem::isHelpActive() const
{
    return m_helpCloud && m_helpCloud->isActive();
}

void cItem::onHelpActive(void* _data)
{
    if (_data)
        static_cast<cItem*>(_data)->reshowTutorial();
}

Bool cItem::pointInCell(const Vector2& _point)
{
    Vector2 d = _point - getPosition();
    if (const Float angle = getAngle(); angle != 0.0f)
    {
        const Float a = angle * PI / 180.0f;
        // The offset from the centre is turned by the item's angle and then compared with an
        // upright cell, which avoids testing a slanted rectangle. At 90 degrees (10, 0) becomes
        // about (0, 10).
        d = Vector2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
    }
    const cBoard* board = cBoard::getInstance();
    const Vector2 half = (board ? board->getCellSize() : Vector2(0.0f, 0.0f)) * 0.5f;
    // The borders belong to the cell: with cells of 60 by 60 an offset of exactly 30 is inside.
    // Without a board the cell has no size and only the centre itself matches.
    return -half.x <= d.x && d.x <= half.x && -half.y <= d.y && d.y <= half.y;
}

// Prints the flags that hold an item back from resting or falling, so the line shows which of them
// keeps a stuck item busy.
String cItem::_toString() const
{
    const auto flag = [](Bool _value) { return String(_value ? "1" : "0"); };
    return cBasicItem::_toString() + ", I-ed: " + toString(m_interchanged) + ", I-ing: " + flag(isInterchanging()) +
           ", Busy: " + flag(m_busy) + ", D-ed: " + flag(m_destroyed) + ", Moving: " + flag(m_moving) +
           ", Shaking: " + flag(m_shaking) + ", InertM-ing: " + flag(m_inertiaActive) +
           ", IncorM-ing: " + flag(isIncorrectMoving()) + ", R-ed: " + flag(m_replaced) +
           ", A-ed: " + flag(isAnimated()) + ", CanFall: " + flag(canFall()) + ", LvlUp: " + toString(m_levelUp) +
           ", Task: " + flag(getTask() != nullptr);
}
