/*
 * Connects the board model to the rest of the game. Questions about match lengths, scores and open
 * item kinds go to the balance or the player, score and steps go to the level, and the special
 * actions go to static functions of the item classes. The singletons are looked up at call time
 * and not stored, so an answer follows whichever balance, player, board or level exists at that
 * moment. Where a lookup is tested and finds nothing, a query returns a plain default and an
 * action does nothing.
 */
#include "src/Game/Board/BoardRules.h"

#include "src/Common/Balance.h"
#include "src/Common/Player.h"

#include "src/Game/Board/Board.h"
#include "src/Game/Board/LevelPlay.h"
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Items/Specials/BombItem.h"
#include "src/Game/Board/Items/Specials/ExtinguisherItem.h"
#include "src/Game/Board/Items/Specials/LightningItem.h"
#include "src/Game/Board/Matcher.h"
#include "src/Tutorial/Tutorials.h"

cBoardRules& cBoardRules::standard()
{
    // Built on the first call and kept until the program ends, so the address that cCellTable's
    // constructor stores stays valid while the game runs.
    static cBoardRules rules;
    return rules;
}

// Without a balance (tools, tests that bind no rules) the plainest game: lines of three, no scores.
Engine::UInt cBoardRules::getMatchLength() const
{
    const cBalance* balance = cBalance::getInstance();
    return balance ? balance->getMatchLengthForMatch() : 3;
}

Engine::ULong cBoardRules::getMatchScore(Engine::UInt _level, Engine::UInt _upgrade) const
{
    const cBalance* balance = cBalance::getInstance();
    return balance ? balance->getMatchScore(_level, _upgrade) : 0;
}

Engine::ULong cBoardRules::getUnblockScore(Engine::UInt _block) const
{
    const cBalance* balance = cBalance::getInstance();
    return balance ? balance->getUnblockScore(_block) : 0;
}

// The default here is 1.0, where the other score queries return 0.
Engine::Float cBoardRules::getLongMatchScore(Engine::UInt _length) const
{
    const cBalance* balance = cBalance::getInstance();
    return balance ? balance->getLongMatchScore(_length) : 1.0f;
}

Engine::ULong cBoardRules::getComboMatchScore(Engine::UInt _count) const
{
    const cBalance* balance = cBalance::getInstance();
    return balance ? balance->getComboMatchScore(_count) : 0;
}

Engine::Bool cBoardRules::isAutoComboEnabled() const
{
    const cBalance* balance = cBalance::getInstance();
    return balance && balance->AutoComboEnable;
}

Engine::UInt cBoardRules::getUpgradeMatchLength() const
{
    const cBalance* balance = cBalance::getInstance();
    return balance ? balance->getMatchLengthForUpgrade() : 3;
}

Engine::Bool cBoardRules::isItemAvailable(Engine::UInt _color, Engine::UInt _level) const
{
    const cPlayer* player = cPlayer::getInstance();
    return player && player->getItemAvailable(_color, _level);
}

// The pointer is passed on untested, so a caller has to expect null, as cCellTable::processMatches
// does.
cMatcher* cBoardRules::getMatcher() const
{
    return cMatcher::getInstance();
}

Engine::Bool cBoardRules::isProcessingMatches() const
{
    return cBoard::sProcessingMatches;
}

cBoardRules::eCellDirection cBoardRules::getFallDirection(const cCellTable* _table) const
{
    // The board is asked first, then the given table, and NextRow is the answer when there is
    // neither.
    if (const cBoard* board = cBoard::getInstance())
        return board->getFallDirection();
    return _table ? _table->getFallDirection() : eCellDirection::NextRow;
}

void cBoardRules::hintColor(const eItemColor& _color)
{
    cBoard::hintColor(cBoard::getInstance(), _color);
}

void cBoardRules::addScore(const Engine::Long& _score)
{
    // A zero score never reaches the level, while a negative one does, because the test is for
    // inequality and not for a positive value.
    if (iLevelPlay* level = iLevelPlay::getInstance(); level && _score != 0)
        level->addScore(_score);
}

Engine::Long cBoardRules::getScoreTaken(const Engine::Long& _score) const
{
    const iLevelPlay* level = iLevelPlay::getInstance();
    return level ? level->getScoreTaken(_score) : _score;
}

void cBoardRules::decStep()
{
    // The two counts are independent: a board without a level still counts its step, and a level
    // without a board still loses one.
    if (cBoard* board = cBoard::getInstance())
        board->countStep();
    if (iLevelPlay* level = iLevelPlay::getInstance())
        level->decStep();
}

void cBoardRules::raiseMatchRecord(Engine::UInt _length)
{
    cPlayer* player = cPlayer::getInstance();
    // Only a strictly longer match is stored: with a record of 5, a length of 5 changes nothing
    // and 6 becomes the new record.
    if (player && player->getMaxMatchLength() < _length && player->getActComplete(0))
        player->setMaxMatchLength(_length);
}

void cBoardRules::raiseComboRecord(Engine::UInt _count)
{
    cPlayer* player = cPlayer::getInstance();
    if (player && player->getMaxComboLength() < _count && player->getActComplete(0))
        player->setMaxComboLength(_count);
}

void cBoardRules::offerComboTip(const Engine::Vector2& _position)
{
    TRACE_BEGIN
    cTutorials* tips = cTutorials::getInstance();
    if (!tips || !tips->canShowTip(Tip_GAME_COMBO) || !tips->isTipCompleted(Tip_TIME_BAR))
        return;
    // The tip call gets a local copy, so the caller's const position stays untouched whatever the
    // call does with it.
    Engine::Vector2 target = _position;
    Engine::cRect none;
    tips->tryShowTip(target, none, Tip_GAME_COMBO, nullptr, false, 0, nullptr);
    TRACE_END("void cBoardRules::offerComboTip(const Vector2&)")
}

// This and the next three forward to static functions, so the model can run a special action on a
// cell without holding an item of that class.
void cBoardRules::silentBombExplosion(const cBoardPattern& _pattern, cBasicCell* _cell)
{
    cBombItem::silentBombExplosion(_pattern, _cell);
}

void cBoardRules::silentExtinguish(const cBoardPattern& _pattern, cBasicCell* _cell)
{
    cExtinguisherItem::silentExtingushe(_pattern, _cell);
}

void cBoardRules::silentLightningBolt(cBasicCell* _cell)
{
    cLightningItem::silentLightningBolt(_cell);
}

void cBoardRules::lightningBolt(cBasicCell* _cell, const eCellDirection& _direction)
{
    cLightningItem::lightningBolt(_cell, _direction);
}
