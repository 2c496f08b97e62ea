#include "src/Game/Board/Items/Specials/CornerItem.h"

#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Matches/BasicMatch.h"

#include "engine/base/Trace.h"

using namespace Engine;

void cCornerItem::checkTutorialShow()
{
    showItemTip(Tip_CORNER_ELEMENT, false);
}

void cCornerItem::reshowTutorial()
{
    cItem::reshowTutorial();
    showItemTip(Tip_CORNER_ELEMENT, true);
}

Bool cCornerItem::checkMatch(cBasicMatch* _match)
{
    TRACE_BEGIN
    // Of the ordinary test's conditions only "not matched" stays: a corner is asked from the crossing
    // lines of a neighbour's match too.
    if (!cBoard::sPlaying || !isMatchable() || !getCell() || isMatched())
        return false;
    const UInt minimum = getRules().getMatchLength();
    cMatchGraph graph;
    graph.addNode(this);
    setMatching(true);
    for (UInt d = 0; d < 4; ++d)
    {
        const auto direction = eCellDirection(d);
        cItem* next = getNeighborItem(direction);
        if (next && next->isMatchable() && canMatchingWith(next))
            next->continueMatch(direction, this, graph);
    }
    const Bool result = graph.getSize() >= minimum;
    if (result && _match)
        _match->addGraph(graph);
    graph.forEach(&cMatchGraph::eachMatchingDisable);
    return result;
    TRACE_END("Bool cCornerItem::checkMatch(cBasicMatch* _match)")
}
