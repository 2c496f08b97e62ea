#pragma once
// A small board for the snakes: 125 ms frames, cells 60 units wide that take the cursor, the snakes'
// effects (each of which a test may leave out) and match manager files with or without the two snake
// matches.
#include "src/Game/Board/Items/Specials/Snakes/SnakeItem.h"

#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SnakeScene
{
/// Every effect the snakes make, as particle effects that live until they are discarded.
inline std::string snakeEffects(const std::vector<std::string>& _without = {})
{
    std::string xml = "<Effects>";
    for (const char* id : {"ElectroSnakeCursor", "ElectroSnakeTail", "ElectroSnakeTailBridge", "DragonStart",
                           "DragonTailBack", "DragonTail", "DragonTailBridge"})
        if (std::find(_without.begin(), _without.end(), id) == _without.end())
            xml += std::string("<") + id + " pyro_file='Particles/test.pyro' LiveTime='0'/>";
    return xml + "</Effects>";
}

/// The special lengths out of reach and, unless left out, both snake matches. The scene's match file
/// puts these after its own special settings, so the snake matches close that element first.
inline std::string snakeMatches(Engine::Bool _with)
{
    const std::string special = "BombMatchLength='9' LineLightningMatchLength='9' CrossLightningMatchLength='9'>";
    if (!_with)
        return special;
    return special + "</SpecMatches><DragonMatch MatchTime='0.5'/><ElectroSnakeMatch TimePerItem='0.25' "
                     "MatchTime='0.75'/><SpecMatches>";
}

class cSnakeScene : public ItemScene::cScene
{
public:
    cSnakeScene(Engine::UInt _cols, Engine::UInt _rows, const std::string& _effects = snakeEffects(),
                Engine::Bool _matches = true)
        : cScene(_cols, _rows, _effects, snakeMatches(_matches))
    {
        for (Engine::UInt c = 0; c < _cols; ++c)
            for (Engine::UInt r = 0; r < _rows; ++r)
                cell(c, r)->setSize({60.0f, 60.0f});
    }

    /// Items from rows of colour digits separated by spaces, "S" for a snake of _snakeColor, level 1.
    template <class tSnake> tSnake* fillWithSnake(const std::vector<std::string>& _rows, Engine::UInt _snakeColor)
    {
        tSnake* snake = nullptr;
        for (Engine::UInt r = 0; r < _rows.size(); ++r)
            for (Engine::UInt c = 0; c * 2 < _rows[r].size(); ++c)
            {
                const char x = _rows[r][c * 2];
                if (x == 'S')
                {
                    snake = new tSnake(board);
                    snake->setColor(cBasicItem::eItemColor(_snakeColor));
                    snake->setLevel(cBasicItem::eItemLevel(1));
                    snake->setSize({60.0f, 60.0f});
                    place(snake, c, r);
                }
                else if (x != '.')
                    put(c, r, Engine::UInt(x - '0'));
            }
        return snake;
    }

    cItem* at(Engine::UInt _col, Engine::UInt _row) const { return dynamic_cast<cItem*>(cell(_col, _row)->getItem()); }

    /// "(col,row)" for each item, "S" for a snake, "-" for an item off the board.
    template <class tList> std::string names(const tList& _items) const
    {
        std::string text;
        for (const cItem* item : _items)
        {
            if (!text.empty())
                text += " ";
            if (dynamic_cast<const cSnakeItem*>(item))
                text += "S";
            else if (const cCell* at = item ? item->getCell() : nullptr)
                text += "(" + std::to_string(at->getCol()) + "," + std::to_string(at->getRow()) + ")";
            else
                text += "-";
        }
        return text;
    }
    /// The cells of the set row by row, as "(col,row)".
    std::string cellNames(const cSnakeItem::CELLS_SET& _cells) const
    {
        std::string text;
        for (Engine::UInt r = 0; r < board->getRows(); ++r)
            for (Engine::UInt c = 0; c < board->getCols(); ++c)
                if (_cells.count(cell(c, r)))
                    text += (text.empty() ? "(" : " (") + std::to_string(c) + "," + std::to_string(r) + ")";
        return text;
    }
    /// What an item shows for a depth it is given: items of a kind keep their own layer above it.
    static Engine::Float depthOf(Engine::Float _deep, const cItem& _item)
    {
        return _deep + 6.0f * Engine::Float(_item.getColor()) + Engine::Float(_item.getLevel());
    }
    /// The cursor on the centre of a cell.
    void cursorAt(Engine::UInt _col, Engine::UInt _row) { harness().setCursor(int(60 * _col), int(60 * _row)); }
};
} // namespace SnakeScene
