/*
 * Lets an item trade places with others on its board pattern, offering just the swaps that would
 * make a match. A search tries each item the pattern reaches, gathers the good ones as candidates
 * and copies them to the targets, which are both what the board lights and the permission
 * interchange() checks. select() turns the display on, process() keeps it current, and a release
 * over a target jumps before deselect() empties the set. The flight runs on a copy of a prototype
 * task, while a second task merely waits for the swap to end.
 */
#include "src/Game/Board/Items/Specials/FrogItem.h"

#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Common/ResizeMoveTask.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardPattern.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Matcher.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/LogicState.h"
#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

using namespace Engine;

namespace
{
// Without a logic state the cursor counts as being at the origin.
Vector2 cursorPosition()
{
    const iLogicState* logic = iLogicState::getInstance();
    return logic ? logic->getCursorPos() : Vector2{};
}
} // namespace

cFrogItem::cFrogItem(cView* _parent) : cRollingItem(_parent), m_jumpTask(new cResizeMoveTask(this))
{
    m_jumpTask->setFinishCallback(&cItem::taskInterchangeEnd, this);
}

cFrogItem::cFrogItem(const cFrogItem& _source)
    : cRollingItem(_source), m_jumpTask(new cResizeMoveTask(*_source.m_jumpTask)),
      m_updatePeriod(_source.m_updatePeriod), m_targetsShown(_source.m_targetsShown)
{
    // The copied task still refers to the source frog, so its control and its callback data are
    // both bound to this one; otherwise the copy's task would act on the source.
    m_jumpTask->setControl(this);
    m_jumpTask->setFinishCallback(&cItem::taskInterchangeEnd, this);
}

cFrogItem::~cFrogItem() noexcept(false)
{
    delete m_jumpTask;
}

void cFrogItem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cRollingItem::loadXML(_xml);
    fromWString((*_xml)[L"UpdatePeriod"], m_updatePeriod);
    iXML* node = nullptr;
    // The node is optional: without it the prototype keeps the settings it already has.
    if (_xml->get("JumpMoving", node))
        m_jumpTask->loadXML(node);
    TRACE_END("void cFrogItem::loadXML(iXML* _xml)")
}

void cFrogItem::process()
{
    TRACE_BEGIN
    cRollingItem::process();
    // The search runs on every call while the targets are shown, but without force, so the light
    // is repainted just when the set has changed.
    if (m_targetsShown)
        searchPossibledMoves(true, false);
    TRACE_END("void cFrogItem::process()")
}

// The value 1 is what interchange() writes on the frog that jumps; with any other value the frog
// moves as a rolling item.
void cFrogItem::setPosition(const Vector2& _position)
{
    // In its own jump the frog flies: no ball roll.
    if (getInterchanged() == 1)
        cItem::setPosition(_position);
    else
        cRollingItem::setPosition(_position);
}

void cFrogItem::OnPatternPoint(cBasicCell* _cell, void* _frog, void*)
{
    if (auto* item = dynamic_cast<cItem*>(_cell->getItem()))
        static_cast<cFrogItem*>(_frog)->addMove(item);
}

// A trial swap: the two change places, both sides are checked, and they change back. The result is
// stored before the second swap because the checks depend on the swapped places. Nothing may
// return between the two swaps, or the board would stay altered.
void cFrogItem::addMove(cItem* _item)
{
    TRACE_BEGIN
    if (_item == this || !_item->isInterchangeable())
        return;
    swap(*_item);
    const Bool matches = _item->checkMatch(nullptr) || checkMatch(nullptr);
    swap(*_item);
    if (matches)
        m_candidates.insert(_item);
    TRACE_END("void cFrogItem::addMove(cItem* _item)")
}

// Candidates are rebuilt from nothing each time. Without a cell or a matcher they stay empty,
// which also empties the targets. When the sets are equal and no force is asked, both targets and
// light are left alone.
void cFrogItem::searchPossibledMoves(Bool _light, Bool _force)
{
    TRACE_BEGIN
    m_candidates.clear();
    cCell* cell = getCell();
    cMatcher* matcher = getRules().getMatcher();
    if (cell && matcher)
        matcher->getFrogPattern(getUpgrade())
            .forEachPoint(cell->getTable(), cell->cBasicCell::getPosition(), &OnPatternPoint, this, nullptr);
    // The whole set is compared, not its size: an item freed and another one come in its place would
    // otherwise leave the freed one among the targets.
    if (!_force && m_candidates == m_targets)
        return;
    cBoard* board = cBoard::getInstance();
    if (_light && board)
    {
        // Darkening comes first, since it would wipe out the light of the frog's cell and of the
        // targets set after it.
        board->darkAllCells();
        board->lightCell(cell);
    }
    m_targets.clear();
    for (cItem* item : m_candidates)
    {
        m_targets.insert(item);
        if (_light && board)
            board->lightCell(item->getCell());
    }
    TRACE_END("void cFrogItem::searchPossibledMoves(Bool _light, Bool _force)")
}

void cFrogItem::select()
{
    TRACE_BEGIN
    cItem::select();
    // A pending click-click selection may just have swapped the frog passively.
    if (getInterchanged() == 0 && !m_targetsShown)
    {
        // Force matters when the frog has no move: both sets are then empty and equal, and without
        // it the board would not be darkened around the frog.
        searchPossibledMoves(true, true);
        m_targetsShown = true;
    }
    TRACE_END("void cFrogItem::select()")
}

// The shown flag drops along with the light, so that process() does not search again and repaint
// the board after the selection ends.
void cFrogItem::deselect()
{
    TRACE_BEGIN
    m_targetsShown = false;
    if (cBoard* board = cBoard::getInstance())
        board->lightAllCells();
    m_targets.clear();
    cItem::deselect();
    TRACE_END("void cFrogItem::deselect()")
}

// A press on a frog that is busy or no longer valid is dropped whole, without reaching the base
// class. Otherwise the press toggles the selection.
void cFrogItem::clicked()
{
    TRACE_BEGIN
    if (!isIdle() || !isValid())
        return;
    hideHelp();
    if (isSelected())
        deselect();
    else
    {
        select();
        m_releasePoint = cursorPosition();
    }
    cItem::clicked();
    TRACE_END("void cFrogItem::clicked()")
}

// A release inside the frog's own cell keeps the selection, so the player can still drag later or
// press again to cancel. A release elsewhere ends it, whether or not it hit a target. The final
// call goes directly to the button prototype, past the release handling of the item classes
// between.
void cFrogItem::unclicked()
{
    TRACE_BEGIN
    if (isSelected() && !isHelpActive())
    {
        m_releasePoint = cursorPosition();
        if (!pointInCell(m_releasePoint))
        {
            for (cItem* target : m_targets)
                if (target->pointInCell(m_releasePoint))
                {
                    interchange(*target);
                    break;
                }
            deselect();
        }
    }
    cButtonPrototype::unclicked();
    TRACE_END("void cFrogItem::unclicked()")
}

// Membership in the targets is the permission to jump, so a search must have found _other first.
// All refusals come before the first change.
Bool cFrogItem::interchange(cItem& _other)
{
    TRACE_BEGIN
    if (!m_targets.count(&_other) || !isInterchangeable() || !_other.isInterchangeable())
        return false;
    resolveSwapMatches(_other);

    // Read before interchangedBy(), after which _other may no longer stand in this cell.
    cCell* target = _other.getCell();
    _other.interchangedBy(*this);
    m_interchanged = 1;
    m_partner = &_other;
    // The old cell and the starting point are recorded before takeCell() gives the frog its new
    // cell. From (100, 50) to a cell at (220, 50) the delta is (120, 0).
    m_partnerCell = getCell();
    m_interchangeProgress = 0.0f;
    m_interchangeStart = getPosition();
    m_interchangeDelta = target->cControl::getPosition() - getPosition();
    takeCell(target);
    // The jump task moves the frog and ends the swap; the personage only waits, so that the item's
    // own frame step does not start the slide of an ordinary swap beside it.
    startTask(nullptr, &taskJumpWait, nullptr);
    auto* jump = new cResizeMoveTask(*m_jumpTask);
    jump->setMoveFrom(getPosition());
    jump->setMoveTo(target->cControl::getPosition());
    // The time comes from the other item, not from the distance, so a longer jump is a faster one.
    jump->setMoveTime(_other.getInterchangeTime());
    startAnimation(jump);
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->play("ElementMove", 3, 2);

    ++m_useCount;
    // The player's record only rises here: with a record of 3, this frog's fourth jump stores 4.
    if (cPlayer* player = cPlayer::getInstance(); player && player->getMaxUsesOfOneFrog() < m_useCount)
        player->setMaxUsesOfOneFrog(m_useCount);
    return true;
    TRACE_END("Bool cFrogItem::interchange(cItem& _other)")
}

Bool cFrogItem::taskJumpWait(void* _data)
{
    return !static_cast<cFrogItem*>(_data)->isInterchanging();
}

// The search neither lights nor forces. The set is ordered by pointer, so the move returned is an
// arbitrary valid one, not the best. If the targets were on show, the next process() finds the
// emptied set different and fills it again.
Bool cFrogItem::findPossibleMatch(sPossibleMove& _possible_move)
{
    TRACE_BEGIN
    searchPossibledMoves(false, false);
    if (m_targets.empty())
        return false;
    _possible_move.first = this;
    _possible_move.second = *m_targets.begin();
    m_targets.clear();
    return true;
    TRACE_END("Bool cFrogItem::findPossibleMatch(sPossibleMove& _possible_move)")
}

void cFrogItem::checkTutorialShow()
{
    TRACE_BEGIN
    cTutorials* tutorials = cTutorials::getInstance();
    if (!tutorials || !tutorials->canShowTip(Tip_FROG_ELEMENT))
        return;
    Vector2 position(-1.0f, -1.0f);
    Bool force = false;
    tutorials->tryShowTip(Tip_FROG_ELEMENT, this, position, force);
    TRACE_END("void cFrogItem::checkTutorialShow()")
}

// Unlike the first showing, this one does not ask canShowTip() and passes a true force flag.
void cFrogItem::reshowTutorial()
{
    TRACE_BEGIN
    cItem::reshowTutorial();
    if (cTutorials* tutorials = cTutorials::getInstance())
    {
        Vector2 position(-1.0f, -1.0f);
        Bool force = true;
        tutorials->tryShowTip(Tip_FROG_ELEMENT, this, position, force);
    }
    TRACE_END("void cFrogItem::reshowTutorial()")
}
