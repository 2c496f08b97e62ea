/*
 * Hands a destroyed key over to a separate flying effect, which hangs on the board and so does not
 * depend on the prize, while burst and sound mark the place it left.
 */
#include "src/Game/Board/Items/Prizes/KeyPrize.h"

#include "src/Common/GameSounds.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Items/Prizes/KeyEffect.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/LockedItem.h"

#include "engine/base/Trace.h"
#include "engine/UI/PyroEffect.h"

using namespace Engine;

void cKeyPrize::destroy()
{
    TRACE_BEGIN
    const Vector2 at = getPosition();
    cBoard* board = cBoard::getInstance();
    cEffectsManager* effects = cEffectsManager::getInstance();
    if (auto* key = effects ? effects->createEffect<cKeyEffect>("FlyKey") : nullptr)
    {
        if (board)
            key->setParent(board);
        // Placed before unlockNear(), which looks for the nearest lock from the key's own
        // position.
        key->setPosition(at);
        key->unlockNear();
    }
    else if (cLockedItem* lock = board ? board->getNeerLockedItem(at) : nullptr)
        lock->unlockCage();
    // The burst does not depend on the key's branch above, and each effect is skipped if it cannot
    // be created.
    if (auto* burst = effects ? effects->createEffect<cPyroEffect>("MatchKey") : nullptr)
    {
        if (board)
            burst->setParent(board);
        burst->setPosition(at);
        burst->enable();
        burst->show();
        burst->start(0.0f, true, nullptr, nullptr);
    }
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("MatchingKey");
    TRACE_END("void cKeyPrize::destroy()")
}
