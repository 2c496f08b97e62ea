#pragma once
// Helpers for the special items' scenes: the effects they leave on the board and the cells they empty.
#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include "engine/UI/View.h"

#include <set>
#include <utility>
#include <vector>

namespace SpecialScene
{
/// The children of _view of the class, in creation order.
template <class T> std::vector<T*> childrenOf(Engine::cView* _view)
{
    std::vector<T*> found;
    for (Engine::cView* child : _view->getChildren())
        if (auto* match = dynamic_cast<T*>(child))
            found.push_back(match);
    return found;
}

/// A new top-level item of the class and colour with the upgrade, standing idle in the cell.
template <class T>
T* putSpecial(ItemScene::cScene& _scene, Engine::UInt _col, Engine::UInt _row, Engine::UInt _colour,
              Engine::UInt _upgrade = 0)
{
    auto* item = new T(_scene.board);
    item->setColor(cBasicItem::eItemColor(_colour));
    item->setLevel(cBasicItem::eItemLevel(2));
    item->setUpgrade(_upgrade);
    return _scene.place(item, _col, _row);
}

/// The cells (column, row) of the scene's board that hold no item.
inline std::set<std::pair<Engine::UInt, Engine::UInt>> emptyCells(const ItemScene::cScene& _scene)
{
    std::set<std::pair<Engine::UInt, Engine::UInt>> empty;
    for (Engine::UInt col = 0; col < _scene.board->getCols(); ++col)
        for (Engine::UInt row = 0; row < _scene.board->getRows(); ++row)
            if (!_scene.cell(col, row)->getItem())
                empty.insert({col, row});
    return empty;
}
} // namespace SpecialScene
