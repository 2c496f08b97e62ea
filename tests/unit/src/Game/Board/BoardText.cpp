/*
 * Turns small text drawings into boards and back, so a test can state a position and compare the
 * outcome as strings. make sizes the table and hands over to fill, which splits a row into cell
 * texts and lets parseItem build an item for a cell; colours goes the other way and keeps only the
 * colours. The spy rules log an action before passing it on to the real rules, and parseXML
 * supplies documents for tests that load a cell from a prototype.
 */
#include "tests/unit/src/Game/Board/BoardText.h"

#include "src/Game/Board/BoardPattern.h"

#include <sstream>
#include <stdexcept>

namespace BoardText
{
namespace
{
// Runs of spaces count as one separator and a blank row gives no cells, because >> skips
// whitespace.
std::vector<std::string> split(const std::string& _row)
{
    std::istringstream in(_row);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;)
        cells.push_back(cell);
    return cells;
}
} // namespace

cBasicItem* parseItem(const std::string& _text)
{
    // The empty check has to come first, since the others read _text[0]. "." and "#" fail here as
    // well, so fill filters them out before it calls.
    if (_text.empty() || _text[0] < '0' || _text[0] > '5')
        throw std::invalid_argument("not an item: " + _text);
    auto* item = new cBasicItem(cBasicItem::eItemColor(_text[0] - '0'), cBasicItem::eItemLevel(0));
    for (std::size_t i = 1; i < _text.size(); ++i)
    {
        switch (_text[i])
        {
        case 'L': item->setBlock(cBasicItem::Locked); break;
        case 'B': item->setBlock(cBasicItem::BoundOnce); break;
        case 'D': item->setBlock(cBasicItem::BoundTwice); break;
        case 'X': item->setBlock(cBasicItem::Blocked); break;
        case 'M': item->setMulticolor(true); break;
        case 'a': item->setAutomatchable(false); break;
        // Levels count up from the 0 set above: "3^^" passes here twice and ends at level 2.
        case '^': item->setLevel(cBasicItem::eItemLevel(item->getLevel() + 1)); break;
        // ++i takes the digit together with the u, so the switch does not see it as a mark: "1u2^"
        // sets upgrade 2, then raises the level to 1.
        case 'u': item->setUpgrade(Engine::UInt(_text.at(++i) - '0')); break;
        default: delete item; throw std::invalid_argument("unknown mark in " + _text);
        }
    }
    return item;
}

void fill(cCellTable& _table, const std::vector<std::string>& _rows)
{
    for (Engine::UInt row = 0; row < _rows.size(); ++row)
    {
        const std::vector<std::string> cells = split(_rows[row]);
        for (Engine::UInt col = 0; col < cells.size(); ++col)
        {
            cBasicCell* cell = _table.getCell(col, row);
            // getCell gives null past either edge, so a row too many ends here with the same
            // message. Cells filled before the throw keep their items.
            if (!cell)
                throw std::invalid_argument("row " + std::to_string(row) + " is wider than the table");
            if (cells[col] == "#")
                cell->setClosed(true);
            // Skipping leaves the cell as it is: "." neither removes an item put there earlier nor
            // reopens a closed cell.
            if (cells[col] == "." || cells[col] == "#")
                continue;
            cBasicItem* item = parseItem(cells[col]);
            // The link is set from both ends, because setItem does not tell the item which cell it
            // is in.
            item->setCell(cell);
            cell->setItem(item);
        }
    }
}

void make(cCellTable& _table, const std::vector<std::string>& _rows)
{
    // The first row alone fixes the width: a longer row below it makes fill throw, a shorter one
    // leaves its last cells empty.
    _table.generateTable(_rows.empty() ? 0 : Engine::UInt(split(_rows[0]).size()), Engine::UInt(_rows.size()));
    fill(_table, _rows);
}

std::vector<std::string> colours(const cCellTable& _table)
{
    std::vector<std::string> rows;
    for (Engine::UInt row = 0; row < _table.getRows(); ++row)
    {
        std::string text;
        for (Engine::UInt col = 0; col < _table.getCols(); ++col)
        {
            if (col)
                text += ' ';
            const cBasicItem* item = _table.getCell(col, row)->getItem();
            text += item ? char('0' + item->getColor()) : '.';
        }
        rows.push_back(text);
    }
    return rows;
}

// Null means either a position off the table or a cell without an item.
cBasicItem* at(const cCellTable& _table, Engine::UInt _col, Engine::UInt _row)
{
    const cBasicCell* cell = _table.getCell(_col, _row);
    return cell ? cell->getItem() : nullptr;
}

void cSpyRules::silentBombExplosion(const cBoardPattern& _pattern, cBasicCell* _cell)
{
    // The entry goes in before the base runs, so anything recorded during the action follows it in
    // calls.
    calls.push_back({"bomb", _cell->getPosition(), eCellDirection::NoDirection, Engine::UInt(_pattern.getPoints().size())});
    // The qualified name reaches the base version; a plain call would enter this override again
    // without end.
    if (runActions)
        cBoardRules::silentBombExplosion(_pattern, _cell);
}

void cSpyRules::silentExtinguish(const cBoardPattern& _pattern, cBasicCell* _cell)
{
    calls.push_back({"extinguish", _cell->getPosition(), eCellDirection::NoDirection,
                     Engine::UInt(_pattern.getPoints().size())});
    if (runActions)
        cBoardRules::silentExtinguish(_pattern, _cell);
}

void cSpyRules::silentLightningBolt(cBasicCell* _cell)
{
    // The cross's two bolts go unrecorded: this call stands for them.
    calls.push_back({"cross", _cell->getPosition(), eCellDirection::NoDirection, 0});
    if (runActions)
        cBoardRules::silentLightningBolt(_cell);
}

void cSpyRules::lightningBolt(cBasicCell* _cell, const eCellDirection& _direction)
{
    calls.push_back({"line", _cell->getPosition(), _direction, 0});
    if (runActions)
        cBoardRules::lightningBolt(_cell, _direction);
}
} // namespace BoardText

namespace BoardText
{
std::unique_ptr<Engine::cXML> parseXML(const std::string& _text)
{
    auto document = std::make_unique<Engine::cXML>();
    Engine::String error;
    if (!Engine::cXML::readFromMemory(error, document.get(), reinterpret_cast<const Engine::Byte*>(_text.data()),
                                      _text.size()))
        throw std::invalid_argument("XML does not parse: " + error);
    return document;
}
} // namespace BoardText
