#pragma once
// A small board of visible cells on the headless engine, with on-screen items placed from colour rows,
// spy rules and a match manager, for frame-by-frame tests of the items.
#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/Matcher.h"
#include "tests/unit/src/Effects/EffectTest.h"
#include "tests/unit/src/Game/Board/BoardText.h"

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ItemScene
{
/// A visible cell that counts how often a search looks at its item.
class cTestCell : public cCell
{
public:
    using cCell::cCell;
    cBasicItem* getItem() const override
    {
        ++looks;
        return cCell::getItem();
    }
    mutable Engine::UInt looks = 0;
};

/// A board whose cells are visible cells 60 units apart and which records what the items ask of it.
class cTestBoard : public cBoard
{
public:
    using cBoard::cBoard;
    using cBoard::deselect;
    using cBoard::fillCell;
    cBasicCell* cellConstructor() override { return new cTestCell(this, this); }

    void select(const cItem& _item) override { selected.push_back(&_item); }
    void deselect(cItem& _item) override { deselected.push_back(&_item); }
    void fillCell(cCell* _cell, cBasicItem::eItemColor _color, cBasicItem::eItemLevel _level,
                  cBasicItem::eItemPrize _prize, cBasicItem::eItemBlock _block) override
    {
        filled.emplace_back(_cell, _color, _level, _prize, _block);
    }
    void putMaximumUpdate(const Engine::UInt& _color) override { maxima.push_back(_color); }
    Engine::Bool isItemKindUsed(const Engine::UInt& _color, const Engine::UInt& _level) const override
    {
        return _color < 6 && _level < 3 && kinds.count({_color, _level}) > 0;
    }
    const Engine::Vector2 getCellSize() const override { return {60.0f, 60.0f}; }

    std::vector<const cItem*> selected, deselected;
    std::vector<std::tuple<cCell*, Engine::UInt, Engine::UInt, Engine::UInt, Engine::UInt>> filled;
    std::vector<Engine::UInt> maxima;
    std::set<std::pair<Engine::UInt, Engine::UInt>> kinds;
};

/// An item whose timings a test sets in whole frames of 125 ms.
class cTestItem : public cItem
{
public:
    explicit cTestItem(Engine::cView* _parent) : cItem(_parent)
    {
        m_interchangeTime = 0.25f;
        m_interchangeBackTime = 0.25f;
        m_incorrectMoveTime = 0.375f;
        m_destroyDelay = 0.25f;
        m_eyesAnimationTime = 0.25f;
        m_eyesOpenDelay = {0.5f, 0.5f};
        m_eyesCloseDelay = {1.0f, 1.0f};
        setSize({60.0f, 60.0f});
    }
    using cItem::m_eyesOpenedByHover;
    using cItem::m_matchDelay;
    using cItem::m_moveDelay;
};

/// What the board loads when it is built: its layout, the match manager's file (typical matches of
/// MatchTime 1 and the given SpecMatches) and plain item files.
inline TestSupport::tDataFiles boardFiles(const std::string& _special)
{
    TestSupport::tDataFiles files{
        {"Game/Board/Board.xml", "<Board cols='1' rows='1'><CellProto/></Board>"},
        {"Game/Board/Matches.xml", "<Matches><SpecMatches " + _special +
                                       "</SpecMatches><TypicalMatch0 MatchTime='1'/><TypicalMatch1 MatchTime='1'/>"
                                       "<TypicalMatch2 MatchTime='1'/><TypicalMatch3 MatchTime='1'/></Matches>"},
        {"Game/Board/Items/item00.xml", "<Item/>"},
        {"Game/Board/Items/Prizes/prize1.xml", "<Prize/>"},
        {"Game/Board/Items/Prizes/prize2.xml", "<Prize/>"}};
    // A bound item needs a life per liana.
    for (const auto& [n, blocker] : {std::pair{"1", "<Blocker/>"}, std::pair{"2", "<Blocker life='1'/>"},
                                     std::pair{"3", "<Blocker life='2'/>"}, std::pair{"4", "<Blocker/>"}})
        files.emplace_back(std::string("Game/Board/Items/Blockers/blocker") + n + ".xml", blocker);
    return files;
}

/// A player with the one item kind the board is built with.
inline std::unique_ptr<cPlayer> boardPlayer()
{
    auto player = std::make_unique<cPlayer>(L"Ann");
    for (Engine::UInt c = 0; c < 6; ++c)
        for (Engine::UInt l = 0; l < 3; ++l)
            player->setItemAvailable(c, l, c == 0 && l == 0);
    return player;
}

/// Every special match length 9: no special match.
inline const std::string NO_SPECIALS =
    "BombMatchLength='9' LineLightningMatchLength='9' CrossLightningMatchLength='9'>";

/// The board's files with _extra after them.
inline TestSupport::tDataFiles boardFiles(const std::string& _special, const TestSupport::tDataFiles& _extra)
{
    TestSupport::tDataFiles files = boardFiles(_special);
    files.insert(files.end(), _extra.begin(), _extra.end());
    return files;
}

/// The scene: 125 ms frames, the given effects, a shown board of _cols x _rows under spy rules and its
/// match manager with typical matches of MatchTime 1.
class cScene
{
public:
    /// _special: the attributes and children of SpecMatches; _extra: more data files.
    cScene(Engine::UInt _cols, Engine::UInt _rows, const std::string& _effects = "<Effects/>",
           const std::string& _special = NO_SPECIALS, const TestSupport::tDataFiles& _extra = {})
        : m_scene(125, _effects, true, boardFiles(_special, _extra)), player(boardPlayer()),
          board(new cTestBoard(m_scene.holder())), matcher(*cMatcher::getInstance())
    {
        board->show();
        board->enable();
        board->setRules(rules);
        board->generateTable(_cols, _rows);
        for (Engine::UInt c = 0; c < _cols; ++c)
            for (Engine::UInt r = 0; r < _rows; ++r)
                cell(c, r)->Engine::cControl::setPosition(Engine::Vector2(60.0f * c, 60.0f * r));
        matcher.setRules(rules);
        cBoard::sPlaying = true;
    }
    ~cScene()
    {
        cBoard::sPlaying = false;
        delete board;
    }

    cCell* cell(Engine::UInt _col, Engine::UInt _row) const
    {
        return dynamic_cast<cCell*>(board->getCell(_col, _row));
    }
    /// An idle item of the colour standing in the cell, registered as the board registers its items.
    cTestItem* put(Engine::UInt _col, Engine::UInt _row, Engine::UInt _color, Engine::UInt _level = 0)
    {
        auto* item = new cTestItem(board);
        item->setColor(cBasicItem::eItemColor(_color));
        item->setLevel(cBasicItem::eItemLevel(_level));
        return place(item, _col, _row);
    }
    /// Stands _item, shown and enabled, in the cell and registers it as the board does its instances.
    template <class tItem> tItem* place(tItem* _item, Engine::UInt _col, Engine::UInt _row)
    {
        cCell* at = cell(_col, _row);
        _item->setCell(at);
        at->setItem(_item);
        _item->setPositionPlain(at->Engine::cControl::getPosition());
        cBoard::sItems.insert(_item);
        _item->show();
        _item->enable();
        return _item;
    }
    /// Items from rows of colour digits, "." for an empty cell; row 0 first.
    void fill(const std::vector<std::string>& _rows)
    {
        for (Engine::UInt r = 0; r < _rows.size(); ++r)
            for (Engine::UInt c = 0; c * 2 < _rows[r].size(); ++c)
                if (_rows[r][c * 2] != '.')
                    put(c, r, Engine::UInt(_rows[r][c * 2] - '0'));
    }
    cTestItem* at(Engine::UInt _col, Engine::UInt _row) const
    {
        return dynamic_cast<cTestItem*>(cell(_col, _row)->getItem());
    }
    /// _count frames; the match manager resolves what is ready after each, as the board's playing
    /// task does.
    void step(Engine::UInt _count = 1, Engine::Bool _resolve = false)
    {
        for (Engine::UInt i = 0; i < _count; ++i)
        {
            m_scene.step();
            if (_resolve)
                matcher.matchAll();
        }
    }
    TestSupport::cEngineHarness& harness() { return m_scene.harness(); }

private:
    TestSupport::cEffectScene m_scene;

public:
    BoardText::cSpyRules rules;
    cEffectsManager effects;
    std::unique_ptr<cPlayer> player;
    cTestBoard* board = nullptr; // deleted by the scene; the match manager with it
    cMatcher& matcher;
};
} // namespace ItemScene
