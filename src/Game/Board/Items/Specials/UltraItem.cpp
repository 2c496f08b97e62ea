/*
 * Destroys the other valid items of certain colours, sending a comet to each, when the ultra
 * itself is destroyed. At upgrade 0 the colours come from its match: checkLines() and
 * continueMatch() lend it a neighbour's colour for the length of a test, and matchAnalyze() then
 * collects the colours of the other nodes. Upgraded, interchange() or interchangedBy() records the
 * swap partner's colour and checkMatch() makes a match of the ultra alone. Either way
 * destroyOthers() works from m_colors. AnyColor in m_swapColor means that no swap is recorded.
 */
#include "src/Game/Board/Items/Specials/UltraItem.h"

#include "src/Common/DynamicControl.h"
#include "src/Common/GameSounds.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/SimpleMatchEffect.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Matches/BasicMatch.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"

using namespace Engine;

namespace
{
// Seconds: the comet's flight, and the delay of each target's burst, destruction and sound.
constexpr Float comet_time = 0.5f;

using tComet = cDynamicControl<cPyroEffect>;
} // namespace

cUltraItem::cUltraItem(const cUltraItem& _source)
    : cDraggingItem(_source), m_colors(_source.m_colors), m_swapColor(_source.m_swapColor)
{
}

void cUltraItem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cRollingItem::loadXML(_xml);
    readAttribute(_xml, L"CometeEffectTime", m_cometEffectTime);
    TRACE_END("void cUltraItem::loadXML(iXML* _xml)")
}

void cUltraItem::checkTutorialShow()
{
    if (getUpgrade() == 0)
        showItemTip(Tip_ULTRA_ELEMENT, false);
    else if (getUpgrade() == 1)
        showItemTip(Tip_ULTRA2_ELEMENT, false);
}

void cUltraItem::reshowTutorial()
{
    cItem::reshowTutorial();
    if (getUpgrade() == 0)
        showItemTip(Tip_ULTRA_ELEMENT, true);
    else if (getUpgrade() == 1)
        showItemTip(Tip_ULTRA2_ELEMENT, true);
}

Bool cUltraItem::interchange(cItem& _other)
{
    TRACE_BEGIN
    // Recorded first, so that the move's own match step finds the ultra's match.
    if (getUpgrade() > 0)
        m_swapColor = _other.getColor();
    const Bool moved = cItem::interchange(_other);
    // A refused swap must leave no colour behind, or a later checkMatch() would match the ultra as
    // if it had been swapped.
    if (!moved && getUpgrade() > 0)
        m_swapColor = AnyColor;
    return moved;
    TRACE_END("Bool cUltraItem::interchange(cItem& _other)")
}

// The partner began this swap. Its colour is recorded before the base class acts, as in
// interchange(), but there is no result here to undo it by.
void cUltraItem::interchangedBy(cItem& _initiator)
{
    TRACE_BEGIN
    if (getUpgrade() > 0)
        m_swapColor = _initiator.getColor();
    cItem::interchangedBy(_initiator);
    TRACE_END("void cUltraItem::interchangedBy(cItem& _initiator)")
}

Bool cUltraItem::checkMatch(cBasicMatch* _match)
{
    TRACE_BEGIN
    if (!cBoard::sPlaying || !isMatchable() || !getCell() || isMatched())
        return false;
    if (getUpgrade() == 0)
        return checkLines(_match);
    // A test alone: any swap gives the upgraded ultra a match, so it is always a possible move.
    if (!_match)
        return true;
    // Unlike the test above, a real match needs a recorded swap, so an upgraded ultra that was not
    // swapped does not match.
    if (m_swapColor == AnyColor)
        return false;
    // matchAnalyze() clears the set and refills it from m_swapColor, so that field has to keep its
    // value until then.
    m_colors.insert(m_swapColor);
    _match->addNode(this);
    _match->setMainItem(this);
    return true;
    TRACE_END("Bool cUltraItem::checkMatch(cBasicMatch* _match)")
}

// Tries each axis from both ends, because the two neighbours may differ: with colour 2 at
// direction 0 and colour 3 at direction 2, the same line is tested once as 2 and once as 3. The
// loop does not stop at the first hit, so _match is offered to all four tests. The ultra's own
// colour is put back before returning.
Bool cUltraItem::checkLines(cBasicMatch* _match)
{
    const eItemColor own = getColor();
    Bool result = false;
    for (UInt i = 0; i < 4; ++i)
    {
        // Without a neighbour ahead the colour of the last direction stays.
        if (const cItem* next = getNeighborItem(eCellDirection(i)))
            setColor(next->getColor());
        const UInt line[] = {i, (i + 2) % 4};
        if (matchShape(line, _match))
            result = true;
    }
    setColor(own);
    return result;
}

// Lets a line begun by another item run through the ultra: it wears the colour of _from while the
// base class counts on, then takes its own back. An ultra that is already matching or upgraded
// adds 0, and so does a null _from.
UInt cUltraItem::continueMatch(const eCellDirection& _direction, cBasicItem* _from, cMatchGraph& _graph)
{
    TRACE_BEGIN
    if (isMatching() || getUpgrade() > 0 || !_from)
        return 0;
    const eItemColor own = getColor();
    setColor(_from->getColor());
    const UInt count = cItem::continueMatch(_direction, _from, _graph);
    setColor(own);
    return count;
    TRACE_END("UInt cUltraItem::continueMatch(...)")
}

// Rebuilds the set from nothing, so colours of an earlier match do not linger. The ultra's own
// colour is left out, since it would otherwise strike items that had no part in the match. Nodes
// of colours 3, 3 and 5 give the set {3, 5}.
void cUltraItem::matchAnalyze(cBasicMatch* _match)
{
    m_colors.clear();
    if (m_swapColor != AnyColor)
        m_colors.insert(m_swapColor);
    for (const cBasicItem* node : _match->getNodes())
        if (node != this)
            m_colors.insert(node->getColor());
}

void cUltraItem::destroy()
{
    // The ultra's parent, position and score multiplier are read for its targets, so they are
    // dealt with before its own destruction.
    TRACE_BEGIN
    destroyOthers();
    cItem::destroy();
    TRACE_END("void cUltraItem::destroy()")
}

void cUltraItem::destroyOthers()
{
    TRACE_BEGIN
    cEffectsManager* effects = cEffectsManager::getInstance();
    cGameSounds* sounds = cGameSounds::getInstance();
    cView* parent = getParent();
    for (const eItemColor color : m_colors)
    {
        // A copy: a target's own steps may change the live set.
        const cBoard::tItems items = cBoard::sItems;
        for (cItem* target : items)
        {
            if (target == this || target->getColor() != color || !target->isValid())
                continue;
            // Effects are optional: without the manager or the comet, the target is still marked
            // destroyed below.
            if (tComet* comet = effects ? effects->createEffect<tComet>("UltraComete") : nullptr)
            {
                if (parent)
                    comet->setParent(parent);
                comet->setPosition(getPosition());
                comet->enable();
                comet->show();
                comet->start(0.0f, true, nullptr, nullptr);
                // The flight lasts as long as the delays of the burst, the destruction and the
                // sound below, so all three fall on the comet's arrival. They have to change
                // together.
                comet->moveTo_t(target->getPosition(), comet_time, 0.0f, nullptr);
            }
            // The colour's number completes the effect name: colour 3 asks for "SimpleMatch3".
            if (auto* burst = effects ? effects->createEffect<cSimpleMatchEffect>("SimpleMatch" + toString(UInt(color)))
                                      : nullptr)
            {
                if (parent)
                    burst->setParent(parent);
                burst->setStartDelay(comet_time);
                burst->show();
                burst->enable();
                burst->setPosition(target->getPosition());
                burst->startEffect();
            }
            // Set before the target is marked, so that the ultra's multiplier is in place whenever
            // the destruction is scored.
            target->setScoreMultiplier(getScoreMultiplier());
            target->markDestroyed(comet_time);
            if (sounds)
                sounds->playDelayed("BonusGoldExp", comet_time, 2);
        }
    }
    // Played once and without the delay, so it starts ahead of the targets' sounds, and it plays
    // even when no target was found.
    if (sounds)
        sounds->play("BonusGoldExpReady", 0, 2);
    TRACE_END("void cUltraItem::destroyOthers()")
}
