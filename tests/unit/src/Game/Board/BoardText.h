#pragma once
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Items/BasicItem.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace BoardText
{
/// Fills a generated table from text rows, row 0 first (items fall towards the last row). Cells are
/// separated by spaces: "." an empty cell, "#" a closed empty cell, otherwise a colour digit with
/// optional marks: "L" locked, "B" bound once, "D" bound twice, "X" blocked, "M" multicolour,
/// "^" level 1, "^^" level 2, "u<digit>" the upgrade step, "a" not automatchable.
///     fill(table, {"1 1 2",
///                  "2 2L 1"});
void fill(cCellTable& _table, const std::vector<std::string>& _rows);
/// Generates the table to the rows' size first.
void make(cCellTable& _table, const std::vector<std::string>& _rows);
/// The board as rows of colour digits and "." (marks left out), the same form fill reads.
std::vector<std::string> colours(const cCellTable& _table);
/// A description parsed from one cell text.
cBasicItem* parseItem(const std::string& _text);
cBasicItem* at(const cCellTable& _table, Engine::UInt _col, Engine::UInt _row);

/// Rules for tests: a settable match length and sweep flag, and silent actions that are recorded and
/// (unless told otherwise) run as the game runs them.
class cSpyRules : public cBoardRules
{
public:
    struct sCall
    {
        std::string action; // "bomb", "extinguish", "cross", "line"
        Engine::cPoint2 cell;
        eCellDirection direction = eCellDirection::NoDirection;
        Engine::UInt patternPoints = 0;
        friend bool operator==(const sCall&, const sCall&) = default;
    };

    Engine::UInt matchLength = 3;
    Engine::Bool processing = false;
    Engine::Bool runActions = true;
    std::vector<sCall> calls;
    std::vector<Engine::Long> scores;
    std::vector<eItemColor> hints;
    // balance: score per level, factor per length, combo scores
    Engine::ULong levelScore[3] = {10, 20, 30};
    Engine::Float longFactor = 1.0f;
    Engine::Float longFactorFrom4 = 1.5f;
    Engine::ULong comboScore = 100;
    Engine::ULong unblockScore[5] = {0, 0, 0, 0, 0}; // by block kind
    Engine::Bool autoCombo = false;
    Engine::UInt upgradeLength = 3;
    Engine::UInt steps = 0;
    std::vector<std::pair<Engine::UInt, Engine::UInt>> available; // colour, level the player has

    Engine::UInt getMatchLength() const override { return matchLength; }
    Engine::Bool isProcessingMatches() const override { return processing; }
    Engine::ULong getMatchScore(Engine::UInt _level, Engine::UInt _upgrade) const override
    {
        return levelScore[_level % 3] + _upgrade;
    }
    Engine::Float getLongMatchScore(Engine::UInt _length) const override
    {
        return _length >= 4 ? longFactorFrom4 : longFactor;
    }
    Engine::ULong getComboMatchScore(Engine::UInt _count) const override { return comboScore * (_count + 1); }
    Engine::Bool isAutoComboEnabled() const override { return autoCombo; }
    Engine::UInt getUpgradeMatchLength() const override { return upgradeLength; }
    Engine::Bool isItemAvailable(Engine::UInt _color, Engine::UInt _level) const override
    {
        return std::find(available.begin(), available.end(), std::make_pair(_color, _level)) != available.end();
    }
    void decStep() override { ++steps; }
    void hintColor(const eItemColor& _color) override { hints.push_back(_color); }
    void addScore(const Engine::Long& _score) override { scores.push_back(_score); }
    Engine::ULong getUnblockScore(Engine::UInt _block) const override { return _block < 5 ? unblockScore[_block] : 0; }
    void silentBombExplosion(const cBoardPattern& _pattern, cBasicCell* _cell) override;
    void silentExtinguish(const cBoardPattern& _pattern, cBasicCell* _cell) override;
    void silentLightningBolt(cBasicCell* _cell) override;
    void lightningBolt(cBasicCell* _cell, const eCellDirection& _direction) override;
};
} // namespace BoardText

#include "engine/files/XML.h"

#include <memory>

namespace BoardText
{
/// An XML document parsed from text in memory, without the file manager.
std::unique_ptr<Engine::cXML> parseXML(const std::string& _text);
} // namespace BoardText
