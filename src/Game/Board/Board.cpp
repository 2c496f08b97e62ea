/*
 * Builds the board from its layout file, places its cells on the screen and slides it in and out
 * of view. Loading runs in a fixed order: attributes give the grid's size, the cell prototype
 * feeds cellConstructor, and updateCells then positions the table made from both. Slides and fades
 * share moveBoard, which starts a task whose finish callback either hands play back through arrive
 * or hides the board. The phase and the shown flag decide whether a requested move happens at all.
 */
#include "src/Game/Board/Board.h"

#include "src/Common/Balance.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Common/FitView.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Cursor.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Common/SlideTask.h"
#include "src/Effects/AlphaRecursive.h"
#include "engine/graphics/Graphics.h"
#include "engine/loop/Logic.h"
#include "engine/sound/SoundMixer.h"
#include "src/Game/Board/LevelPlay.h"

#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"

#include <algorithm>

using namespace Engine;

cBoard::tItems cBoard::sItems;

iXML* cBoard::document(const String& _name)
{
    cResourceManager* resources = cResourceManager::getInstance();
    // A missing resource manager ends in the same exception as a missing document, so callers need
    // no null check.
    iXML* xml = resources ? resources->getXML(_name) : nullptr;
    if (!xml)
        throw String(_name + " not found!");
    return xml;
}

cBoard::cBoard(cView* _parent) : cBorder(_parent)
{
    TRACE_BEGIN
    new cMatcher();
    try
    {
        // loadXML reads the Cursor node into this object, so it has to exist before the layout is
        // loaded.
        m_cursor = new cCursor(this);
        loadXML(document(FILE_NAME));
    }
    catch (...)
    {
        // No destructor runs for a board that failed to build: the match manager goes here.
        delete cMatcher::getInstance();
        // The registry is static and outlives the failed board, so pointers registered during
        // loading must not stay in it.
        sItems.clear();
        throw;
    }
    TRACE_END("cBoard::cBoard(cView* _parent)")
}

cBoard::~cBoard() noexcept(false)
{
    TRACE_BEGIN
    // The items and cells go while the board is whole: a released item deselects itself and leaves the
    // board's registry, which the cell table's own destructor, run after this one, could no longer serve.
    clearAll();
    delete cMatcher::getInstance();
    m_selected = nullptr;
    sItems.clear();
    TRACE_END_UNLESS_UNWINDING("cBoard::~cBoard()")
}

void cBoard::process()
{
    TRACE_BEGIN
    cBorder::process();
    cPersonage::process();
    TRACE_END("void cBoard::process()")
}

// Animations advance here and not in process, which lets a slide go on while moveBoard keeps the
// board disabled.
void cBoard::absoluteProcess()
{
    TRACE_BEGIN
    cAnimatedObject::process();
    TRACE_END("void cBoard::absoluteProcess()")
}

// ---------------------------------------------------------------------------------------------------
// set-up

void cBoard::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBorder::loadXML(_xml);
    loadAttributes(_xml);
    iXML* cursorNode = nullptr;
    if (m_cursor && _xml->get("Cursor", cursorNode))
        m_cursor->loadXML(cursorNode);
    if (m_cursor)
        m_cursor->hide();
    // cellConstructor clones this prototype while generateTable runs; without it the grid would
    // hold base cells and the casts to cCell in this class would be invalid.
    loadCellPrototype(_xml);
    generateTable(m_cols, m_rows);
    // One flag per column, all false: until a record is loaded, fillRandom may discard and refill
    // every pool.
    m_restoredPools.assign(m_cols, false);
    updateCells();
    loadItemPrototypes();
    loadBlockerPrototypes();
    // The registry starts empty once the prototypes are built, so none of them can count as a live
    // item.
    sItems.clear();
    TRACE_END("void cBoard::loadXML(iXML* _xml)")
}

void cBoard::loadAttributes(iXML* _xml)
{
    TRACE_BEGIN
    readAttribute(_xml, L"ShowingTime", m_showingTime);
    readAttribute(_xml, L"diagonal", sDiagonal);
    readAttribute(_xml, L"AutoMatchEnable", m_autoMatch);
    readAttribute(_xml, L"AutoMatchPeriod", m_autoMatchPeriod);
    readAttribute(_xml, L"MoveHintPeriod", m_moveHintPeriod);
    readAttribute(_xml, L"ExitPanelOffset", m_exitPanelOffset);
    readAttribute(_xml, L"CrystalPullMatches", m_crystalPullMatches);
    // The chance follows the factor only when the file gives one; otherwise it keeps its starting
    // value of 1, not the factor's default of 0.1.
    if (readAttribute(_xml, L"CrystalPullRandFactor", m_crystalPullRandFactor))
        m_crystalChance = m_crystalPullRandFactor;
    readAttribute(_xml, L"CrystalCreateRandFactor", m_crystalCreateRandFactor);
    readAttribute(_xml, L"delta", m_delta);
    readAttribute(_xml, L"CalFallDelay", m_calFallDelay);
    // The grid's size has no default: a file without it would build a grid of whatever was there.
    for (auto [name, target] : {std::pair{L"cols", &m_cols}, std::pair{L"rows", &m_rows}})
    {
        // Read as a signed number so that -3 fails the lower bound instead of wrapping into a huge
        // count; 1 and 64 pass, 0 and 65 throw.
        Int value = -1;
        if (!readAttribute(_xml, name, value))
            throw String(FILE_NAME) + ": the board has no \"" + toNarrow(name) + "\" attribute";
        if (value < 1 || UInt(value) > MAX_SIDE)
            throw String(FILE_NAME) + ": \"" + toNarrow(name) + "\" must be 1 to " + toString(MAX_SIDE);
        *target = UInt(value);
    }
    TRACE_END("void cBoard::loadAttributes(iXML* _xml)")
}

void cBoard::loadCellPrototype(iXML* _xml)
{
    TRACE_BEGIN
    const iLevelPlay* level = iLevelPlay::getInstance();
    const UInt back = level ? level->getBackIndex() : 0;
    iXML* node = nullptr;
    // The prototype numbered for the level's background wins, and the plain one is the fallback:
    // index 2 tries CellProto2, then CellProto.
    if (!_xml->get("CellProto" + toString(back), node) && !_xml->get("CellProto", node))
        throw String("CellProto" + toString(back) + "or CellProto not found!");
    m_cellPrototype = new cCell(this, this);
    m_cellPrototype->loadXML(node);
    m_cellPrototype->hide();
    m_cellPrototype->addRenderType(4);
    TRACE_END("void cBoard::loadCellPrototype(iXML* _xml)")
}

cBasicCell* cBoard::cellConstructor()
{
    TRACE_BEGIN
    if (!m_cellPrototype)
        return cCellTable::cellConstructor();
    cCell* cell = new cCell(*m_cellPrototype);
    cell->setTable(this);
    return cell;
    TRACE_END("cBasicCell* cBoard::cellConstructor()")
}

Bool cBoard::isItemKindUsed(const UInt& _color, const UInt& _level) const
{
    return _color < COLOURS && _level < LEVELS && m_items[_color][_level];
}

cItem* cBoard::getItemPrototype(UInt _color, UInt _level) const
{
    return _color < COLOURS && _level < LEVELS ? m_items[_color][_level] : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// presentation

const Vector2& cBoard::getDirectionOffset(const UInt& _direction) const
{
    // The result is a reference, so the zero step given for a direction of 4 or more needs storage
    // that outlives the call.
    static const Vector2 none;
    return _direction < 4 ? m_steps[_direction] : none;
}

void cBoard::updateCells()
{
    TRACE_BEGIN
    const Float dx = m_delta.x, dy = m_delta.y;
    // The entries follow the order of eCellDirection: next row, previous column, previous row,
    // next column. Neighbours lie half a delta apart.
    m_steps = {Vector2(0.0f, dy / 2.0f), Vector2(-dx / 2.0f, 0.0f), Vector2(0.0f, -dy / 2.0f), Vector2(dx / 2.0f, 0.0f)};
    const UInt cols = getCols(), rows = getRows();
    // Centres the grid on the board's position. With 8 columns and a delta of 100 the cells are 50
    // apart and span 350, so column 0 lies 7 * 100 * 0.25 = 175 to the left and column 7 lies 175
    // to the right. The test for zero keeps the unsigned subtraction from wrapping on an empty
    // grid.
    const Vector2 origin = getPosition() - Vector2(Float(cols ? cols - 1 : 0) * dx * 0.25f,
                                                   Float(rows ? rows - 1 : 0) * dy * 0.25f);
    for (cBasicCell* basic : getCells())
    {
        cCell* cell = static_cast<cCell*>(basic);
        static_cast<cControl*>(cell)->setPosition(origin + Vector2(Float(cell->getCol()) * dx * 0.5f, Float(cell->getRow()) * dy * 0.5f));
        cell->show();
    }
    const CELLS& spawns = getSpawnCells();
    for (UInt i = 0; i < spawns.size(); ++i)
    {
        cCell* cell = static_cast<cCell*>(spawns[i]);
        // Spawn cell i stands above column i, one step over row 0, and stays hidden because it
        // only feeds the grid.
        static_cast<cControl*>(cell)->setPosition(Vector2(origin.x + Float(i) * dx * 0.5f, origin.y - dy * 0.5f));
        cell->hide();
    }
    TRACE_END("void cBoard::updateCells()")
}

const Vector2 cBoard::getCellSize() const
{
    return m_cellPrototype ? m_cellPrototype->getSize() : Vector2();
}

void cBoard::darkAllCells()
{
    for (cBasicCell* cell : getCells())
        static_cast<cCell*>(cell)->highlight(true);
}

void cBoard::lightCell(cCell* _cell)
{
    if (_cell)
        _cell->highlight(false);
}

void cBoard::lightAllCells()
{
    for (cBasicCell* cell : getCells())
        static_cast<cCell*>(cell)->highlight(false);
}

cRect cBoard::getTipArea() const
{
    cRect area;
    Bool any = false;
    for (const cBasicCell* cell : getCells())
    {
        const auto* control = dynamic_cast<const cControl*>(cell);
        if (!control)
            continue;
        const cRect rect = getControlRect(control);
        // The first rectangle seeds the union; otherwise the edges of the default rectangle would
        // be mixed into the result.
        if (!any)
            area = rect;
        area.left = std::min(area.left, rect.left);
        area.top = std::min(area.top, rect.top);
        area.right = std::max(area.right, rect.right);
        area.bottom = std::max(area.bottom, rect.bottom);
        any = true;
    }
    return area;
}

Bool cBoard::isDarkCells() const
{
    for (const cBasicCell* cell : getCells())
        if (static_cast<const cCell*>(cell)->isDark())
            return true;
    return false;
}

void cBoard::slideBoard(const Bool& _showing)
{
    TRACE_BEGIN
    moveBoard(_showing, Finish, true);
    TRACE_END("void cBoard::slideBoard(const Bool& _showing)")
}

void cBoard::fadeBoard(const Bool& _showing)
{
    TRACE_BEGIN
    moveBoard(_showing, Playing, false);
    TRACE_END("void cBoard::fadeBoard(const Bool& _showing)")
}

void cBoard::moveBoard(Bool _showing, Int _ignoredPhase, Bool _duringPlay)
{
    TRACE_BEGIN
    if (m_phase == Starting || m_phase == _ignoredPhase)
        return;
    // A board still coming in for its first start keeps coming under a pause: sliding it away would cut its
    // fade short, and the start that fade's end gives with it.
    if (_duringPlay && m_phase == Built)
        return;
    // An x of -1 marks a home not yet recorded. It is taken once, before the first slide, because
    // later calls may find the board off screen or halfway.
    if (m_home.x == -1.0f)
        m_home = getPosition();
    if (_showing == m_shown)
        return;
    // Set when the move starts, not when it ends: a repeated request during the slide is ignored,
    // while the opposite one stops the running animation and turns the board round.
    m_shown = _showing;
    disable();
    stopAllAnimations();
    const Float height = cGraphics::getInstance() ? Float(cGraphics::getInstance()->getHeight()) : 0.0f;
    cSlideTask* task = new cSlideTask(this);
    // Hidden means one screen height above home: with a height of 768 and a home y of 400 the
    // board waits at -368.
    task->setHiddenPosition(Vector2(m_home.x, m_home.y - height))
        ->setShownPosition(m_home)
        ->setSlideTime(m_showingTime)
        ->setShowing(_showing);
    // The callbacks are static, so the board travels along as their data pointer. Only the fade in
    // leads to starting(); a slide during play resumes the round already under way.
    if (_duringPlay)
        task->setFinishCallback(_showing ? &cBoard::onSlidedDown : &cBoard::onSlidedUp, this);
    else
        task->setFinishCallback(_showing ? &cBoard::onFadedOn : &cBoard::onFadedOff, this);
    startAnimation(task);
    if (_duringPlay)
        setAlphaRecursive(this, 1.0f);
    // The previous move out ended by hiding the board, so it has to be visible again before it can
    // be seen coming in.
    show();
    absoluteEnable();
    // The slide out finishes even when the game is paused or minimised meanwhile.
    if (_duringPlay && !_showing)
        if (cLogic* logic = cLogic::getInstance())
            logic->setKeepRunning(true);
    TRACE_END("void cBoard::moveBoard(Bool _showing, Int _ignoredPhase, Bool _duringPlay)")
}

void cBoard::arrive(Bool _start)
{
    // Undoes the state moveBoard set for the journey: absolute processing stops and normal
    // processing with input returns, before the round starts or the level is told.
    absoluteDisable();
    enable();
    if (_start)
        starting();
    if (iLevelPlay* level = iLevelPlay::getInstance())
        level->onPlaying();
}

void cBoard::onSlidedDown(void* _data)
{
    TRACE_BEGIN
    static_cast<cBoard*>(_data)->arrive(false);
    TRACE_END("void cBoard::onSlidedDown(void* _data)")
}

void cBoard::onSlidedUp(void* _data)
{
    TRACE_BEGIN
    cBoard* board = static_cast<cBoard*>(_data);
    board->absoluteDisable();
    // The slide out may have run under a pause. Once the logic no longer has to keep running, a
    // pause still in force takes hold of the sounds as well.
    if (cLogic* logic = cLogic::getInstance(); logic && logic->isKeepRunning())
    {
        logic->setKeepRunning(false);
        if (logic->isPaused())
            if (cSoundMixer* mixer = cSoundMixer::getInstance())
                mixer->setSoundsPaused(true);
    }
    board->disable();
    board->hide();
    TRACE_END("void cBoard::onSlidedUp(void* _data)")
}

void cBoard::onFadedOn(void* _data)
{
    TRACE_BEGIN
    static_cast<cBoard*>(_data)->arrive(true);
    TRACE_END("void cBoard::onFadedOn(void* _data)")
}

void cBoard::onFadedOff(void* _data)
{
    TRACE_BEGIN
    cBoard* board = static_cast<cBoard*>(_data);
    // A fade never asks the logic to keep running, so unlike onSlidedUp there is nothing to give
    // back here.
    board->absoluteDisable();
    board->disable();
    board->hide();
    TRACE_END("void cBoard::onFadedOff(void* _data)")
}
