#include "src/Game/Board/Items/Specials/BombItem.h"

#include "src/Game/Board/BoardPattern.h"
#include "src/Game/Board/Cell.h"

#include "engine/base/Trace.h"

namespace
{
void destroyWithMultiplier(cBasicCell* _cell, void* _multiplier, void*)
{
    auto* item = dynamic_cast<cItem*>(_cell->getItem());
    if (!item || !item->isValid())
        return;
    item->setScoreMultiplier(*static_cast<const Engine::UInt*>(_multiplier));
    item->destroy();
}
} // namespace

void cBombItem::bombExplosion(const cBoardPattern& _pattern, cCell* _cell, Engine::UInt _multiplier)
{
    TRACE_BEGIN
    if (_cell)
        _pattern.forEachPoint(_cell->getTable(), _cell->cBasicCell::getPosition(), &destroyWithMultiplier,
                              &_multiplier, nullptr);
    TRACE_END("void cBombItem::bombExplosion(const cBoardPattern&, cCell*, UInt)")
}
