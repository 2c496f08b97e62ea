// The board's life in a level: phases and their tasks, the swap's selection, the move hint and the
// rescue of a board without moves, tips, the top-item record and the finish.
#include "src/Game/Board/Board.h"

#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Cursor.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/Items/CagedItem.h"
#include "src/Game/Board/Items/InformalItem.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "src/Game/Board/LevelPlay.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"

using namespace Engine;
using enum cBasicItem::eItemBlock;
using enum cBasicItem::eItemPrize;

// The phase functions take only a void pointer, so the board travels in the task's data and each
// function casts it back.
void cBoard::setPhaseTask(Bool (*_process)(void*), void (*_finish)(void*))
{
    cTask* task = new cTask();
    task->onProcess = _process;
    task->onFinish = _finish;
    task->data = this;
    setTask(task);
}

// Resets the per-level state and goes straight on to playing. The phase must be Starting before
// that call, since playing() returns from any other phase.
void cBoard::starting()
{
    TRACE_BEGIN
    if (m_phase == Starting)
        return;
    m_phase = Starting;
    m_crystalChance = m_crystalCreateRandFactor;
    // Matching the current step count makes keepCrystalsInReach() wait until a further step has
    // been taken.
    m_crystalLook = m_stepsTaken;
    m_crystalOutOfReach = 0;
    m_topItems.fill(false);
    m_autoMatch = false;
    sPlaying = false;
    playing();
    TRACE_END("void cBoard::starting()")
}

void cBoard::playing()
{
    TRACE_BEGIN
    if (m_phase != Starting)
        return;
    m_phase = Playing;
    sPlaying = true;
    m_autoMatch = true;
    // The phases are chained through the finish halves: the playing task's finish installs the
    // filling task, whose own finish runs the callback stored by finish().
    setPhaseTask(&cBoard::taskPlayingProc, &cBoard::taskStartFillingProc);
    // From here a close of the window saves the level: runs that leave a level wait for this line.
    logToSyslog("Board playing");
    TRACE_END("void cBoard::playing()")
}

Bool cBoard::isSettled() const
{
    // A match waiting on still items has scored nothing yet, and the board finds it again on resuming.
    if (m_phase != Playing || sItems.size() != getCellsCount())
        return false;
    for (const cItem* item : sItems)
        if (!item->isStill())
            return false;
    return true;
}

// Ends play but does not report it yet. The callback and its data are only stored here;
// taskCallFinishCallback() uses them once the board has filled up again and come to rest.
void cBoard::finish(void* _data)
{
    TRACE_BEGIN
    m_phase = Finish;
    // The board knows the level only through its interface.
    m_finishCallback = [](void* _level)
    {
        if (iLevelPlay* level = iLevelPlay::getInstance())
            level->onFinishBoard(_level);
    };
    m_finishData = _data;
    sPlaying = false;
    m_autoMatch = false;
    if (cMatcher* matcher = cMatcher::getInstance())
        matcher->cancel();
    // The walk uses a copy, so it holds even if forceFree() changes sItems.
    const std::vector<cItem*> items(sItems.begin(), sItems.end());
    for (cItem* item : items)
        item->forceFree();
    if (cGameSounds* sounds = cGameSounds::getInstance())
    {
        sounds->play("LevelFinishTheme", 0, 2);
        sounds->playSoundOnce("EndLevel");
    }
    TRACE_END("void cBoard::finish(void* _data)")
}

// One run of the playing phase: items fall, matches are handled, gaps are filled, and tips come
// last, only if nothing has marked the board busy.
Bool cBoard::taskPlayingProc(void* _data)
{
    TRACE_BEGIN
    cBoard* board = static_cast<cBoard*>(_data);
    board->fall();
    if (board->m_autoMatch && board->m_matchProcessing)
        board->processMatches();
    if (cMatcher* matcher = cMatcher::getInstance())
        matcher->matchAll();
    board->fill();
    if (!board->m_busy)
        board->checkTips();
    else if (cTutorials* tips = cTutorials::getInstance())
        tips->hideTip(Tip_POSSIBLE_MOVE);
    // The flag covers a single run. Selecting or deselecting raises it, so the next run skips the
    // tips and hides the move hint; whatever still needs quiet must raise it again.
    board->m_busy = false;
    return board->isFinished();
    TRACE_END("Bool cBoard::taskPlayingProc(void* _data)")
}

void cBoard::taskStartFillingProc(void* _data)
{
    TRACE_BEGIN
    static_cast<cBoard*>(_data)->setPhaseTask(&cBoard::taskFillingProc, &cBoard::taskCallFinishCallback);
    TRACE_END("void cBoard::taskStartFillingProc(void* _data)")
}

// Drops and refills items without matching or tips. It is done only when every item is idle and
// there are at least as many items as cells: 63 items on 64 cells keep it going.
Bool cBoard::taskFillingProc(void* _data)
{
    TRACE_BEGIN
    cBoard* board = static_cast<cBoard*>(_data);
    board->fall();
    board->fill();
    for (const cItem* item : sItems)
        if (!item->isIdle())
            return false;
    return sItems.size() >= board->getCellsCount();
    TRACE_END("Bool cBoard::taskFillingProc(void* _data)")
}

void cBoard::taskCallFinishCallback(void* _data)
{
    TRACE_BEGIN
    cBoard* board = static_cast<cBoard*>(_data);
    if (board->m_finishCallback)
        board->m_finishCallback(board->m_finishData);
    TRACE_END("void cBoard::taskCallFinishCallback(void* _data)")
}

// ---------------------------------------------------------------------------------------------------
// selection

void cBoard::select(const cItem& _item)
{
    TRACE_BEGIN
    clearHint();
    // The items pass themselves; the board keeps and moves them.
    cItem& item = const_cast<cItem&>(_item);
    if (!m_selected)
        selectFirst(item);
    else
        selectSecond(item);
    TRACE_END("void cBoard::select(const cItem& _item)")
}

// Also reached from selectSecond() when a swap is refused, with the old item still held. That one
// is released before m_selected is assigned, because deselect() sets the pointer to null.
void cBoard::selectFirst(cItem& _item)
{
    TRACE_BEGIN
    clearHint();
    if (m_selected && m_selected != &_item)
        deselect();
    m_selected = &_item;
    if (!cCursor::getInstance())
        m_cursor = new cCursor(this);
    // Fetched through getInstance() again, so constructing a cCursor has to register it as the
    // instance.
    cCursor::getInstance()->selectItem(&_item);
    m_busy = true;
    TRACE_END("void cBoard::selectFirst(cItem& _item)")
}

// With A held and B picked, a successful interchange leaves nothing selected, while a refused one
// drops A and holds B. Picking A again changes nothing and A stays held.
void cBoard::selectSecond(cItem& _item)
{
    TRACE_BEGIN
    clearHint();
    if (!m_selected || m_selected == &_item)
        return;
    if (m_selected->interchange(_item))
    {
        _item.deselect();
        deselect();
    }
    else
        selectFirst(_item);
    TRACE_END("void cBoard::selectSecond(cItem& _item)")
}

// Clears the board's side of the selection, and only for the item it holds; any other item is
// ignored apart from the hint being cleared.
void cBoard::deselect(cItem& _item)
{
    TRACE_BEGIN
    clearHint();
    if (&_item != m_selected)
        return;
    m_selected = nullptr;
    if (!cCursor::getInstance())
        m_cursor = new cCursor(this);
    cCursor::getInstance()->deselect();
    m_busy = true;
    TRACE_END("void cBoard::deselect(cItem& _item)")
}

void cBoard::deselect()
{
    TRACE_BEGIN
    clearHint();
    if (!m_selected)
        return;
    // Kept locally in case the item's own deselect() comes back to the board and clears
    // m_selected. The call after it then stops at its guard.
    cItem* selected = m_selected;
    selected->deselect();
    deselect(*selected);
    m_busy = true;
    TRACE_END("void cBoard::deselect()")
}

// ---------------------------------------------------------------------------------------------------
// moves, hints and tips

Bool cBoard::getPossibleMove(cBasicItem::sPossibleMove& _possible_move)
{
    // The move is meaningful only when the result is true; a failed search may leave it partly
    // filled.
    TRACE_BEGIN
    // The bar stands still until its crystal is taken: the hint goes for it first.
    for (cItem* item : sItems)
        if (item->getPrize() == Crystal && findMoveTaking(*item, _possible_move))
            return true;
    std::vector<cItem*> items(sItems.begin(), sItems.end());
    // Shuffled so that the hint does not always settle on the same move when several exist.
    shuffleRandom(items.begin(), items.end());
    for (cItem* item : items)
        if (item->findPossibleMatch(_possible_move) && _possible_move.first && _possible_move.second)
            return true;
    return false;
    TRACE_END("Bool cBoard::getPossibleMove(sPossibleMove& _possible_move)")
}

// Shows a hint if a move exists, otherwise changes the board to make one likelier. First choice is
// to free one bound item; with none idle, up to five random items are destroyed. A found move ends
// the call even when no tip can be shown.
void cBoard::findPossibleMove()
{
    TRACE_BEGIN
    cBasicItem::sPossibleMove move;
    if (getPossibleMove(move))
    {
        if (cTutorials* tips = cTutorials::getInstance())
        {
            tips->hideTip(Tip_POSSIBLE_MOVE);
            if (tips->canShowTip(Tip_POSSIBLE_MOVE))
            {
                Vector2 position(-1.0f, -1.0f);
                Bool force = false;
                tips->tryShowTip(Tip_POSSIBLE_MOVE, dynamic_cast<cItem*>(move.first), position, force,
                                 dynamic_cast<cItem*>(move.second));
            }
        }
        return;
    }
    for (cItem* item : sItems)
        if ((item->getBlock() == BoundOnce || item->getBlock() == BoundTwice) && item->isIdle())
        {
            // Colour, level and prize stay, and both kinds of binding go straight to Free.
            // Returning at once also means the loop never continues over an sItems that the
            // replacement may have changed.
            item->replaceBy(item->getColor(), item->getLevel(), item->getPrize(), Free);
            return;
        }
    std::vector<cItem*> items(sItems.begin(), sItems.end());
    shuffleRandom(items.begin(), items.end());
    // After the shuffle the first five are a random sample: 64 items leave 5, while 3 items are
    // all taken.
    if (items.size() > 5)
        items.resize(5);
    for (cItem* item : items)
        if (sItems.count(item))
            item->destroy();
    TRACE_END("void cBoard::findPossibleMove()")
}

// Runs on quiet boards only. A single item that cannot show a tutorial yet stops everything below,
// including the crystal check and the hint timer.
void cBoard::checkTips()
{
    TRACE_BEGIN
    for (cItem* item : sItems)
        if (!item->canShowTutorial())
            return;
    keepCrystalsInReach();
    if (cTutorials* tips = cTutorials::getInstance())
    {
        const iLevelPlay* level = iLevelPlay::getInstance();
        Vector2 position(-1.0f, -1.0f);
        Bool force = false;
        cRect rect;
        // The tips form a chain: the progress bar waits for the round start to be completed, and
        // the time bar waits for the progress bar. Items offer their own tips when no link of the
        // chain applies.
        if (tips->canShowTip(Tip_ROUND_START))
        {
            cBasicItem::sPossibleMove move;
            if (getPossibleMove(move))
                tips->tryShowTip(Tip_ROUND_START, dynamic_cast<cItem*>(move.first), position, force);
        }
        else if (tips->isTipCompleted(Tip_ROUND_START) && tips->canShowTip(Tip_PROGRESS_BAR) && level &&
                 level->getCrystalsLeft() > 0)
        {
            Vector2 target = level->getPositionOfProgress();
            tips->tryShowTip(target, rect, Tip_PROGRESS_BAR, nullptr, false, 0, nullptr);
        }
        else if (tips->isTipCompleted(Tip_PROGRESS_BAR) && tips->canShowTip(Tip_TIME_BAR) && level)
        {
            Vector2 target = level->getTimeBarPosition();
            tips->tryShowTip(target, rect, Tip_TIME_BAR, nullptr, false, 0, nullptr);
        }
        else
        {
            const std::vector<cItem*> items(sItems.begin(), sItems.end());
            // Showing a tutorial may change the items, so the walk uses a copy and checks that
            // each one is still on the board, valid and idle.
            for (cItem* item : items)
                if (sItems.count(item) && item->isValid() && item->isIdle())
                    item->checkTutorialShow();
        }
    }
    const cTimer* timer = cTimer::getInstance();
    // Time adds up only in runs that get this far, so the hint period measures quiet time. With a
    // period of 5 and frames of 0.02, the hint comes after about 250 such runs.
    sHintTimer += timer ? timer->getFrameTime() : 0.0f;
    if (sHintTimer >= m_moveHintPeriod)
    {
        findPossibleMove();
        sHintTimer = 0.0f;
    }
    TRACE_END("void cBoard::checkTips()")
}

// Moves a crystal's prize to another stone when no move has been able to take any crystal for
// several steps. It is called on every quiet run, but the step comparison lets it count once per
// step at most.
void cBoard::keepCrystalsInReach()
{
    TRACE_BEGIN
    if (m_stepsTaken == m_crystalLook)
        return;
    m_crystalLook = m_stepsTaken;
    const auto settled = [](const cItem* _item) { return _item->getCell() && _item->isValid() && _item->isIdle(); };
    cItem* crystal = nullptr;
    cBasicItem::sPossibleMove move;
    for (cItem* item : sItems)
    {
        // Crystals still in motion are left out; if no settled one is found, the count starts
        // again.
        if (item->getPrize() != Crystal || !settled(item))
            continue;
        // One reachable crystal is enough to reset the count, even if others are stuck.
        if (findMoveTaking(*item, move))
        {
            m_crystalOutOfReach = 0;
            return;
        }
        crystal = crystal ? crystal : item;
    }
    if (!crystal)
    {
        m_crystalOutOfReach = 0;
        return;
    }
    // If the patience were 3, the first two looks would return here and the third would go on to
    // move the crystal.
    if (++m_crystalOutOfReach < CRYSTAL_PATIENCE)
        return;
    // Held by its blocker, or boxed in by blockers and stones that no move lines up with it: the crystal
    // goes to the nearest free stone that a move takes. Without one the board has no move at all, and the
    // hint's rescue comes first.
    const cBasicCell* from = crystal->cBasicItem::getCell();
    cItem* best = nullptr;
    UInt bestDistance = 0;
    for (cItem* item : sItems)
    {
        // Only a plain stone qualifies: no prize, no blocker, level 0, at rest, and with a move
        // that takes it.
        if (item == crystal || item->getPrize() != NoPrize || item->getBlock() != Free ||
            item->getLevel() != 0 || !settled(item) || !findMoveTaking(*item, move))
            continue;
        const cBasicCell* cell = item->cBasicItem::getCell();
        // The columns and rows are unsigned, so the smaller is subtracted from the larger; 2 - 5
        // would wrap. From column 2, row 3 to column 5, row 1 the distance is 3 + 2 = 5.
        const auto apart = [](UInt _a, UInt _b) { return _a > _b ? _a - _b : _b - _a; };
        const UInt distance = apart(cell->getCol(), from->getCol()) + apart(cell->getRow(), from->getRow());
        if (!best || distance < bestDistance)
        {
            best = item;
            bestDistance = distance;
        }
    }
    // The count is not reset here, so the next step searches again without a fresh wait.
    if (!best)
        return;
    m_crystalOutOfReach = 0;
    // Both replacements come after the loops, since they may change sItems. The old holder keeps
    // its colour, level and blocker and loses only the prize.
    crystal->replaceBy(crystal->getColor(), crystal->getLevel(), NoPrize, crystal->getBlock());
    best->replaceBy(best->getColor(), best->getLevel(), Crystal, Free);
    TRACE_END("void cBoard::keepCrystalsInReach()")
}

void cBoard::clearHint()
{
    // The hinted item may be gone by now, so the pointer is looked up in sItems before it is
    // followed.
    if (m_hinted && sItems.count(m_hinted))
        m_hinted->highlight(false);
    m_hinted = nullptr;
}

void cBoard::hintColor(cBoard* _board, const eItemColor& _color)
{
    TRACE_BEGIN
    if (!_board)
        return;
    _board->m_hintColor = _color;
    // Every item gets a call, so highlights left from another colour are switched off in the same
    // pass.
    for (cItem* item : sItems)
        item->highlight(item->getColor() == _color);
    TRACE_END("void cBoard::hintColor(cBoard* _board, const eItemColor& _color)")
}

Bool cBoard::locksFilter(const cItem& _item)
{
    return _item.getBlock() == Locked && !_item.isReserved();
}

cLockedItem* cBoard::getNeerLockedItem(const Vector2& _point) const
{
    cItem* best = nullptr;
    Float bestDistance = -1.0f;
    for (cItem* item : sItems)
    {
        if (!locksFilter(*item))
            continue;
        const Vector2 d = item->getPosition() - _point;
        // The squared distance orders items just as the real one does, so no root is needed: an
        // offset of (3,4) counts as 25. The starting -1 means nothing has been found yet, and a
        // tie keeps the earlier item.
        const Float distance = d.x * d.x + d.y * d.y;
        if (bestDistance < 0.0f || distance < bestDistance)
        {
            best = item;
            bestDistance = distance;
        }
    }
    // Null when no unreserved lock exists, so callers must check the result.
    return dynamic_cast<cLockedItem*>(best);
}

// Records that a colour has reached its top item and tells the player once all colours have. The
// marks last until starting() clears them. Without a player nothing is recorded, and a colour
// outside the range marks nothing.
void cBoard::putMaximumUpdate(const UInt& _color)
{
    TRACE_BEGIN
    cPlayer* player = cPlayer::getInstance();
    if (!player)
        return;
    if (_color < COLOURS)
        m_topItems[_color] = true;
    for (Bool top : m_topItems)
        if (!top)
            return;
    player->setMakeAllTopItemsPerGame(true);
    TRACE_END("void cBoard::putMaximumUpdate(const UInt& _color)")
}
