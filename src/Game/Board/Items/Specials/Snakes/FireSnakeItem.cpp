/*
 * Moves the dragon's head along a chain of items, cell by cell, and hands the finished chain to a
 * match. Control goes round a loop of tasks: waitNext holds until m_selection has an entry or the
 * press ends, step passes the entry to the base class, and that calls walkForward or walkBack,
 * which turn the head, start the bite and change the body. When the bite's move is over,
 * taskEatEnd waits again. If step finds m_selection empty, the press is over: a trail of two or
 * more becomes a match, a shorter one sends the head back to rest.
 */
#include "src/Game/Board/Items/Specials/Snakes/FireSnakeItem.h"

#include "src/Common/EffectsManager.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/DragonMatch.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/Parse.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"

using namespace Engine;

namespace
{
constexpr Float REST_DEPTH = 45.0f;
constexpr Float HELD_DEPTH = 100.0f;
constexpr UInt TO_THE_RIGHT = 3; // the head's direction at rest

// The head leaves its cell while it eats, so its own position does not tell where it belongs; the
// cell's does. An item without a cell falls back on its own position.
Vector2 cellPosition(const cItem& _item)
{
    const cCell* cell = _item.getCell();
    return cell ? cell->cControl::getPosition() : _item.getPosition();
}

/// A body piece: shown, enabled and started, for as long as it lives.
void startPiece(cPyroEffect& _effect, const Vector2& _position)
{
    _effect.setPosition(_position);
    _effect.show();
    _effect.enable();
    _effect.start(0.0f, false, nullptr, nullptr);
}

/// A piece of the effects manager as a child of _parent at _position; null when it cannot be made.
cPyroEffect* makePiece(const String& _id, cView* _parent, const Vector2& _position)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* piece = effects ? effects->createEffect<cPyroEffect>(_id) : nullptr;
    if (!piece)
        return nullptr;
    piece->setParent(_parent);
    startPiece(*piece, _position);
    return piece;
}
} // namespace

// Works out the pose and leaves it to rotatingPrepare to apply it. From an unmirrored 3, a turn to
// 0 gives -90; a turn to 2 starts as 90, but 2 is mirrored, so the sign flips to -90; a turn to 1
// gives no angle, just the mirror.
Snakes::sTurn Snakes::turnHead(UInt _from, UInt _to, Bool _mirrored)
{
    if (_from == _to)
        return {_from, _mirrored, 0.0f};
    const Bool mirrored = _to == 1 || _to == 2;
    // A head with no direction yet (4) is taken as facing _to already, so neither quarter-turn
    // test holds and the angle stays 0.
    const UInt from = _from == 4 ? _to : _from;
    Float delta = _to == (from + 1) % 4 ? -90.0f : _to == (from + 3) % 4 ? 90.0f : 0.0f;
    if (mirrored != _mirrored)
        delta = -delta;
    return {_to, mirrored, delta};
}

cFireSnakeItem::cFireSnakeItem(cView* _parent)
    : cSnakeItem(_parent), m_eatenEffect(new cEatenItemEffect(_parent)), m_leftSmoke(new cSmoke(this)),
      m_rightSmoke(new cSmoke(this))
{
    TRACE_BEGIN
    if (cEffectsManager* effects = cEffectsManager::getInstance())
        for (const char* id : {"DragonTailBack", "DragonStart", "DragonTail", "DragonTailBridge"})
            effects->prepareEffect<cPyroEffect>(id);
    TRACE_END("cFireSnakeItem::cFireSnakeItem(cView* _parent)")
}

// The clone gets an eaten effect of its own, because the destructor discards the one it holds and
// a shared one would be discarded twice.
cFireSnakeItem::cFireSnakeItem(const cFireSnakeItem& _source)
    : cSnakeItem(_source), m_eating(_source.m_eating), m_mouthClosing(_source.m_mouthClosing),
      m_eatDirection(_source.m_eatDirection), m_nextDirection(_source.m_nextDirection),
      m_mirrored(_source.m_mirrored), m_eatingState(_source.m_eatingState), m_eatTime(_source.m_eatTime),
      m_rotateOnTime(_source.m_rotateOnTime), m_rotateOffTime(_source.m_rotateOffTime),
      m_rotateAroundTime(_source.m_rotateAroundTime), m_rotateOnState(_source.m_rotateOnState),
      m_rotateOffState(_source.m_rotateOffState),
      m_eatenEffect(_source.m_eatenEffect ? new cEatenItemEffect(*_source.m_eatenEffect) : nullptr)
{
    // The smoke pointers are still null here and stay so without an upgrade, which is why the
    // loops over the smokes test for null. A copied smoke is put under this snake, so that it
    // belongs to the clone and not to the source.
    TRACE_BEGIN
    if (getUpgrade() >= 1)
        for (auto [smoke, from] : {std::pair{&m_leftSmoke, _source.m_leftSmoke}, std::pair{&m_rightSmoke, _source.m_rightSmoke}})
            if (from)
            {
                *smoke = new cSmoke(*from);
                (*smoke)->setParent(this);
                (*smoke)->start(0.0f, false, nullptr, nullptr);
            }
    placeSmokes();
    TRACE_END("cFireSnakeItem::cFireSnakeItem(const cFireSnakeItem& _source)")
}

// Both effects hang under other views, which may have gone first, so validity is checked before
// discarding. The smokes and body pieces are child views and need nothing here.
cFireSnakeItem::~cFireSnakeItem() noexcept(false)
{
    if (m_startEffect && cView::isValid(m_startEffect))
        DISCARD(m_startEffect);
    if (m_eatenEffect && cView::isValid(m_eatenEffect))
        DISCARD(m_eatenEffect);
}

void cFireSnakeItem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    iXML* node = nullptr;
    if (m_leftSmoke && _xml->get("LeftSmoke", node))
        m_leftSmoke->loadXML(node);
    if (m_rightSmoke && _xml->get("RightSmoke", node))
        m_rightSmoke->loadXML(node);
    for (cSmoke* smoke : {m_leftSmoke, m_rightSmoke})
        if (smoke)
            smoke->start(0.0f, false, nullptr, nullptr);
    cSnakeItem::loadXML(_xml);
    // Facing right is the starting value that InitEatDirection may replace. Later turns are worked
    // out from this direction, so it has to agree with the way the loaded head is drawn.
    m_eatDirection = TO_THE_RIGHT;
    fromWString((*_xml)[L"InitEatDirection"], m_eatDirection);
    fromWString((*_xml)[L"EatTime"], m_eatTime);
    if (_xml->get("Eating", node))
        m_eatingState.loadXML(node);
    readAttribute(_xml, L"RotateOnTime", m_rotateOnTime);
    readAttribute(_xml, L"RotateOffTime", m_rotateOffTime);
    readAttribute(_xml, L"RotateAroundTime", m_rotateAroundTime);
    if (_xml->get("RotateOn", node))
        m_rotateOnState.loadXML(node);
    if (_xml->get("RotateOff", node))
        m_rotateOffState.loadXML(node);
    if (m_eatenEffect && _xml->get("EatenEffect", node))
        m_eatenEffect->loadXML(node);
    placeSmokes();
    TRACE_END("void cFireSnakeItem::loadXML(iXML* _xml)")
}

// movingProc comes through here on each frame of a bite. The trail is not empty then, so isActive
// picks the plain move; once the snake is at rest the rolling version applies again.
void cFireSnakeItem::setPosition(const Vector2& _position)
{
    if (isActive())
        cItem::setPosition(_position);
    else
        cRollingItem::setPosition(_position);
    placeSmokes();
}

// Serves a jump made when the snake is no longer active, as in matchSelected after the trail is
// cleared, where setPosition would take the rolling branch.
void cFireSnakeItem::setPositionPlain(const Vector2& _position)
{
    cItem::setPosition(_position);
    placeSmokes();
}

void cFireSnakeItem::setDeep(Float _deep)
{
    cItem::setDeep(_deep);
    placeSmokes();
}

void cFireSnakeItem::process()
{
    // The base class goes first, so a frame it changes reaches the smokes in the same call.
    cSnakeItem::process();
    // The frame changes in several places that are not virtual; following it here misses none.
    for (cSmoke* smoke : {m_leftSmoke, m_rightSmoke})
        if (smoke && smoke->getEffectFrame() != getAnimFrame())
            smoke->setEffectFrame(getAnimFrame());
}

void cFireSnakeItem::placeSmokes()
{
    for (cSmoke* smoke : {m_leftSmoke, m_rightSmoke})
        if (smoke)
        {
            smoke->setPosition(getPosition());
            smoke->setDeep(getDeep());
            smoke->setEffectFrame(getAnimFrame());
        }
}

void cFireSnakeItem::setSmokeGroup(UInt _group)
{
    for (cSmoke* smoke : {m_leftSmoke, m_rightSmoke})
        if (smoke)
            smoke->setGroup(_group);
}

void cFireSnakeItem::makeFace()
{
    cItem::makeFace();
    setSmokeGroup(2);
}

void cFireSnakeItem::makeHorizontal()
{
    cRollingItem::makeHorizontal();
    setSmokeGroup(1);
}

void cFireSnakeItem::makeVertical()
{
    cRollingItem::makeVertical();
    setSmokeGroup(0);
}

Bool cFireSnakeItem::canCreepOn(const cItem& _item) const
{
    return isCreepable(_item, 2, 4);
}

void cFireSnakeItem::waitNext()
{
    startTask(nullptr, &taskWaitNextProc, &taskWaitNextEnd);
}

// Two events end the wait: an entry in the plan or the end of the press. A held snake with nothing
// planned keeps waiting, and step tells the two events apart by whether m_selection is empty.
Bool cFireSnakeItem::taskWaitNextProc(void* _data)
{
    const auto* snake = static_cast<cFireSnakeItem*>(_data);
    return !snake->m_selection.empty() || !snake->m_pressed;
}

void cFireSnakeItem::taskWaitNextEnd(void* _data)
{
    static_cast<cFireSnakeItem*>(_data)->step();
}

void cFireSnakeItem::step()
{
    TRACE_BEGIN
    if (m_selection.empty())
    {
        // This goes off before either ending, because rotatingProc would start another bite if it
        // were still set.
        m_eating = false;
        if (m_trail.size() >= 2)
        {
            if (m_startEffect)
                DISCARD(m_startEffect);
            m_startEffect = nullptr;
            showEaten();
            matchSelected();
        }
        else
            turnToRest();
        removeTail();
        return;
    }
    stepSelection();
    TRACE_END("void cFireSnakeItem::step()")
}

// stepSelection has already taken _left off the trail and made the item before it current, so
// eatBack moves the head towards m_currentItem.
void cFireSnakeItem::walkBack(cItem* _left)
{
    _left->setDeep(REST_DEPTH);
    m_eating = true;
    eatBack();
}

void cFireSnakeItem::walkForward()
{
    m_currentItem->setDeep(HELD_DEPTH);
    m_eating = true;
    eatForward();
}

// Relies on m_eating being false. rotatingPrepare then goes on to the rest branch of rotatingProc,
// even when the head already faces right and nothing has to turn.
void cFireSnakeItem::turnToRest()
{
    m_nextDirection = TO_THE_RIGHT;
    rotatingPrepare();
}

void cFireSnakeItem::eatForward()
{
    TRACE_BEGIN
    m_backward = false;
    // A zero offset has no direction, so in that case the head keeps the one it had.
    const Vector2 v = m_currentItem->getPosition() - getPosition();
    if (v.x != 0.0f || v.y != 0.0f)
        m_nextDirection = UInt(cCell::getDirection(v));
    rotatingPrepare();
    createTail();
    TRACE_END("void cFireSnakeItem::eatForward()")
}

void cFireSnakeItem::eatBack()
{
    TRACE_BEGIN
    m_backward = true;
    // The head backs up: it travels towards the current item while still facing the one it gives
    // up. Travel in direction 1 gives (1 + 2) % 4 = 3.
    const Vector2 v = m_currentItem->getPosition() - getPosition();
    if (v.x != 0.0f || v.y != 0.0f)
        m_nextDirection = (UInt(cCell::getDirection(v)) + 2) % 4;
    else if (m_currentItem == this)
    {
        // Back over its own cell: the head faces the way it came from.
        const Vector2 off = getPosition() - cellPosition(*this);
        // When the current item is the snake itself, v is zero, since both positions are the
        // head's own, and the offset from its cell is used instead. A head one cell away in
        // direction 3 keeps facing 3 while it backs in.
        if (off.x != 0.0f || off.y != 0.0f)
            m_nextDirection = UInt(cCell::getDirection(off));
    }
    rotatingPrepare();
    removeTail();
    TRACE_END("void cFireSnakeItem::eatBack()")
}

void cFireSnakeItem::rotatingPrepare()
{
    TRACE_BEGIN
    if (m_eatDirection != m_nextDirection)
    {
        // The delta is a change and not a final angle, so it is added to the angle the head has.
        // The direction and the mirror are stored with it, as the next turn is worked out from
        // them.
        const Snakes::sTurn turn = Snakes::turnHead(m_eatDirection, m_nextDirection, m_mirrored);
        m_eatDirection = turn.direction;
        m_mirrored = turn.mirrored;
        if (getInverceX() != m_mirrored)
            setInverceX(m_mirrored);
        setAngle(getAngle() + turn.delta);
    }
    rotatingProc();
    TRACE_END("void cFireSnakeItem::rotatingPrepare()")
}

// The turn takes no time, so what follows it begins in the same call: a bite while m_eating is
// set, otherwise the return to rest.
void cFireSnakeItem::rotatingProc()
{
    TRACE_BEGIN
    if (m_eating)
    {
        eatStart();
        return;
    }
    // Clearing busy lets the snake be idle again. Emptying the trail ends isActive, provided
    // nothing is planned and the press is over.
    setMatching(false);
    setBusy(false);
    setDeep(REST_DEPTH);
    m_trail.clear();
    makeHorizontal();
    setAnimPosition(0.0f);
    setEyesOpened(true);
    TRACE_END("void cFireSnakeItem::rotatingProc()")
}

void cFireSnakeItem::makeEating()
{
    setState(m_eatingState);
    setSmokeGroup(3);
}

void cFireSnakeItem::eatStart()
{
    TRACE_BEGIN
    makeEating();
    // The mouth has half the bite to open and half to close: with m_eatTime at 1, the animation
    // runs 0.5 seconds forward and 0.5 back.
    anim_length = m_eatTime * 0.5f;
    anim_loop = false;
    // Aims at the cell and not at the item, because when the snake itself is the current item its
    // own position would be no move at all.
    startMoving(cellPosition(*m_currentItem), m_eatTime);
    m_mouthClosing = false;
    startTask(nullptr, &taskEatProc, &taskEatEnd);
    TRACE_END("void cFireSnakeItem::eatStart()")
}

Bool cFireSnakeItem::taskEatProc(void* _data)
{
    TRACE_BEGIN
    auto* snake = static_cast<cFireSnakeItem*>(_data);
    const cTimer* timer = cTimer::getInstance();
    const Float dt = timer ? timer->getFrameTime() : 0.0f;
    // On the way back stepSelection leaves the destination at the front of the plan, so a size of
    // 1 there means that nothing further waits. Once set, the flag holds for the rest of the bite
    // and the animation runs backwards.
    if (!snake->m_mouthClosing && snake->getAnimPosition() >= snake->anim_length)
        // The mouth stays open while another item waits to be eaten.
        snake->m_mouthClosing = snake->m_selection.empty() || (snake->m_backward && snake->m_selection.size() == 1);
    snake->addAnimPosition(snake->m_mouthClosing ? -dt : dt);
    snake->movingProc(dt);
    const Vector2 d = snake->getPosition() - snake->m_moveTarget;
    // This compares a squared distance, so the head has arrived within about 0.03 units.
    // movingProc puts it exactly on the target once the time is up.
    return d.x * d.x + d.y * d.y < 0.001f;
    TRACE_END("Bool cFireSnakeItem::taskEatProc(void* _data)")
}

void cFireSnakeItem::taskEatEnd(void* _data)
{
    static_cast<cFireSnakeItem*>(_data)->waitNext();
}

// The first bite leaves the snake's own cell, where no eaten item can carry a segment, so it gets
// the start effect, halfway between that cell and the item ahead. Later bites put a segment on the
// item just left.
void cFireSnakeItem::createTail()
{
    TRACE_BEGIN
    if (!m_previousItem || m_previousItem == this)
    {
        if (m_startEffect)
            DISCARD(m_startEffect);
        m_startEffect = nullptr;
        const Vector2 cell = cellPosition(*this);
        const Vector2 at = m_currentItem ? cell + (m_currentItem->getPosition() - cell) * 0.5f : cell;
        if (cEffectsManager* effects = cEffectsManager::getInstance())
            if ((m_startEffect = effects->createEffect<cPyroEffect>("DragonStart")))
                startPiece(*m_startEffect, at);
        return;
    }
    // The tail and the bridge hang on the back piece, so neither is made without it. The bridge
    // sits midway to the next item: between x 100 and x 160 it is at 130.
    cPyroEffect* back = makePiece("DragonTailBack", m_previousItem, m_previousItem->getPosition());
    cPyroEffect* tail = back ? makePiece("DragonTail", back, back->getPosition()) : nullptr;
    cPyroEffect* bridge = nullptr;
    if (back && m_currentItem)
        bridge = makePiece("DragonTailBridge", back,
                           back->getPosition() + (m_currentItem->getPosition() - back->getPosition()) * 0.5f);
    // Three entries a segment even when a piece is missing, so that removing one takes exactly its own.
    m_tailEffects.push_back(back);
    m_tailEffects.push_back(tail);
    m_tailEffects.push_back(bridge);
    TRACE_END("void cFireSnakeItem::createTail()")
}

void cFireSnakeItem::removeTail()
{
    // Fewer than three entries means that no whole segment is left, so the step being undone is
    // the first one and the start effect goes instead.
    TRACE_BEGIN
    if (m_tailEffects.size() < 3)
    {
        if (m_startEffect)
            DISCARD(m_startEffect);
        m_startEffect = nullptr;
        return;
    }
    cPyroEffect* handed = nullptr;
    // Taken from the end of the list, the pieces come as bridge, tail, back, so the two children
    // are discarded before their parent.
    for (int i = 0; i < 3; ++i)
    {
        cPyroEffect* piece = m_tailEffects.back();
        m_tailEffects.pop_back();
        if (piece && piece != handed)
            DISCARD(piece);
        handed = piece;
    }
    TRACE_END("void cFireSnakeItem::removeTail()")
}

void cFireSnakeItem::showEaten()
{
    if (m_currentItem)
        m_currentItem->show();
}

// A chain needs the snake and at least one more item. On success chainInto empties the trail and
// leaves the snake busy and matched, so nothing here brings it to rest.
void cFireSnakeItem::matchSelected()
{
    TRACE_BEGIN
    if (m_trail.size() < 2)
    {
        m_selection.clear();
        m_trail.clear();
        m_pressed = false;
        return;
    }
    cMatcher* matcher = getRules().getMatcher();
    auto* match = matcher ? matcher->createMatch<cDragonMatch>("DragonMatch") : nullptr;
    if (!match)
    {
        // Without a match the dragon must still come to rest: a busy snake is never idle, and the
        // level's finish waits for idle items. The eaten items are given back with their body.
        for (cItem* item : m_trail)
        {
            item->setMatching(false);
            if (item != this)
                item->setDeep(REST_DEPTH);
        }
        // Each call takes three entries, so the loop ends with no whole segment listed.
        while (m_tailEffects.size() >= 3)
            removeTail();
        m_trail.clear();
        m_pressed = false;
        setPositionPlain(cellPosition(*this)); // the head left its cell while it ate
        turnToRest();
        return;
    }
    chainInto(match, "BonusRedDragonExplode");
    TRACE_END("void cFireSnakeItem::matchSelected()")
}

// The tip is offered unforced, and just while it is not completed; reshowTutorial forces it.
void cFireSnakeItem::checkTutorialShow()
{
    TRACE_BEGIN
    if (cTutorials* tutorials = cTutorials::getInstance(); tutorials && !tutorials->isTipCompleted(Tip_SHAKE_ELEMENT))
        offerTip(Tip_SHAKE_ELEMENT, false);
    TRACE_END("void cFireSnakeItem::checkTutorialShow()")
}

void cFireSnakeItem::reshowTutorial()
{
    cItem::reshowTutorial();
    offerTip(Tip_SHAKE_ELEMENT, true);
}

String cFireSnakeItem::_toString() const
{
    return cSnakeItem::_toString() + ", Eat: " + (m_eating ? "1" : "0");
}
