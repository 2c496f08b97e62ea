/*
 * Matches an item that has no fixed colour by lending it the colour of each neighbour in turn.
 * checkMatch changes the item's real colour while it works, so its own must be back before the
 * method ends.
 */
#include "src/Game/Board/Items/Specials/CornerUniversalItem.h"

#include "src/Common/GameSounds.h"
#include "src/Game/Board/Board.h"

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
    const eItemColor own = getColor();
    Bool result = false;
    // With neighbours red, blue, red, blue the first turn counts red over directions 0 to 3 and
    // the second blue over 1 to 3. The loop does not stop at a success, so shapes of several
    // colours can go into the same match.
    for (UInt c = 0; c < 4; ++c)
    {
        cItem* first = getNeighborItem(eCellDirection(c));
        if (!first || !first->isMatchable())
            continue;
        setColor(first->getColor());
        if (!canMatchingWith(first))
            continue;
        // Directions before c were counted in their own colour already.
        static constexpr UInt all[] = {0, 1, 2, 3};
        if (matchShape(std::span<const UInt>(all).subspan(c), _match))
            result = true;
    }
    setColor(own);
    return result;
    TRACE_END("Bool cCornerUniversalItem::checkMatch(cBasicMatch* _match)")
}
