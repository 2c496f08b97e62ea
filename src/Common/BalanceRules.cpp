// The progression, difficulty and scoring rules of cBalance.
#include "src/Common/Balance.h"

#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "src/Common/Player.h"

#include <algorithm>

using namespace Engine;

// Books a won level. Gold raises the difficulty, silver leaves it, and bronze or no medal puts it
// back to the act's minimum. The three medal counters are streaks: each grows with its own medal
// and falls to 0 with another result.
void cBalance::completeLevel(ULong _scores, ULong _stars, UInt _medal)
{
    TRACE_BEGIN
    cPlayer* player = cPlayer::getInstance();
    if (!player)
        return;
    player->setLevelsComplete(player->getLevelsComplete() + 1);
    // A flag still set from before would stop spendEarnedStars from buying anything.
    m_actCompleted = false;
    player->setStars(player->getStars() + _stars);
    player->setScores(player->getScores() + _scores);
    if (_medal == 3)
    {
        player->setGoldGamesCount(player->getGoldGamesCount() + 1);
        incDifficulty();
    }
    else
        player->setGoldGamesCount(0);
    if (_medal == 2)
        player->setSilverGamesCount(player->getSilverGamesCount() + 1);
    else
        player->setSilverGamesCount(0);
    if (_medal == 1)
    {
        player->setBronzeGamesCount(player->getBronzeGamesCount() + 1);
        resetDifficulty();
    }
    else
        player->setBronzeGamesCount(0);
    if (_medal == 0)
        resetDifficulty();
    // Stars left from earlier levels count too. The save comes last so that it includes the stages
    // bought here.
    spendEarnedStars(player->getEarnedStars() + _stars);
    cPlayer::save();
    TRACE_END("void cBalance::completeLevel(ULong _scores, ULong _stars, UInt _medal)")
}

// Needs a current player, which both callers check. With 250 stars and stages costing 100 each,
// two stages are completed and 50 stars stay for later.
void cBalance::spendEarnedStars(ULong _earned)
{
    cPlayer* player = cPlayer::getInstance();
    player->setEarnedStars(_earned);
    while (!m_actCompleted && _earned >= getStageStarsNeed())
    {
        // The price must be taken off before completeStage, which moves on to a stage that may
        // cost something else. Stages priced at 0 cannot loop forever, as the last one sets the
        // flag.
        _earned -= getStageStarsNeed();
        player->setEarnedStars(_earned);
        completeStage();
    }
}

void cBalance::completeStage()
{
    cPlayer* player = cPlayer::getInstance();
    if (!player)
        return;
    const UInt count = static_cast<UInt>(currentAct().stages.size());
    // In an act of 8 stages, finishing stage 7 gives 8, which equals the count and completes the
    // act; the minimum keeps it there.
    const UInt stage = std::min(player->getCurrentStage() + 1, count);
    player->setCurrentStage(stage);
    if (stage == count)
        m_actCompleted = true;
}

void cBalance::completeAct()
{
    TRACE_BEGIN
    m_actCompleted = true;
    cPlayer* player = cPlayer::getInstance();
    if (!player)
        return;
    // The old act must be marked before setCurrentAct changes what getCurrentAct returns.
    player->setActComplete(getCurrentAct(), true);
    player->setCurrentStage(0);
    const UInt act = getCurrentAct() + 1;
    player->setCurrentAct(act);
    if (act < getActsCount())
    {
        // Each new act brings one more item colour into play.
        static const UInt unlockedColour[] = {0, 0, 3, 5};
        // Keeps the index inside the table: act 1 unlocks colour 0, act 2 colour 3 and act 3
        // colour 5; later acts unlock none.
        if (act >= 1 && act <= 3)
        {
            const UInt colour = unlockedColour[act];
            player->setItemAvailable(colour, 0, true);
            player->setItemUpgrade(colour, 0, 0);
            player->setItemUpgraded(colour, 0, true);
        }
        // The current act has already moved on, so this is the new act's minimum.
        player->setMinDifficulty(getActMinimalDiffiulty());
        player->setDifficulty(getActMinimalDiffiulty());
        // Lowered for a moment so that leftover stars can buy stages of the new act, then raised
        // again, so isActCompleted stays true until clearCompletionFlags or the next won level.
        m_actCompleted = false;
        spendEarnedStars(player->getEarnedStars());
        m_actCompleted = true;
    }
    else
        player->setStoryComplete(true);
    cPlayer::save();
    TRACE_END("void cBalance::completeAct()")
}

void cBalance::clearCompletionFlags()
{
    m_actCompleted = false;
}

UInt cBalance::getActMaximumDifficulty() const
{
    const cPlayer* player = cPlayer::getInstance();
    // The player's own minimum goes before the act's: a minimum of 3 and a range of 4 allow up to
    // 7.
    const ULong minimal = player ? player->getMinDifficulty() : currentAct().minDifficulty;
    return static_cast<UInt>(minimal + currentAct().rangeDifficulty);
}

void cBalance::incDifficulty()
{
    cPlayer* player = cPlayer::getInstance();
    if (!player)
        return;
    // Raised to the act's minimum first and capped second, so the maximum wins if the two
    // disagree.
    ULong difficulty = std::max<ULong>(player->getDifficulty() + 1, currentAct().minDifficulty);
    difficulty = std::min<ULong>(difficulty, getActMaximumDifficulty());
    player->setDifficulty(difficulty);
}

void cBalance::resetDifficulty()
{
    if (cPlayer* player = cPlayer::getInstance())
        player->setDifficulty(currentAct().minDifficulty);
}

Float cBalance::getCurrentBlockers() const
{
    const UInt difficulty = getCurrentDifficulty();
    const sAct& act = currentAct();
    // The whole-number division makes this half the difficulty rounded up: 5 - 2 = 3. With 2
    // blockers and 0.5 per difficulty that gives 3.5.
    return act.blockers + act.blockersPerDifficulty * static_cast<Float>(difficulty - difficulty / 2);
}

UInt cBalance::getBlocker(Bool _canLocked, Bool _canBlocked) const
{
    const std::array<Float, 4>& t = currentStage().thresholds;
    // Kinds that are not allowed are cut off the ends of the draw. With thresholds 0.1, 0.3, 0.3
    // and 0.6 and no locked kind, the draw starts at 0.1: 0.2 gives kind 2 and 0.5 gives kind 4.
    const Float high = _canBlocked ? t[3] : t[2];
    const Float low = _canLocked ? 0.0f : t[0];
    const Float r = randomFloat(low, high, 0.0f);
    // A kind is drawn only when it has room of its own above the threshold before it.
    if (_canLocked && t[0] > 0.0f && r <= t[0])
        return 1;
    if (t[1] > t[0] && r <= t[1])
        return 2;
    if (t[2] > t[1] && r <= t[2])
        return 3;
    if (_canBlocked && t[3] > t[2] && r <= t[3])
        return 4;
    // Reached when no allowed kind has room, as with four thresholds of 0.
    return 0;
}

std::vector<Float> cBalance::getCrystals() const
{
    const UInt count = getCurrentCrystalsCount();
    // Three crystals stand at 0.25, 0.5 and 0.75. The extra 1 keeps the last one off the end of
    // the bar and avoids a division by 0 without crystals.
    const Float step = 1.0f / static_cast<Float>(count + 1);
    std::vector<Float> places;
    for (UInt k = 1; k <= count; ++k)
        places.push_back(static_cast<Float>(k) * step);
    return places;
}

sRoundTimes cBalance::getRoundTimes(UInt _difficulty) const
{
    const std::vector<sRoundTimes>& list = currentAct().roundTimes;
    // A difficulty below the first entry uses that entry. With entries for 0, 3 and 6, difficulty
    // 4 uses the one for 3.
    sRoundTimes result = list.front();
    for (const sRoundTimes& times : list)
    {
        if (times.difficulty > _difficulty)
            break;
        result = times;
    }
    return result;
}

Float cBalance::getBronzeTime() const
{
    return getRoundTimes(getCurrentDifficulty()).bronze;
}

Float cBalance::getSilverTime() const
{
    return getRoundTimes(getCurrentDifficulty()).silver;
}

Float cBalance::getGoldTime() const
{
    return getRoundTimes(getCurrentDifficulty()).gold;
}

Float cBalance::getStartTime() const
{
    return getRoundTimes(getCurrentDifficulty()).start;
}

ULong cBalance::getMatchScore(UInt _itemLevel, UInt _upgradeStep) const
{
    const std::vector<ULong>& list = currentAct().matchScores.at(_itemLevel);
    if (list.empty())
        return 0;
    // Steps past the end of the list earn the last score.
    return _upgradeStep < list.size() ? list[_upgradeStep] : list.back();
}

Float cBalance::getLongMatchScore(UInt _length) const
{
    const sAct& act = currentAct();
    if (_length < act.longMatchMin)
        return 1.0f;
    // With min 4 and max 6, length 3 gives 1 and length 9 the multiplier of 6.
    return act.longMatch.at(std::min(_length, act.longMatchMax));
}

ULong cBalance::getComboMatchScore(UInt _combo) const
{
    const std::vector<ULong>& list = currentAct().comboScores;
    // Longer combos than the table covers keep earning its last score.
    return list.at(std::min<std::size_t>(_combo, list.size() - 1));
}

namespace
{
ULong bonusStars(const sAct& _act, ULong _bonus, UInt _difficulty)
{
    // With the multiplier on, a bonus of 10 pays 30 at difficulty 3 and nothing at difficulty 0.
    return _act.multiBonusByDif ? _bonus * _difficulty : _bonus;
}
} // namespace

ULong cBalance::getLevelBronzeBonusStars() const
{
    return bonusStars(currentAct(), currentAct().bonusStars.bronze, getCurrentDifficulty());
}

ULong cBalance::getLevelSilverBonusStars() const
{
    return bonusStars(currentAct(), currentAct().bonusStars.silver, getCurrentDifficulty());
}

ULong cBalance::getLevelGoldBonusStars() const
{
    return bonusStars(currentAct(), currentAct().bonusStars.gold, getCurrentDifficulty());
}
