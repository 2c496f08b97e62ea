// The getters and the progression rules on top of the tables that BalanceLoad.cpp reads.
//
// Progress lives in the player: the current stage runs from 0 up to the act's stage count, where the
// act is finished but stays current until the shop closes it (completeAct); the current act runs up to
// the act count, where the story is over and every level plays a random stage of the last act. Earned
// stars pay for stages while the act lasts; the act-completed flag stops that spending.
#include "src/Common/Balance.h"

#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/resources/ResourceManager.h"
#include "src/Common/Player.h"

#include <algorithm>

using namespace Engine;

cBalance::cBalance()
{
    TRACE_BEGIN
    loadXML(cResourceManager::getInstance()->getXML("Balance.xml"));
    TRACE_END("cBalance::cBalance()")
}

UInt cBalance::getCurrentAct() const
{
    const cPlayer* player = cPlayer::getInstance();
    return player ? player->getCurrentAct() : 0;
}

UInt cBalance::getCurrentStage() const
{
    const cPlayer* player = cPlayer::getInstance();
    return player ? player->getCurrentStage() : 0;
}

UInt cBalance::getCurrentDifficulty() const
{
    const cPlayer* player = cPlayer::getInstance();
    return player ? static_cast<UInt>(player->getDifficulty()) : 0;
}

UInt cBalance::getActsCount() const
{
    return static_cast<UInt>(m_acts.size());
}

const sAct& cBalance::getAct(UInt _act) const
{
    return m_acts.at(std::min<std::size_t>(_act, m_acts.size() - 1));
}

const sStage& cBalance::getStage(UInt _act, UInt _stage) const
{
    const sAct& act = getAct(_act);
    Int stage = static_cast<Int>(_stage);
    if (_act >= m_acts.size())
        stage = randomStage;
    // The random stage comes from the profile too: keep it inside the act at both ends.
    stage = std::clamp(stage, 0, static_cast<Int>(act.stages.size()) - 1);
    return act.stages.at(static_cast<std::size_t>(stage));
}

const sAct& cBalance::currentAct() const
{
    return getAct(getCurrentAct());
}

const sStage& cBalance::currentStage() const
{
    return getStage(getCurrentAct(), getCurrentStage());
}

UInt cBalance::getCurrentWinScores() const
{
    return static_cast<UInt>(currentStage().winScores);
}

UInt cBalance::getCurrentCrystalsCount() const
{
    return static_cast<UInt>(currentStage().crystals);
}

UInt cBalance::getStageStarsNeed() const
{
    return static_cast<UInt>(currentStage().needStars);
}

UInt cBalance::getActMinimalDiffiulty() const
{
    return static_cast<UInt>(currentAct().minDifficulty);
}

UInt cBalance::getActRangeDiffiulty() const
{
    return static_cast<UInt>(currentAct().rangeDifficulty);
}

ULong cBalance::getStarsPerHeart() const
{
    return currentAct().StarsPerHearts;
}

Bool cBalance::isBlockersOnlyStart() const
{
    return currentAct().blockersOnlyStart;
}

ULong cBalance::getLevelNormalStars() const
{
    return currentAct().stars.normal;
}

ULong cBalance::getLevelBronzeStars() const
{
    return currentAct().stars.bronze;
}

ULong cBalance::getLevelSilverStars() const
{
    return currentAct().stars.silver;
}

ULong cBalance::getLevelGoldStars() const
{
    return currentAct().stars.gold;
}

ULong cBalance::getLevelNormalBonusScores() const
{
    return currentAct().bonusScores.normal;
}

ULong cBalance::getLevelBronzeBonusScores() const
{
    return currentAct().bonusScores.bronze;
}

ULong cBalance::getLevelSilverBonusScores() const
{
    return currentAct().bonusScores.silver;
}

ULong cBalance::getLevelGoldBonusScores() const
{
    return currentAct().bonusScores.gold;
}

UInt cBalance::getMatchLengthForMatch() const
{
    return currentAct().match;
}

UInt cBalance::getMatchLengthForUpgrade() const
{
    return currentAct().upgrade1;
}

UInt cBalance::getMatchLengthForUpgrade2() const
{
    return currentAct().upgrade2;
}

ULong cBalance::getUnblockScore(UInt _block) const
{
    return currentAct().unblockScores.at(_block);
}

ULong cBalance::getCrystalScore() const
{
    return currentAct().crystalScore;
}

const sUpgrade& cBalance::getUpgrade(UInt _colour, UInt _level, UInt _step) const
{
    return m_upgrades.at(_colour).at(_level).at(_step);
}

UInt cBalance::getMaxUpgrade(UInt _colour, UInt _level) const
{
    return static_cast<UInt>(m_upgrades.at(_colour).at(_level).size()) - 1;
}

Int cBalance::pickRandomStage()
{
    const Float count = m_acts.empty() ? 8.0f : static_cast<Float>(m_acts.back().stages.size());
    const Float unit = static_cast<Float>(nextRandom()) * (1.0f / 32768.0f);
    randomStage = static_cast<Int>(unit * count);
    return randomStage;
}
