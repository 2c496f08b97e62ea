#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <array>
#include <bitset>
#include <vector>

namespace Engine
{
class iXML;
}
class cAchievementPopup;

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
    Engine::Long value = 0; // the threshold of a counter condition
    Engine::WString postText;    // nothing fills or reads these two
    Engine::WString postCaption;
};

/// The game's eleven achievements: their records from "Achivments/Achievements.xml" and which ones the
/// current player has opened. Once a frame it tests the player's counters against the thresholds and
/// opens at most one, which sets its profile flag, plays "AchievementGet" and shows the popup. Nothing
/// opens while the popup, a tip window, the credits, the more-games or the achievements screen is up;
/// the condition still holds on the next frame, so the achievement opens as soon as nothing blocks it.
class cAchievementManager : public Engine::cSingleton<cAchievementManager>
{
public:
    /// Makes the popup (a root view), reads the achievements file and the player's opened flags.
    cAchievementManager();
    /// The popup goes to the deferred deletion.
    ~cAchievementManager() noexcept(false) override;

    virtual void loadXML(Engine::iXML* _xml);
    virtual Engine::Bool isAchievementOpened(const eAchievement& _id) const;
    /// Opens the achievement unless the moment is blocked; a blocked call leaves nothing behind.
    virtual void openAchievement(const eAchievement& _id);
    /// The record of _id; an empty record (id ACHIEVEMENTS_COUNT) for an id out of range.
    virtual const sAchievement& getAchievementInfo(const eAchievement& _id) const;
    /// The per-frame check: the first unopened achievement, in a fixed order, whose condition holds.
    virtual void checkAchievements();
    /// Reloads the opened flags from the player's profile; nothing without a player.
    virtual void updateAchivementsState();
    /// Hides the popup at once when it is on screen.
    void hideAchievements();

    cAchievementPopup* getPopup() const { return m_popup; }
    /// The popup is on screen.
    Engine::Bool isPopupVisible() const;

private:
    Engine::Bool isConditionMet(eAchievement _id) const;
    Engine::Bool isBlocked() const;

    std::vector<sAchievement> m_records;
    std::bitset<ACHIEVEMENTS_COUNT> m_opened;
    cAchievementPopup* m_popup = nullptr; // a root view: not owned by a parent
};
