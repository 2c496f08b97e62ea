/*
 * Turns the destruction of a bomb into a blast over a pattern of cells and keeps three particle
 * effects in step with the ball. A press sets the activation, a release acts on it, and the blast
 * itself hangs on destroy, so a bomb ended by something else goes off too. Both blasts walk the
 * pattern with a static callback and carry their data through void pointers. They share
 * sBreakableCount, which each of them resets, and sWaveDivisor, which a visible blast may replace
 * for those after it.
 */
#include "src/Game/Board/Items/Specials/BombItem.h"

#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Items/Specials/BombEffect.h"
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

using Engine::Float;
using Engine::UInt;
using Engine::Vector2;

namespace Blast
{
// The delay grows with the square of the distance: at a divisor of 250000 an item 100 units away
// waits 10000 / 250000 = 0.04 seconds, one 500 units away a full second.
Float delayOf(const Vector2& _centre, const Vector2& _at, Float _divisor)
{
    const Vector2 d = _at - _centre;
    return (d.x * d.x + d.y * d.y) / _divisor;
}

/// Both blasts walk their pattern from the blast cell the same way.
void walk(const cBoardPattern& _pattern, cBasicCell* _cell, cBoardPattern::fPointAction _action, void* _first,
          void* _second)
{
    _pattern.forEachPoint(_cell->getTable(), _cell->getPosition(), _action, _first, _second);
}
} // namespace Blast

namespace
{
const char* const FACE_NODES[3] = {"LeftEye", "RightEye", "Wick"};
} // namespace

cBombItem::cBombItem(Engine::cView* _parent) : cDraggingItem(_parent)
{
    for (tFace*& effect : m_face)
        effect = new tFace(this);
}

cBombItem::cBombItem(const cBombItem& _source)
    : cDraggingItem(_source), m_explosionWaveTime(_source.m_explosionWaveTime), m_activated(_source.m_activated)
{
    // An empty slot in the source stays null in the copy, which is why the loops over the face
    // test each pointer.
    for (size_t i = 0; i < m_face.size(); ++i)
        if (_source.m_face[i])
        {
            m_face[i] = new tFace(*_source.m_face[i]);
            m_face[i]->setParent(this);
        }
    startFace();
    // The base copy ran before these effects existed, so place and depth are set once more to
    // carry them to the new faces.
    setPosition(_source.getPosition());
    setDeep(_source.getDeep());
}

void cBombItem::startFace()
{
    for (tFace* effect : m_face)
        if (effect)
            effect->start(0.0f, false, nullptr, nullptr);
}

// The group follows the roll: makeHorizontal asks for 1, makeVertical and makeFace for 0.
void cBombItem::placeFace(Engine::UInt _group)
{
    for (tFace* effect : m_face)
        if (effect)
        {
            effect->setPosition(getPosition());
            effect->setDeep(getDeep());
            effect->setGroup(_group);
            effect->setEffectFrame(getAnimFrame());
        }
}

void cBombItem::loadXML(Engine::iXML* _xml)
{
    TRACE_BEGIN
    for (size_t i = 0; i < m_face.size(); ++i)
        if (Engine::iXML* node = nullptr; _xml->get(FACE_NODES[i], node))
            m_face[i]->loadXML(node);
    startFace();
    cDraggingItem::loadXML(_xml);
    Engine::fromWString((*_xml)[L"ExplosionWaveTime"], m_explosionWaveTime);
    // Comes after the base load so that the faces take the place, depth and frame the item has by
    // then. The group stays the one the first face already shows.
    placeFace(m_face[0] ? m_face[0]->getGroup() : 0);
    TRACE_END("void cBombItem::loadXML(iXML* _xml)")
}

void cBombItem::process()
{
    TRACE_BEGIN
    cDraggingItem::process();
    for (tFace* effect : m_face)
        if (effect && effect->getEffectFrame() != getAnimFrame())
            effect->setEffectFrame(getAnimFrame());
    TRACE_END("void cBombItem::process()")
}

void cBombItem::setPosition(const Vector2& _position)
{
    // The base call goes first: the faces read the position back from the item instead of using
    // the argument.
    cDraggingItem::setPosition(_position);
    for (tFace* effect : m_face)
        if (effect)
            effect->setPosition(getPosition());
}

void cBombItem::setPositionPlain(const Vector2& _position)
{
    cDraggingItem::setPositionPlain(_position);
    for (tFace* effect : m_face)
        if (effect)
            effect->setPosition(getPosition());
}

void cBombItem::setDeep(Float _deep)
{
    cDraggingItem::setDeep(_deep);
    for (tFace* effect : m_face)
        if (effect)
            effect->setDeep(getDeep());
}

void cBombItem::makeFace()
{
    cDraggingItem::makeFace();
    placeFace(0);
}

void cBombItem::makeHorizontal()
{
    cDraggingItem::makeHorizontal();
    placeFace(1);
}

void cBombItem::makeVertical()
{
    cDraggingItem::makeVertical();
    placeFace(0);
}

// The qualified call asks cItem's own idle test, whatever a class in between may override.
Engine::Bool cBombItem::canActivate() const
{
    return cItem::isIdle() && !isPressed() && !m_activated;
}

void cBombItem::clicked()
{
    // Judged before the base click runs, so it sees the selection and the press state as they were
    // before this press. A first click on an unselected bomb therefore does not activate it.
    TRACE_BEGIN
    if (canActivate() && isSelected() && !isHelpActive())
        m_activated = true;
    cDraggingItem::clicked();
    TRACE_END("void cBombItem::clicked()")
}

void cBombItem::unclicked()
{
    TRACE_BEGIN
    cDraggingItem::unclicked();
    // fireAlone stands last in the test, so it is called only for a selected, activated and valid
    // bomb. When it returns false the bomb is marked destroyed without delay.
    if (isSelected() && m_activated && isValid() && !SpecialActions::fireAlone(*this))
        markDestroyed(0.0f);
    TRACE_END("void cBombItem::unclicked()")
}

void cBombItem::destroy()
{
    TRACE_BEGIN
    if (!m_exploded)
    {
        // Set before the blast, so that a call coming back to destroy while the pattern is walked
        // cannot start a second one.
        m_exploded = true;
        if (cMatcher* matcher = getRules().getMatcher())
            bombExplosion(matcher->getBombPattern(getUpgrade()), getCell(), getScoreMultiplier());
    }
    cDraggingItem::destroy();
    TRACE_END("void cBombItem::destroy()")
}

void cBombItem::checkTutorialShow()
{
    SpecialActions::showTip(Tip_BOMB_ELEMENT, *this, false);
}

void cBombItem::reshowTutorial()
{
    cDraggingItem::reshowTutorial();
    SpecialActions::showTip(Tip_BOMB_ELEMENT, *this, true);
}

// _blastCell has to be made from a cCell pointer, because it is cast straight back to that type.
// _multiplier points at bombExplosion's own parameter and is read during the walk.
void cBombItem::onBombWithEffectPattern(cBasicCell* _cell, void* _blastCell, void* _multiplier)
{
    auto* item = dynamic_cast<cItem*>(_cell->getItem());
    if (!item || !item->isValid() || item->isBusy())
        return;
    // The cell has two positions: the grid place that the walk starts from and the control's place
    // on screen. Delays are measured between screen places.
    const Vector2 centre = static_cast<cCell*>(_blastCell)->cControl::getPosition();
    if (item->getBlock() == cBasicItem::Blocked)
    {
        ++sBreakableCount;
        SpecialActions::burst(UInt(item->getColor()), item->getPosition());
    }
    // The multiplier is set before the item is marked, so it is in place when the item dies.
    item->setScoreMultiplier(*static_cast<const UInt*>(_multiplier));
    item->markDestroyed(Blast::delayOf(centre, item->getPosition(), sWaveDivisor));
}

// No busy test and no delay, unlike the visible blast: each valid item is destroyed while the walk
// is still going on.
void cBombItem::onBombPattern(cBasicCell* _cell, void*, void*)
{
    if (cBasicItem* item = _cell->getItem(); item && item->isValid())
        item->destroy();
}

void cBombItem::bombExplosion(const cBoardPattern& _pattern, cCell* _cell, UInt _multiplier)
{
    TRACE_BEGIN
    if (!_cell)
        return;
    sBreakableCount = 0;
    Blast::walk(_pattern, _cell, &onBombWithEffectPattern, _cell, &_multiplier);
    // The player keeps the highest count of one blast: with a record of 3, a blast that hits 5
    // blocked items raises it to 5, and one that hits 2 leaves it.
    if (cPlayer* player = cPlayer::getInstance(); player && player->getMaxUnformalsDestroyedByOneBomb() < sBreakableCount)
        player->setMaxUnformalsDestroyedByOneBomb(sBreakableCount);
    cEffectsManager* effects = cEffectsManager::getInstance();
    if (cBombEffect* wave = effects ? effects->createEffect<cBombEffect>("BombEffect") : nullptr)
    {
        // Taken after the walk: this blast's delays used the divisor the last one left. A divisor of 0
        // or less would delay every later blast's items for ever.
        if (wave->getDefferTimeDeliver() > 0.0f)
            sWaveDivisor = wave->getDefferTimeDeliver();
        if (cBoard* board = cBoard::getInstance())
            wave->setParent(board);
        wave->setPosition(_cell->cControl::getPosition());
        wave->startEffect();
    }
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("BobmExplosion");
    TRACE_END("void cBombItem::bombExplosion(const cBoardPattern&, cCell*, UInt)")
}

void cBombItem::silentBombExplosion(const cBoardPattern& _pattern, cBasicCell* _cell)
{
    TRACE_BEGIN
    if (!_cell)
        return;
    // This walk counts nothing itself; the reset keeps the number of an earlier visible blast from
    // being read as this one's.
    sBreakableCount = 0;
    Blast::walk(_pattern, _cell, &onBombPattern, nullptr, nullptr);
    TRACE_END("void cBombItem::silentBombExplosion(const cBoardPattern&, cBasicCell*)")
}
