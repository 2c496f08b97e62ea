/*
 * Turns plain fire-coloured items on a board pattern into the water colour, visibly when an
 * extinguisher is destroyed and silently for the board model. The visible path runs from destroy()
 * through the pattern walk to recolor(), which launches the effects and schedules the change; the
 * silent path walks the same pattern and replaces the items on the spot. Player input merely arms
 * the item and marks it destroyed: a press sets the activated flag and a later release acts on it,
 * so clicked() has to precede unclicked(). A second flag lets the pattern run once per object.
 */
#include "src/Game/Board/Items/Specials/ExtinguisherItem.h"

#include "src/Common/AnimatedControl.h"
#include "src/Common/GameSounds.h"
#include "src/Common/MoveTask.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardPattern.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Items/Specials/detail/SpecialActions.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"

#include <cmath>

using Engine::Float;
using Engine::UInt;
using Engine::Vector2;

namespace
{
constexpr UInt FIRE_COLOUR = 4;
constexpr UInt WATER_COLOUR = 0; // what a put-out item becomes

using tWater = cAnimatedControl<Engine::cPyroEffect>; // a particle effect that can run its own flight

/// Both forms walk the extinguisher's pattern the same way.
void walk(const cBoardPattern& _pattern, cBasicCell* _cell, cBoardPattern::fPointAction _action, void* _data)
{
    _pattern.forEachPoint(_cell->getTable(), _cell->getPosition(), _action, _data, nullptr);
}

/// The put-out kind: the water colour, the item's own level, prize and block.
void putOut(cBasicItem& _item)
{
    _item.replaceBy(cBasicItem::eItemColor(WATER_COLOUR), _item.getLevel(), _item.getPrize(), _item.getBlock());
}

/// A particle effect of the manager's on the board, shown; null when it cannot be made.
template <class tEffect> tEffect* boardEffect(const Engine::String& _id)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    tEffect* effect = effects ? effects->template createEffect<tEffect>(_id) : nullptr;
    // Callers must test for null and go on without the effect: the colour change never depends on
    // the picture.
    if (!effect)
        return nullptr;
    if (cBoard* board = cBoard::getInstance())
        effect->setParent(board);
    effect->show();
    return effect;
}
} // namespace

namespace Extinguish
{
Engine::Bool isFire(const cBasicItem& _item)
{
    // Both parts count: an item of colour 4 at level 1 is no fire and keeps its colour.
    return UInt(_item.getLevel()) == 0 && UInt(_item.getColor()) == FIRE_COLOUR;
}

Float waterAngle(const Vector2& _from, const Vector2& _to)
{
    // From (10, 10) to (10, 60) the difference is (0, 50) and the angle 90; straight toward -x it
    // is 180. The result stays within -180 to 180.
    const Vector2 d = _to - _from;
    return std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
}
} // namespace Extinguish

void cExtinguisherItem::loadXML(Engine::iXML* _xml)
{
    TRACE_BEGIN
    cDraggingItem::loadXML(_xml);
    Engine::fromWString((*_xml)[L"WaterFlyTime"], m_waterFlyTime);
    Engine::fromWString((*_xml)[L"ReplaceTime"], m_replaceTime);
    TRACE_END("void cExtinguisherItem::loadXML(iXML* _xml)")
}

Engine::Bool cExtinguisherItem::canActivate() const
{
    // The qualified call takes cItem's own idle test, passing over any override in a derived
    // class.
    return cItem::isIdle() && !isPressed() && !m_activated;
}

// The flag is decided before the base class handles the press, so the test sees the selected and
// pressed state as it stood before this click.
void cExtinguisherItem::clicked()
{
    TRACE_BEGIN
    if (canActivate() && isSelected() && !isHelpActive())
        m_activated = true;
    cDraggingItem::clicked();
    TRACE_END("void cExtinguisherItem::clicked()")
}

// The base class handles the release first, so a release that ends the selection there stops the
// firing. A true result from fireAlone() also ends it, before the burst and the mark. The pattern
// is not touched here: that work belongs to destroy().
void cExtinguisherItem::unclicked()
{
    TRACE_BEGIN
    cDraggingItem::unclicked();
    if (!isSelected() || !m_activated || !isValid() || SpecialActions::fireAlone(*this))
        return;
    SpecialActions::burst(UInt(getColor()), getPosition());
    markDestroyed(0.0f);
    TRACE_END("void cExtinguisherItem::unclicked()")
}

// The flag goes up before the walk, so a repeated or nested call passes straight to the base
// class. The walk precedes the base destruction because it needs the item's cell and position.
// Without a matcher nothing is put out, yet the flag stays set.
void cExtinguisherItem::destroy()
{
    TRACE_BEGIN
    if (!m_extinguished)
    {
        m_extinguished = true;
        if (cMatcher* matcher = getRules().getMatcher())
            extinguish(matcher->getExtinguisherPattern(getUpgrade()), getCell());
    }
    cDraggingItem::destroy();
    TRACE_END("void cExtinguisherItem::destroy()")
}

// The extinguisher travels through the walk as the untyped data pointer, and onPattern() casts it
// back; the two must agree on the type. An extinguisher without a cell does nothing.
void cExtinguisherItem::extinguish(const cBoardPattern& _pattern, cCell*)
{
    TRACE_BEGIN
    if (cCell* own = getCell())
        walk(_pattern, own, &onPattern, this);
    TRACE_END("void cExtinguisherItem::extinguish(const cBoardPattern&, cCell*)")
}

void cExtinguisherItem::onPattern(cBasicCell* _cell, void* _extinguisher, void*)
{
    // The cast gives null for an empty cell as well as for an item that is no cItem, so one test
    // covers both.
    if (auto* item = dynamic_cast<cItem*>(_cell->getItem()); item && item->isValid())
        static_cast<cExtinguisherItem*>(_extinguisher)->recolor(*item);
}

Engine::Bool cExtinguisherItem::canRecolor(cItem& _item)
{
    return _item.isValid() && !_item.isBusy() && Extinguish::isFire(_item);
}

void cExtinguisherItem::recolor(cItem& _item)
{
    TRACE_BEGIN
    if (!canRecolor(_item))
        return;
    if (tWater* water = boardEffect<tWater>("ExtinguisherWater"))
    {
        water->setAngle(Extinguish::waterAngle(getPosition(), _item.getPosition()));
        water->start(0.0f, true, nullptr, nullptr);
        auto* flight = new cMoveTask(water);
        flight->setMoveFrom(getPosition())->setMoveTo(_item.getPosition())->setMoveTime(m_waterFlyTime);
        water->startAnimation(flight);
    }
    cGameSounds* sounds = cGameSounds::getInstance();
    if (Engine::cPyroEffect* steam = boardEffect<Engine::cPyroEffect>("ExtinguisherSteam"))
    {
        steam->setPosition(_item.getPosition());
        steam->start(0.0f, true, nullptr, nullptr);
        // The delay is asked of the steam effect itself, so the sound follows if the effect's own
        // start delay changes.
        if (sounds)
            sounds->playDelayed("BonusBlueExp", steam->getStartDelay(), 2);
    }
    if (sounds)
        sounds->play("BonusBlueExpReady", 0, 2);
    _item.scheduleReplace(cBasicItem::eItemColor(WATER_COLOUR), _item.getLevel(), _item.getPrize(), _item.getBlock(),
                          m_replaceTime);
    TRACE_END("void cExtinguisherItem::recolor(cItem& _item)")
}

// Unlike canRecolor(), this asks neither for validity nor for idleness; colour and level alone
// decide.
void cExtinguisherItem::onSilentPattern(cBasicCell* _cell, void*, void*)
{
    if (cBasicItem* item = _cell->getItem(); item && Extinguish::isFire(*item))
        putOut(*item);
}

// No extinguisher takes part, so the walk carries no data pointer. A null cell is a no-op.
void cExtinguisherItem::silentExtingushe(const cBoardPattern& _pattern, cBasicCell* _cell)
{
    TRACE_BEGIN
    if (_cell)
        walk(_pattern, _cell, &onSilentPattern, nullptr);
    TRACE_END("void cExtinguisherItem::silentExtingushe(const cBoardPattern&, cBasicCell*)")
}

void cExtinguisherItem::checkTutorialShow()
{
    TRACE_BEGIN
    cDraggingItem::checkTutorialShow();
    // The first showing waits until the item could be fired; reshowTutorial() skips that
    // condition.
    if (canActivate())
        SpecialActions::showTip(Tip_QUENCHER_ELEMENT, *this, false);
    TRACE_END("void cExtinguisherItem::checkTutorialShow()")
}

void cExtinguisherItem::reshowTutorial()
{
    cDraggingItem::reshowTutorial();
    SpecialActions::showTip(Tip_QUENCHER_ELEMENT, *this, true);
}
