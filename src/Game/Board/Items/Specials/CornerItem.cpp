#include "src/Game/Board/Items/Specials/CornerItem.h"

#include "src/Game/Board/Board.h"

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
    static constexpr UInt all[] = {0, 1, 2, 3};
    return matchShape(all, _match);
    TRACE_END("Bool cCornerItem::checkMatch(cBasicMatch* _match)")
}
