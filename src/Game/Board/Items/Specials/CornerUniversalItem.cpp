#include "src/Game/Board/Items/Specials/CornerUniversalItem.h"

#include "src/Common/GameSounds.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Matches/BasicMatch.h"

#include "engine/base/Trace.h"

using namespace Engine;

void cCornerUniversalItem::checkTutorialShow()
{
    showItemTip(Tip_UNIVERSAL_ELEMENT, false);
}

void cCornerUniversalItem::reshowTutorial()
{
    cItem::reshowTutorial();
    showItemTip(Tip_UNIVERSAL_ELEMENT, true);
}

void cCornerUniversalItem::match()
{
    TRACE_BEGIN
    // One instance per name: two corners matched together sound once.
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->play("BonusBrownExp", 0, 2);
    cItem::match();
    TRACE_END("void cCornerUniversalItem::match()")
}

Bool cCornerUniversalItem::checkMatch(cBasicMatch* _match)
{
    TRACE_BEGIN
    if (!cBoard::sPlaying || !isMatchable())
        return false;
    const UInt minimum = getRules().getMatchLength();
    const eItemColor own = getColor();
    Bool result = false;
    for (UInt c = 0; c < 4; ++c)
    {
        cItem* first = getNeighborItem(eCellDirection(c));
        if (!first || !first->isMatchable())
            continue;
        setColor(first->getColor());
        if (!canMatchingWith(first))
            continue;
        // Directions before c were counted in their own colour already.
        cMatchGraph graph;
        graph.addNode(this);
        setMatching(true);
        for (UInt d = c; d < 4; ++d)
        {
            const auto direction = eCellDirection(d);
            cItem* next = getNeighborItem(direction);
            if (next && next->isMatchable() && canMatchingWith(next))
                next->continueMatch(direction, this, graph);
        }
        if (graph.getSize() >= minimum)
        {
            result = true;
            if (_match)
                _match->addGraph(graph);
        }
        graph.forEach(&cMatchGraph::eachMatchingDisable);
    }
    setColor(own);
    return result;
    TRACE_END("Bool cCornerUniversalItem::checkMatch(cBasicMatch* _match)")
}
