/*
 * Decides when achievements open and keeps the opened flags in step with the player's profile. The
 * records are read from the achievements file in the constructor, while updateAchivementsState()
 * rereads the flags from the profile. checkAchievements() walks a fixed order, isConditionMet()
 * tests the player's progress, and openAchievement() does the opening unless isBlocked() objects.
 * The conditions use the player without a null check, so a player must exist before they are
 * asked.
 */
#include "src/Common/AchievementManager.h"

#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Scavenger.h"
#include "src/Common/AchievementPopup.h"
#include "src/Common/Player.h"
#include "src/Common/Shell.h"
#include "src/Common/TipState.h"

using namespace Engine;

// The order must follow eAchievement: loadXML() and the log line index this table by id, so a
// swapped pair would load each other's records.
const std::array<String, ACHIEVEMENTS_COUNT> achievementIds = {
    "ACHIEVE_MATCH_X_ELEMENTS",
    "ACHIEVE_X_COMBO_MATCH",
    "ACHIEVE_MATCH_CATHED_ITEM_PER_ONE_MOVE",
    "ACHIEVE_MAKE_ALL_TOP_ELEMENTS_PER_LEVEL",
    "ACHIEVE_CRAZY_FROG",
    "ACHIEVE_USEFULL_BOMB",
    "ACHIEVE_UNLOCK_X_ELEMENTS",
    "ACHIEVE_PLAY_X_GOLD_GAMES",
    "ACHIEVE_UPGRADE_ALL",
    "ACHIEVE_GET_ALL_ACHIEVES",
    "ACHIEVE_COMPLETE_GAME",
};

namespace
{
const char* const FILE_NAME = "Achivments/Achievements.xml";
// The last act's completion flag opens the complete-game achievement.
constexpr UInt LAST_ACT = 3;
// The order of the per-frame check.
constexpr eAchievement CHECK_ORDER[] = {
    ACHIEVE_MATCH_X_ELEMENTS,  ACHIEVE_UPGRADE_ALL,           ACHIEVE_GET_ALL_ACHIEVES, ACHIEVE_COMPLETE_GAME,
    ACHIEVE_X_COMBO_MATCH,     ACHIEVE_MATCH_CATHED_ITEM_PER_ONE_MOVE, ACHIEVE_CRAZY_FROG,
    ACHIEVE_USEFULL_BOMB,      ACHIEVE_UNLOCK_X_ELEMENTS,     ACHIEVE_PLAY_X_GOLD_GAMES,
    ACHIEVE_MAKE_ALL_TOP_ELEMENTS_PER_LEVEL,
};

// A missing child gives an empty string; without a string manager the key itself serves as the
// text.
WString translated(iXML* _node, const char* _child)
{
    WString key;
    if (!_node->getNode(_child, key))
        return WString();
    const cStringManager* strings = cStringManager::getInstance();
    return strings ? strings->getString(key) : key;
}

Bool isOnScreen(const cView* _view)
{
    return _view && _view->isShown();
}

Bool isOnScreen(eScreenView _view)
{
    const iShell* shell = iShell::getInstance();
    return shell && isOnScreen(shell->getView(_view));
}

/// A counter against a threshold, both as unsigned 32-bit numbers: a negative threshold is never reached.
Bool reaches(UInt _counter, Long _value)
{
    // With unsigned 32-bit values a threshold of -1 becomes 4294967295, while a threshold of 0 is
    // reached even by a counter of 0.
    return _counter >= static_cast<UInt>(_value);
}
} // namespace

cAchievementManager::cAchievementManager()
{
    TRACE_BEGIN
    m_records.resize(ACHIEVEMENTS_COUNT);
    m_opened.reset();
    m_popup = new cAchievementPopup(nullptr);
    // The destructor does not run for an object whose constructor throws, so a failed load has to
    // free the popup here before the exception goes on.
    try
    {
        loadXML(cResourceManager::getInstance()->getXML(FILE_NAME));
    }
    catch (...)
    {
        delete m_popup; // nothing else owns it yet
        m_popup = nullptr;
        throw;
    }
    updateAchivementsState();
    TRACE_END("cAchievementManager::cAchievementManager()")
}

cAchievementManager::~cAchievementManager() noexcept(false)
{
    TRACE_BEGIN
    if (cView::isValid(m_popup))
        DISCARD(m_popup);
    m_popup = nullptr;
    TRACE_END_UNLESS_UNWINDING("cAchievementManager::~cAchievementManager()")
}

void cAchievementManager::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    for (Int id = 0; id < ACHIEVEMENTS_COUNT; ++id)
    {
        // A fresh record each round: an id without an element in the file gets the defaults, also
        // when the file is loaded again.
        sAchievement record;
        iXML* node = nullptr;
        if (_xml->get(achievementIds[id], node) && node)
        {
            record.id = eAchievement(id);
            fromWString((*node)[L"Icon"], record.icon);
            fromWString((*node)[L"Value"], record.value);
            record.text = translated(node, "Text");
            record.caption = translated(node, "Caption");
        }
        m_records[id] = record;
    }
    TRACE_END("void cAchievementManager::loadXML(iXML* _xml)")
}

Bool cAchievementManager::isAchievementOpened(const eAchievement& _id) const
{
    // The range is tested first because bitset::test() throws for a position outside the set.
    return _id >= 0 && _id < ACHIEVEMENTS_COUNT && m_opened.test(UInt(_id));
}

const sAchievement& cAchievementManager::getAchievementInfo(const eAchievement& _id) const
{
    // Static, because the method returns a reference that must outlive the call.
    static const sAchievement none;
    if (_id < 0 || _id >= ACHIEVEMENTS_COUNT || m_records.size() != ACHIEVEMENTS_COUNT)
        return none;
    return m_records[UInt(_id)];
}

Bool cAchievementManager::isPopupVisible() const
{
    return cView::isValid(m_popup) && isOnScreen(m_popup);
}

Bool cAchievementManager::isBlocked() const
{
    if (isPopupVisible())
        return true;
    if (const iTipState* tutorials = iTipState::getInstance(); tutorials && tutorials->isTipShowing())
        return true;
    if (isOnScreen(eScreenView::Credits) || isOnScreen(eScreenView::MoreGames) ||
        isOnScreen(eScreenView::Achievements))
        return true;
    // Without a player nothing can open; openAchievement() relies on this test and then uses the
    // player unchecked.
    return !cPlayer::getInstance();
}

void cAchievementManager::openAchievement(const eAchievement& _id)
{
    TRACE_BEGIN
    if (_id < 0 || _id >= ACHIEVEMENTS_COUNT || isBlocked())
        return;
    // The profile flag and the local bit are set together, so the two agree without a reload.
    cPlayer::getInstance()->setAchieveTaked(UInt(_id), true);
    m_opened.set(UInt(_id));
    if (cView::isValid(m_popup))
        m_popup->show(_id);
    // A run of the game is followed through its log, as its tips are.
    logToSyslog("Achievement " + achievementIds[_id] + " opened");
    TRACE_END("void cAchievementManager::openAchievement(const eAchievement& _id)")
}

Bool cAchievementManager::isConditionMet(eAchievement _id) const
{
    const cPlayer* player = cPlayer::getInstance();
    const sAchievement record = getAchievementInfo(_id);
    switch (_id)
    {
    case ACHIEVE_MATCH_X_ELEMENTS:
        return reaches(player->getMaxMatchLength(), record.value);
    case ACHIEVE_X_COMBO_MATCH:
        return reaches(player->getMaxComboLength(), record.value);
    case ACHIEVE_MATCH_CATHED_ITEM_PER_ONE_MOVE:
        return player->getFreeCatchedWithOneMove();
    case ACHIEVE_MAKE_ALL_TOP_ELEMENTS_PER_LEVEL:
        return player->getMakeAllTopItemsPerGame();
    case ACHIEVE_CRAZY_FROG:
        return reaches(player->getMaxUsesOfOneFrog(), record.value);
    case ACHIEVE_USEFULL_BOMB:
        return reaches(player->getMaxUnformalsDestroyedByOneBomb(), record.value);
    case ACHIEVE_UNLOCK_X_ELEMENTS:
        return reaches(player->getUnlockedItemsCount(), record.value);
    case ACHIEVE_PLAY_X_GOLD_GAMES:
        return reaches(player->getGoldGamesCount(), record.value);
    case ACHIEVE_UPGRADE_ALL:
        return player->getAllItemsUpgraded();
    case ACHIEVE_GET_ALL_ACHIEVES:
        // Leaves out its own flag, which could otherwise never be set; the other ten must be open,
        // ACHIEVE_COMPLETE_GAME among them.
        for (Int id = 0; id < ACHIEVEMENTS_COUNT; ++id)
            if (id != ACHIEVE_GET_ALL_ACHIEVES && !m_opened.test(UInt(id)))
                return false;
        return true;
    case ACHIEVE_COMPLETE_GAME:
        // The act's flag alone is not enough: the achievement waits until the main menu is on
        // screen.
        return player->getActComplete(LAST_ACT) && isOnScreen(eScreenView::MainMenu);
    default:
        return false;
    }
}

void cAchievementManager::checkAchievements()
{
    TRACE_BEGIN
    if (!cPlayer::getInstance())
        return;
    // The walk ends at the first unopened id whose condition holds, even when openAchievement() is
    // blocked, so later ids wait. If the match-length and combo conditions both hold,
    // ACHIEVE_MATCH_X_ELEMENTS opens first, and ACHIEVE_X_COMBO_MATCH has to wait for a later
    // frame in which the popup is gone.
    for (const eAchievement id : CHECK_ORDER)
    {
        if (m_opened.test(UInt(id)) || !isConditionMet(id))
            continue;
        openAchievement(id);
        return;
    }
    TRACE_END("void cAchievementManager::checkAchievements()")
}

void cAchievementManager::updateAchivementsState()
{
    TRACE_BEGIN
    const cPlayer* player = cPlayer::getInstance();
    // Without a player the flags keep their last values.
    if (!player)
        return;
    // Each flag is written whether true or false, so nothing opened by a previous player remains.
    for (UInt id = 0; id < ACHIEVEMENTS_COUNT; ++id)
        m_opened.set(id, player->getAchieveTaked(id));
    TRACE_END("void cAchievementManager::updateAchivementsState()")
}

void cAchievementManager::hideAchievements()
{
    TRACE_BEGIN
    if (isPopupVisible())
        m_popup->hide();
    TRACE_END("void cAchievementManager::hideAchievements()")
}
