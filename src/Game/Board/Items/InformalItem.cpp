/*
 * Overrides the item's hooks for a blocked stone, dropping the swing and the eye animation and
 * paying a score by block kind on destruction.
 */
#include "src/Game/Board/Items/InformalItem.h"

#include "src/Common/GameSounds.h"
#include "src/Game/Board/BoardRules.h"

#include "engine/base/Trace.h"

using namespace Engine;

void cInformalItem::clicked()
{
    cItem::clicked();
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("BreakInformal");
}

void cInformalItem::afterMoved()
{
    // Goes straight to the step that follows an ordinary item's swing, so a further fall starts
    // without delay.
    cRollingItem::afterInertionMove();
}

void cInformalItem::openEyes()
{
    if (isIdle() && !canFall())
    {
        makeFace();
        setAnimFrame(0);
    }
}

void cInformalItem::closeEyes()
{
    openEyes();
}

void cInformalItem::destroy()
{
    TRACE_BEGIN
    const eItemBlock block = getBlock();
    // The score shows where the stone stood: take the place before the destruction frees the cell.
    const ULong score = getRules().getUnblockScore(block);
    scoreUnblock(score, block);
    cItem::destroy();
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("BreakInformal");
    TRACE_END("void cInformalItem::destroy()")
}
