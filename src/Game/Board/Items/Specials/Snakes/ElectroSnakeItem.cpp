/*
 * Runs a snake that sends a spark from item to item and leaves a bolt, made of a tail and a bridge
 * effect, behind each forward step. The cycle is wait, step, spark, arrive: waitNext() holds a
 * task until something is selected or the press ends, step() decides what follows, and the spark's
 * arrival adds or removes a bolt before the next wait. When the selection runs out, a long enough
 * trail becomes a match and a shorter one sends the snake to rest. The trail, the selection and
 * the bolt list have to stay in step throughout.
 */
#include "src/Game/Board/Items/Specials/Snakes/ElectroSnakeItem.h"

#include "src/Common/GameSounds.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/ElectroSnakeMatch.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Scavenger.h"

using namespace Engine;

namespace
{
constexpr Float REST_DEPTH = 45.0f;

Vector2 cellPosition(const cItem& _item)
{
    // The cell's place is preferred, so the spark aims at a fixed point even if the item itself is
    // off its cell.
    const cCell* cell = _item.getCell();
    return cell ? cell->cControl::getPosition() : _item.getPosition();
}

/// Starts a particle effect as a shown, enabled child of _parent at _position, for as long as it lives.
void startChild(cPyroEffect& _effect, cView* _parent, const Vector2& _position)
{
    _effect.setParent(_parent);
    _effect.setPosition(_position);
    _effect.show();
    _effect.enable();
    _effect.start(0.0f, false, nullptr, nullptr);
}
} // namespace

Float Snakes::bridgeAngle(const Vector2& _half, Bool _diagonal)
{
    // The direction number counts quarter turns. Direction 1 gives 180 on a straight board and 135
    // on a diagonal one; direction 3 on a straight board gives 360, a full turn.
    return Float(UInt(cCell::getDirection(_half))) * 90.0f + (_diagonal ? 45.0f : 90.0f);
}

cElectroSnakeItem::cElectroSnakeItem(cView* _parent) : cSnakeItem(_parent)
{
    TRACE_BEGIN
    if (cEffectsManager* effects = cEffectsManager::getInstance())
    {
        // These ids are the ones waitNext() and createBolt() ask for later, so a renamed effect
        // has to change in both places.
        effects->prepareEffect<cSpark>("ElectroSnakeCursor");
        effects->prepareEffect<cPyroEffect>("ElectroSnakeTail");
        effects->prepareEffect<cPyroEffect>("ElectroSnakeTailBridge");
    }
    TRACE_END("cElectroSnakeItem::cElectroSnakeItem(cView* _parent)")
}

// The drag sound is created anew for the copy and not taken from the source; the other constructor
// makes none.
cElectroSnakeItem::cElectroSnakeItem(const cElectroSnakeItem& _source)
    : cSnakeItem(_source), m_cursorSpeed(_source.m_cursorSpeed)
{
    TRACE_BEGIN
    if (cGameSounds* sounds = cGameSounds::getInstance())
        m_dragSound = sounds->createSound("LightningDraging", true, false);
    TRACE_END("cElectroSnakeItem::cElectroSnakeItem(const cElectroSnakeItem& _source)")
}

void cElectroSnakeItem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cSnakeItem::loadXML(_xml);
    Float speed = m_cursorSpeed;
    fromWString((*_xml)[L"CursorSpeed"], speed);
    // A spark without speed never arrives, and the move would never end.
    if (speed > 0.0f)
        m_cursorSpeed = speed;
    TRACE_END("void cElectroSnakeItem::loadXML(iXML* _xml)")
}

Bool cElectroSnakeItem::canCreepOn(const cItem& _item) const
{
    return isCreepable(_item, 3, 5);
}

void cElectroSnakeItem::waitNext()
{
    TRACE_BEGIN
    setEyesOpened(true);
    makeFace();
    // The last frame is the waiting pose: with 8 frames it is 7. The test keeps an item without
    // frames at 0.
    setAnimFrame(frames_count > 0 ? frames_count - 1 : 0);
    // One spark serves the whole move: it is made at the first wait and kept for later ones. Its
    // parent has to be the snake, because the arrival callbacks find the snake through
    // getParent(). If it cannot be made, runSpark() goes on without it.
    if (!m_cursorEffect)
        if (cEffectsManager* effects = cEffectsManager::getInstance())
            if ((m_cursorEffect = effects->createEffect<cSpark>("ElectroSnakeCursor")))
            {
                m_cursorEffect->setParent(this);
                m_cursorEffect->show();
                m_cursorEffect->setPosition(getPosition());
                m_cursorEffect->start(0.0f, false, nullptr, nullptr);
            }
    // The wait ends on a new selection or on the release of the press, and step() tells the two
    // apart by looking at the selection. The lambda captures nothing, so the snake reaches it
    // through the data pointer.
    startTask(
        nullptr,
        [](void* _data) -> Bool {
            const auto* snake = static_cast<cElectroSnakeItem*>(_data);
            return !snake->m_selection.empty() || !snake->m_pressed;
        },
        &taskWaitEnd);
    TRACE_END("void cElectroSnakeItem::waitNext()")
}

void cElectroSnakeItem::taskWaitEnd(void* _data)
{
    static_cast<cElectroSnakeItem*>(_data)->step();
}

// An empty selection here means the press has ended. A trail of two or more becomes a match; with
// fewer there is nothing to match and the snake just rests.
void cElectroSnakeItem::step()
{
    TRACE_BEGIN
    if (m_selection.empty())
    {
        if (m_trail.size() >= 2)
            matchSelected();
        else
            returnToRest();
        return;
    }
    stepSelection();
    TRACE_END("void cElectroSnakeItem::step()")
}

void cElectroSnakeItem::walkBack(cItem*)
{
    runSpark(m_currentItem, true);
}

void cElectroSnakeItem::walkForward()
{
    runSpark(m_currentItem, false);
}

// Without a spark the arrival is taken at once, so the move still advances, merely without the
// flight. With one, the callback remembers the direction, as the spark itself does not carry it.
void cElectroSnakeItem::runSpark(cItem* _item, Bool _back)
{
    TRACE_BEGIN
    if (!m_cursorEffect)
    {
        arrive(_back);
        return;
    }
    m_cursorEffect->moveTo(cellPosition(*_item), m_cursorSpeed, 0.0f, _back ? &onBoltBackMoved : &onBoltMoved);
    TRACE_END("void cElectroSnakeItem::runSpark(cItem* _item, Bool _back)")
}

// The bolt is settled before the next wait, since createBolt() reads the current and previous
// items and a further step may change them.
void cElectroSnakeItem::arrive(Bool _back)
{
    if (_back)
        deleteBolt();
    else
        createBolt();
    waitNext();
}

void cElectroSnakeItem::onBoltMoved(cSpark* _spark)
{
    // A spark whose parent is no electro snake is ignored, and the move does not advance from
    // here.
    if (auto* snake = dynamic_cast<cElectroSnakeItem*>(_spark->getParent()))
        snake->arrive(false);
}

void cElectroSnakeItem::onBoltBackMoved(cSpark* _spark)
{
    if (auto* snake = dynamic_cast<cElectroSnakeItem*>(_spark->getParent()))
        snake->arrive(true);
}

// The tail sits on the previous item and the bridge halfway to the current one: from (100, 100) to
// (160, 100) the half is (30, 0) and the bridge stands at (130, 100). Without a previous item or
// an effects manager both pieces are null but still recorded.
void cElectroSnakeItem::createBolt()
{
    TRACE_BEGIN
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* tail = effects && m_previousItem ? effects->createEffect<cPyroEffect>("ElectroSnakeTail") : nullptr;
    cPyroEffect* bridge = nullptr;
    if (tail)
    {
        startChild(*tail, m_previousItem, m_previousItem->getPosition());
        bridge = effects->createEffect<cPyroEffect>("ElectroSnakeTailBridge");
    }
    if (bridge)
    {
        const Vector2 half = (m_currentItem->getPosition() - tail->getPosition()) * 0.5f;
        bridge->setAngle(Snakes::bridgeAngle(half, cBoard::sDiagonal));
        startChild(*bridge, tail, tail->getPosition() + half);
    }
    // Two entries a bolt even when a piece is missing, so that removing a bolt takes exactly its own.
    m_boltEffects.push_back(tail);
    m_boltEffects.push_back(bridge);
    TRACE_END("void cElectroSnakeItem::createBolt()")
}

// Takes the last bolt off in reverse order of its making, so the bridge goes before the tail that
// is its parent. Null entries are popped without a discard.
void cElectroSnakeItem::deleteBolt()
{
    TRACE_BEGIN
    if (m_boltEffects.size() < 2)
        return;
    for (int i = 0; i < 2; ++i)
    {
        cPyroEffect* effect = m_boltEffects.back();
        m_boltEffects.pop_back();
        if (effect)
            DISCARD(effect);
    }
    TRACE_END("void cElectroSnakeItem::deleteBolt()")
}

// The pointer is cleared after the discard so that the next waitNext() makes a new spark. Bolts
// are not removed here; a caller that still has some must do that first.
void cElectroSnakeItem::returnToRest()
{
    TRACE_BEGIN
    if (m_cursorEffect)
        DISCARD(m_cursorEffect);
    m_cursorEffect = nullptr;
    setMatching(false);
    setBusy(false);
    setDeep(REST_DEPTH);
    m_trail.clear();
    TRACE_END("void cElectroSnakeItem::returnToRest()")
}

// In the fallback the trail's matching flags are cleared before returnToRest(), which empties the
// trail and with it the list of items to release.
void cElectroSnakeItem::matchSelected()
{
    TRACE_BEGIN
    cMatcher* matcher = getRules().getMatcher();
    auto* match = matcher ? matcher->createMatch<cElectroSnakeMatch>("ElectroSnakeMatch") : nullptr;
    if (!match)
    {
        // Without a match the snake must still come to rest: a busy snake is never idle, and the
        // level's finish waits for idle items.
        for (cItem* item : m_trail)
            item->setMatching(false);
        // Entries are pushed in pairs and each pass removes two, so the loop ends with the list
        // empty.
        while (m_boltEffects.size() >= 2)
            deleteBolt();
        returnToRest();
        return;
    }
    chainInto(match, "LightningExplode");
    TRACE_END("void cElectroSnakeItem::matchSelected()")
}

void cElectroSnakeItem::checkTutorialShow()
{
    TRACE_BEGIN
    cItem::checkTutorialShow();
    if (cTutorials* tutorials = cTutorials::getInstance(); tutorials && tutorials->canShowTip(Tip_ELECTROSHAKE_ELEMENT))
        offerTip(Tip_ELECTROSHAKE_ELEMENT, false);
    TRACE_END("void cElectroSnakeItem::checkTutorialShow()")
}

// The tip is offered again without asking canShowTip(), which the first showing does ask.
void cElectroSnakeItem::reshowTutorial()
{
    cItem::reshowTutorial();
    offerTip(Tip_ELECTROSHAKE_ELEMENT, true);
}
