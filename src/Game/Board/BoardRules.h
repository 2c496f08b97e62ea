#pragma once
#include "src/Game/Board/BasicCell.h"
#include "src/Game/Board/Items/BasicItem.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"

class cBoardPattern;
class cCellTable;
class cMatcher;

/// What the board model asks of the rest of the game: the balance, the match manager (lengths and
/// patterns), the board's flags, the level's score and the special items' silent actions. The
/// standard rules reach the game's singletons; a test binds its own to a cell table (or the match
/// manager) and overrides what it wants to watch, so the model runs without views.
class cBoardRules
{
public:
    using eCellDirection = cBasicCell::eCellDirection;
    using eItemColor = cBasicItem::eItemColor;

    cBoardRules() = default;
    cBoardRules(const cBoardRules&) = delete;
    cBoardRules& operator=(const cBoardRules&) = delete;
    virtual ~cBoardRules() = default;

    /// The rules bound to the game's singletons; they keep no state.
    static cBoardRules& standard();

    // balance of the current act
    virtual Engine::UInt getMatchLength() const;
    virtual Engine::ULong getMatchScore(Engine::UInt _level, Engine::UInt _upgrade) const;
    /// What freeing a blocker of the kind scores.
    virtual Engine::ULong getUnblockScore(Engine::UInt _block) const;
    virtual Engine::Float getLongMatchScore(Engine::UInt _length) const;
    virtual Engine::ULong getComboMatchScore(Engine::UInt _count) const;
    virtual Engine::Bool isAutoComboEnabled() const;
    /// The match length from which a match levels one of its items up.
    virtual Engine::UInt getUpgradeMatchLength() const;
    /// The player has the item kind open; without a player no kind is.
    virtual Engine::Bool isItemAvailable(Engine::UInt _color, Engine::UInt _level) const;

    // the board
    virtual cMatcher* getMatcher() const;
    /// Set while the board's sweep looks for matches: items that may not match automatically stay out.
    virtual Engine::Bool isProcessingMatches() const;
    /// The direction items fall in: the board's when a board exists, also for its logical copies.
    virtual eCellDirection getFallDirection(const cCellTable* _table) const;
    /// The board highlights the colour of a new combo.
    virtual void hintColor(const eItemColor& _color);

    // the level
    virtual void addScore(const Engine::Long& _score);
    /// What the level would count of the score now; the whole score without a level.
    virtual Engine::Long getScoreTaken(const Engine::Long& _score) const;
    /// A swap that made a match costs a step of a step-limited level.
    virtual void decStep();

    // the player's records and tips
    /// The longest match grows to _length once act 0 is complete.
    virtual void raiseMatchRecord(Engine::UInt _length);
    /// The longest combo grows to _count once act 0 is complete.
    virtual void raiseComboRecord(Engine::UInt _count);
    /// The combo tip at _position, once the time-bar tip is learned.
    virtual void offerComboTip(const Engine::Vector2& _position);

    // the special items' actions without visuals; every item they reach is destroyed or recoloured
    virtual void silentBombExplosion(const cBoardPattern& _pattern, cBasicCell* _cell);
    virtual void silentExtinguish(const cBoardPattern& _pattern, cBasicCell* _cell);
    /// The cross: the cell's whole column and row, the cell itself excluded.
    virtual void silentLightningBolt(cBasicCell* _cell);
    /// One line through the cell: from it in the direction and in the opposite one.
    virtual void lightningBolt(cBasicCell* _cell, const eCellDirection& _direction);
};
