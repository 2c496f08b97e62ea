#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <array>
#include <map>
#include <vector>

namespace Engine
{
class iXML;
}

/// One stage of an act: the stars that complete it, its crystals and winning score, and the cumulative
/// thresholds of the blocker kinds (locked, bound once, bound twice, blocked) on a 0..1 draw.
struct sStage
{
    Engine::ULong crystals = 0;
    Engine::ULong needStars = 100;
    Engine::ULong winScores = 1000;
    std::array<Engine::Float, 4> thresholds{0.25f, 0.25f, 0.25f, 0.25f};
};

/// The medal times of one difficulty, in seconds of the level's time bar.
struct sRoundTimes
{
    Engine::UInt difficulty = 0;
    Engine::Float bronze = 10.0f;
    Engine::Float silver = 20.0f;
    Engine::Float gold = 30.0f;
    Engine::Float start = 30.0f;
};

/// One upgrade step of one item colour and level.
struct sUpgrade
{
    Engine::ULong Price = 0;
    Engine::ULong CoinPrice = 0; // read, never spent
    Engine::Bool Autobuy = false;
    Engine::UInt NeedHouseCount = 0;
};

/// One value per result of a finished level: no medal, bronze, silver, gold.
struct sMedalValues
{
    Engine::ULong normal = 0;
    Engine::ULong bronze = 0;
    Engine::ULong silver = 0;
    Engine::ULong gold = 0;
};

/// One act of the story with its stages, rewards, medal times and score tables.
struct sAct
{
    Engine::ULong StarsPerHearts = 1;
    Engine::ULong difficulty = 0;
    Engine::ULong minDifficulty = 0;
    Engine::ULong rangeDifficulty = 0;
    Engine::Float blockers = 0.0f;
    Engine::Float blockersPerDifficulty = 0.0f;
    Engine::Bool blockersOnlyStart = false;
    sMedalValues stars;       // paid for a finished level
    sMedalValues bonusStars;  // on top of them
    Engine::Bool multiBonusByDif = false; // bonus stars times the difficulty
    sMedalValues bonusScores;
    std::vector<sRoundTimes> roundTimes; // ascending by difficulty
    std::vector<sStage> stages;
    Engine::ULong crystalScore = 0;
    std::array<std::vector<Engine::ULong>, 3> matchScores; // by item level, then upgrade step
    std::array<Engine::ULong, 5> unblockScores{};          // by item block kind
    Engine::UInt longMatchMin = 0;
    Engine::UInt longMatchMax = 0;
    std::map<Engine::UInt, Engine::Float> longMatch; // score multiplier by match length
    Engine::Float comboTime = 0.0f;
    std::vector<Engine::ULong> comboScores; // by combo number; entry 0 is 0
    Engine::Float ForceCrystalWeight = 0.0f;
    Engine::Float FreeMultiplier = 1.0f;
    Engine::Float BlockedMultiplier = 1.0f;
    Engine::UInt match = 3;    // match length of a plain match
    Engine::UInt upgrade1 = 3; // ... of a first upgrade
    Engine::UInt upgrade2 = 4; // ... of a second upgrade
};

/// The game's tuning, read once from "Balance.xml": item timings, hearts, the acts with their stages and
/// score tables, and the upgrade prices. It also runs the progression rules on top of them; the player's
/// progress itself lives in cPlayer, which the getters consult (0 for act, stage and difficulty without
/// a player). After loading only the random stage and the act-completed flag change.
class cBalance : public Engine::cSingleton<cBalance>
{
public:
    static constexpr Engine::UInt ColoursCount = 6;
    static constexpr Engine::UInt ItemLevelsCount = 3;

    /// Reads "Balance.xml" through the resource manager; a faulty file throws and leaves no balance.
    cBalance();
    ~cBalance() noexcept(false) override = default;

    /// Reads the whole tree; every required element that is missing throws, naming it.
    void loadXML(Engine::iXML* _xml_doc);

    Engine::UInt getCurrentAct() const;
    Engine::UInt getCurrentStage() const;
    Engine::UInt getCurrentDifficulty() const;
    Engine::UInt getActsCount() const;
    /// The act, clamped to the last one.
    const sAct& getAct(Engine::UInt _act) const;
    /// The stage of the act (clamped as getAct); past the last act the random stage is used. The stage
    /// is clamped to the act's stages.
    const sStage& getStage(Engine::UInt _act, Engine::UInt _stage) const;
    Engine::UInt getCurrentWinScores() const;
    Engine::UInt getCurrentCrystalsCount() const;
    Engine::UInt getStageStarsNeed() const;
    Engine::UInt getActMinimalDiffiulty() const;
    Engine::UInt getActRangeDiffiulty() const;
    Engine::ULong getStarsPerHeart() const;
    Engine::Bool isBlockersOnlyStart() const;
    Engine::ULong getLevelNormalStars() const;
    Engine::ULong getLevelBronzeStars() const;
    Engine::ULong getLevelSilverStars() const;
    Engine::ULong getLevelGoldStars() const;
    Engine::ULong getLevelNormalBonusScores() const;
    Engine::ULong getLevelBronzeBonusScores() const;
    Engine::ULong getLevelSilverBonusScores() const;
    Engine::ULong getLevelGoldBonusScores() const;
    Engine::UInt getMatchLengthForMatch() const;
    Engine::UInt getMatchLengthForUpgrade() const;
    Engine::UInt getMatchLengthForUpgrade2() const;
    /// The score for freeing an item of block kind _block (0 free .. 4 blocked).
    Engine::ULong getUnblockScore(Engine::UInt _block) const;
    Engine::ULong getCrystalScore() const;
    const sUpgrade& getUpgrade(Engine::UInt _colour, Engine::UInt _level, Engine::UInt _step) const;
    Engine::UInt getMaxUpgrade(Engine::UInt _colour, Engine::UInt _level) const;

    /// Draws the stage played once the story is over: 0 .. stages of the last act - 1.
    Engine::Int pickRandomStage();

    // Progression: a won level pays stars and scores, which complete stages, and the shop closes acts.
    /// _medal: 0 none, 1 bronze, 2 silver, 3 gold. Needs a current player; saves it.
    void completeLevel(Engine::ULong _scores, Engine::ULong _stars, Engine::UInt _medal);
    void completeStage();
    /// Moves to the next act, or ends the story after the last one; saves the player.
    void completeAct();
    void clearCompletionFlags();
    Engine::Bool isActCompleted() const { return m_actCompleted; }
    void incDifficulty();
    void resetDifficulty();
    Engine::UInt getActMaximumDifficulty() const;

    // Level set-up and scoring, all from the current act and stage.
    Engine::Float getCurrentBlockers() const;
    /// A block kind for one blocker: 0 free, 1 locked, 2 bound once, 3 bound twice, 4 blocked.
    Engine::UInt getBlocker(Engine::Bool _canLocked, Engine::Bool _canBlocked) const;
    /// The crystals' places on the progress bar, as fractions between 0 and 1.
    std::vector<Engine::Float> getCrystals() const;
    sRoundTimes getRoundTimes(Engine::UInt _difficulty) const;
    Engine::Float getBronzeTime() const;
    Engine::Float getSilverTime() const;
    Engine::Float getGoldTime() const;
    Engine::Float getStartTime() const;
    Engine::ULong getMatchScore(Engine::UInt _itemLevel, Engine::UInt _upgradeStep) const;
    /// The multiplier of a match's score by its length.
    Engine::Float getLongMatchScore(Engine::UInt _length) const;
    Engine::ULong getComboMatchScore(Engine::UInt _combo) const;
    Engine::ULong getLevelBronzeBonusStars() const;
    Engine::ULong getLevelSilverBonusStars() const;
    Engine::ULong getLevelGoldBonusStars() const;

    Engine::Bool AutoComboEnable = true;
    Engine::Bool MultiplyStarsBonusByDif = false;
    Engine::Float time = 0.0f; // of a time pack
    Engine::UInt TonusCost = 0;
    Engine::Float MovingSpeed = 600.0f;
    Engine::Float AccelerationSpeed = 0.0f;
    Engine::Float DestroyDelay = 0.3f;
    Engine::Float EyesAnimationTime = 0.3f;
    Engine::Vector2 EyesOpenDelay{0.5f, 0.5f};
    Engine::Vector2 EyesCloseDelay{2.5f, 5.0f};
    Engine::Float InterchangeDistantion = 0.15f;
    Engine::Float InterchangeTime = 0.3f;
    Engine::Float InterchangeBackTime = 0.3f;
    Engine::Float IncorrectMoveTime = 0.3f;
    Engine::Float RestoreFrontTime = 0.3f;
    Engine::Float AfterDestroyWaitTime = 0.5f;
    Engine::ULong OnTellAFriend = 0;
    Engine::ULong OnSubscribe = 0;
    Engine::Int randomStage = 10; // the stage of every level once the story is over
    Engine::Float TimePerHeart = 0.0f;
    Engine::UInt StartHeartsCount = 3;
    Engine::UInt HeartsCount = 5;

private:
    const sAct& currentAct() const;
    const sStage& currentStage() const;
    /// Spends earned stars on stages while the act lasts.
    void spendEarnedStars(Engine::ULong _earned);

    std::vector<sAct> m_acts;
    std::array<std::array<std::vector<sUpgrade>, ItemLevelsCount>, ColoursCount> m_upgrades;
    Engine::Bool m_actCompleted = false;
};
