#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <array>

namespace Engine
{
class iXML;
}

/// The achievement ids; ACHIEVEMENTS_COUNT also marks a record the achievements file did not give.
enum eAchievement : Engine::Int
{
    ACHIEVE_MATCH_X_ELEMENTS = 0,
    ACHIEVE_X_COMBO_MATCH,
    ACHIEVE_MATCH_CATHED_ITEM_PER_ONE_MOVE,
    ACHIEVE_MAKE_ALL_TOP_ELEMENTS_PER_LEVEL,
    ACHIEVE_CRAZY_FROG,
    ACHIEVE_USEFULL_BOMB,
    ACHIEVE_UNLOCK_X_ELEMENTS,
    ACHIEVE_PLAY_X_GOLD_GAMES,
    ACHIEVE_UPGRADE_ALL,
    ACHIEVE_GET_ALL_ACHIEVES,
    ACHIEVE_COMPLETE_GAME,
    ACHIEVEMENTS_COUNT,
};

/// The id strings, index = id; each also names the id's element in the achievements file.
extern const std::array<Engine::String, ACHIEVEMENTS_COUNT> achievementIds;

/// One achievement as the achievements file gives it.
struct sAchievement
{
    eAchievement id = ACHIEVEMENTS_COUNT;
    Engine::WString text;    // translated
    Engine::WString caption; // translated
    Engine::String icon;
    Engine::Long value = 0;
};

/// Watches the player's progress for achievements and opens at most one per frame. Waits for the
/// achievement manager: so far it only reads the records of "Achivments/Achievements.xml" (when the
/// data has it) for the achievements screen; no achievement opens and no popup shows.
class cAchievementManager : public Engine::cSingleton<cAchievementManager>
{
public:
    cAchievementManager();
    ~cAchievementManager() noexcept(false) override = default;

    virtual void loadXML(Engine::iXML* _xml);
    /// The record of _id; a record with id ACHIEVEMENTS_COUNT for an id the file lacks or one out of range.
    virtual sAchievement getAchievementInfo(eAchievement _id) const;
    /// The per-frame check.
    virtual void checkAchievements() {}
    /// Hides the popup at once. Waits for cAchievementPopup: nothing shows yet.
    void hideAchievements() {}
    /// Reloads the opened flags from the player's profile.
    void updateAchivementsState() {}

private:
    std::array<sAchievement, ACHIEVEMENTS_COUNT> m_records{};
};
