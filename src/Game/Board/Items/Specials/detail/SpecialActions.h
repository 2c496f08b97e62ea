#pragma once
#include "src/Tutorial/TipIds.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"

class cItem;

/// What the bomb, the extinguisher and the lightning do alike; nothing outside this folder uses it.
namespace SpecialActions
{
/// The colour's burst at a point of the board, started at once; skipped when it cannot be made.
void burst(Engine::UInt _colour, const Engine::Vector2& _position);
/// The item's tip pointing at the item; unless forced, only when the catalogue allows it now.
void showTip(eTip _tip, cItem& _item, Engine::Bool _force);
/// The player fires the item on its own: one step, then the item alone as the player's match. False
/// when no match could be made; the caller then destroys the item itself.
Engine::Bool fireAlone(cItem& _item);
} // namespace SpecialActions
