/*
 * Strikes the items in line with a cell, either as a visible bolt with a delayed death or as a
 * silent one that destroys at once; both use the same walk. destroy() triggers the item's bolt a
 * single time and explosion() chooses between one line and the cross. The visible bolt creates a
 * picture that counts down its own life, and that picture's settings decide how long the struck
 * items live on. The bolts are static and need a cell, not a lightning item.
 */
#include "src/Game/Board/Items/Specials/LightningItem.h"

#include "src/Common/GameSounds.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Specials/detail/SpecialActions.h"

#include "engine/base/Parse.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

using Engine::Float;
using Engine::UInt;
using Engine::Vector2;
using eCellDirection = cBasicCell::eCellDirection;

namespace
{
constexpr UInt BOLT_COLOUR = 5; // every bolt bursts in the lightning's colour

/// Both forms walk the same way: every cell from the start along the direction to the board's edge,
/// then along the opposite one; empty cells are passed, never the start cell's own item.
template <class tHit> void walkBolt(cBasicCell* _start, eCellDirection _direction, tHit&& _hit)
{
    // In a row of cells 0 to 4, starting at 2 toward the previous column, the visits are 1, 0,
    // then 3, 4. The walk holds on to cells and not to items, so a hit may destroy its item
    // without breaking the step to the next neighbour.
    for (const eCellDirection direction : {_direction, cBasicCell::opposite(_direction)})
        for (cBasicCell* cell = _start->getNeighborCell(direction); cell; cell = cell->getNeighborCell(direction))
            if (cBasicItem* item = cell->getItem())
                _hit(*item);
}
} // namespace

namespace Bolt
{
Float angleOf(eCellDirection _direction)
{
    return (_direction == eCellDirection::PrevColumn || _direction == eCellDirection::NextColumn) ? 0.0f : 90.0f;
}

Vector2 positionOf(eCellDirection _direction, const Vector2& _board, const Vector2& _cell)
{
    // With the board at (400, 300) and the cell at (120, 80), a row bolt is centred at (400, 80)
    // and a column bolt at (120, 300).
    if (_direction == eCellDirection::PrevColumn || _direction == eCellDirection::NextColumn)
        return {_board.x, _cell.y};
    return {_cell.x, _board.y};
}

eCellDirection singleDirection(eCellDirection _direction, Engine::Bool _perpendicular)
{
    // Relies on the four directions being numbered 0 to 3 with rows and columns alternating; the
    // remainder wraps 3 round to 0.
    return _perpendicular ? eCellDirection((UInt(_direction) + 1) % 4) : _direction;
}
} // namespace Bolt

void cLightningItem::cLightningEffect::loadXML(Engine::iXML* _xml)
{
    TRACE_BEGIN
    Engine::cPicture::loadXML(_xml);
    Engine::fromWString((*_xml)[L"DeferDestroyTime"], m_deferDestroyTime);
    Engine::fromWString((*_xml)[L"LiveTime"], m_liveTime);
    TRACE_END("void cLightningItem::cLightningEffect::loadXML(iXML* _xml)")
}

// Hiding first makes the fade begin from nothing even if the picture was already visible. The live
// time runs from here, so it includes the fade in.
void cLightningItem::cLightningEffect::start(const Engine::Bool& _discard)
{
    m_timeLeft = m_liveTime;
    m_discardOnEnd = _discard;
    hide();
    showTransparently();
}

// The two tests let the ending run once, in the frame where the time crosses zero. With 0.5 s to
// live and frames of 0.2 s the rest is 0.3, 0.1, then -0.1, and the third frame ends it. Without a
// timer the countdown stands still.
void cLightningItem::cLightningEffect::process()
{
    TRACE_BEGIN
    Engine::cPicture::process();
    if (m_timeLeft <= 0.0f)
        return;
    const Engine::cTimer* timer = Engine::cTimer::getInstance();
    m_timeLeft -= timer ? timer->getFrameTime() : 0.0f;
    if (m_timeLeft > 0.0f)
        return;
    if (m_discardOnEnd)
        discardTransparently();
    else
        hideTransparently();
    TRACE_END("void cLightningItem::cLightningEffect::process()")
}

void cLightningItem::loadXML(Engine::iXML* _xml)
{
    TRACE_BEGIN
    cDraggingItem::loadXML(_xml);
    Engine::fromWString((*_xml)[L"PerpendicularBolt"], m_perpendicularBolt);
    TRACE_END("void cLightningItem::loadXML(iXML* _xml)")
}

// The flag is set before the bolt, so a nested or repeated call cannot fire again. The bolt
// precedes the base destruction because it starts from the item's cell.
void cLightningItem::destroy()
{
    TRACE_BEGIN
    if (!m_exploded)
    {
        m_exploded = true;
        explosion(getScoreMultiplier());
    }
    cDraggingItem::destroy();
    TRACE_END("void cLightningItem::destroy()")
}

// The perpendicular setting matters just below upgrade 1, since the cross covers both lines
// anyway.
void cLightningItem::explosion(const UInt& _multiplier)
{
    if (getUpgrade() >= 1)
        lightningBolt(getCell(), _multiplier);
    else
        lightningBoltWithEffect(getCell(), Bolt::singleDirection(m_boltDirection, m_perpendicularBolt), _multiplier);
}

void cLightningItem::checkTutorialShow()
{
    SpecialActions::showTip(Tip_LIGHTING_ELEMENT, *this, false);
}

void cLightningItem::reshowTutorial()
{
    cDraggingItem::reshowTutorial();
    SpecialActions::showTip(Tip_LIGHTING_ELEMENT, *this, true);
}

// Two calls make four arms, because the walk also follows the opposite of the direction it is
// given.
void cLightningItem::lightningBolt(cCell* _cell, UInt _multiplier)
{
    lightningBoltWithEffect(_cell, eCellDirection::NextRow, _multiplier);
    lightningBoltWithEffect(_cell, eCellDirection::PrevColumn, _multiplier);
}

void cLightningItem::lightningBoltWithEffect(cCell* _cell, const eCellDirection& _direction, UInt _multiplier)
{
    TRACE_BEGIN
    if (!_cell)
        return;
    // Stays zero when no picture can be made: the items are then still struck, without a delay.
    Float delay = 0.0f;
    cEffectsManager* effects = cEffectsManager::getInstance();
    if (auto* picture = effects ? effects->createEffect<cLightningEffect>("Lightning") : nullptr)
    {
        cBoard* board = cBoard::getInstance();
        picture->setAngle(Bolt::angleOf(_direction));
        picture->setPosition(Bolt::positionOf(_direction, board ? board->getPosition() : Vector2(0.0f, 0.0f),
                                              _cell->cControl::getPosition()));
        if (board)
            picture->setParent(board);
        picture->show();
        picture->enable();
        picture->start(true);
        delay = picture->getDeferDestroyTime();
        if (cGameSounds* sounds = cGameSounds::getInstance())
            sounds->play("LightningBolt", 0, 2);
    }
    walkBolt(_cell, _direction, [&](cBasicItem& _hit) {
        auto* item = dynamic_cast<cItem*>(&_hit);
        // Busy items are passed over, so they get neither the mark nor the multiplier. For the
        // others the burst shows at once while the death waits for the delay.
        if (!item || !item->isValid() || item->isBusy())
            return;
        item->markDestroyed(delay);
        item->setScoreMultiplier(_multiplier);
        SpecialActions::burst(BOLT_COLOUR, item->getPosition());
    });
    TRACE_END("void cLightningItem::lightningBoltWithEffect(cCell*, const eCellDirection&, UInt)")
}

// The model's form checks validity alone: no busy test, no delay, no multiplier, no effects.
void cLightningItem::lightningBolt(cBasicCell* _cell, const eCellDirection& _direction)
{
    TRACE_BEGIN
    if (!_cell)
        return;
    walkBolt(_cell, _direction, [](cBasicItem& _hit) {
        if (_hit.isValid())
            _hit.destroy();
    });
    TRACE_END("void cLightningItem::lightningBolt(cBasicCell*, const eCellDirection&)")
}

void cLightningItem::silentLightningBolt(cBasicCell* _cell)
{
    lightningBolt(_cell, eCellDirection::NextRow);
    lightningBolt(_cell, eCellDirection::PrevColumn);
}
