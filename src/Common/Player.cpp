/*
 * Gives typed access to the player's progress, which lives in the profile's global tables and not
 * in this class. One macro list of rows produces the key table, the initial values, the reset and
 * each getter and setter, so these stay in step. A value's row decides its key, its table and how
 * many indices it takes. Constructing a player opens a profile and destroying it closes that
 * profile, while save and saveChanges write the profile out.
 */
#include "src/Common/Player.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/files/Profile.h"
#include "src/Common/AchievementManager.h"
#include "src/Common/RunningLevel.h"
#include "src/Common/TipState.h"

#include <map>

using namespace Engine;

namespace
{
// Declared without a general definition, so a row whose type has no table below fails to build.
// Each type has a separate table, and equal keys of different types therefore do not clash.
template <class T> std::map<String, T>& tableOf();
template <> std::map<String, ULong>& tableOf<ULong>()
{
    return profileULongProps;
}
template <> std::map<String, UInt>& tableOf<UInt>()
{
    return profileUIntProps;
}
template <> std::map<String, Int>& tableOf<Int>()
{
    return profileIntProps;
}
template <> std::map<String, Bool>& tableOf<Bool>()
{
    return profileBoolProps;
}
template <> std::map<String, Float>& tableOf<Float>()
{
    return profileFloatProps;
}

// Calls _set once per index that initialisation covers.
template <cPlayer::eIndex Shape, class F> void forEachIndex(F&& _set)
{
    // The branches are chosen at compile time because the callback accepts just the number of
    // indices its shape has. A run-time test would also compile calls such as a plain setter with
    // two indices.
    if constexpr (Shape == cPlayer::eIndex::Plain)
        _set();
    else if constexpr (Shape == cPlayer::eIndex::ColourLevel)
    {
        for (UInt colour = 0; colour < cPlayer::ColoursCount; ++colour)
            for (UInt level = 0; level < cPlayer::ItemLevelsCount; ++level)
                _set(colour, level);
    }
    else
    {
        for (UInt index = 0; index < cPlayer::indexCount(Shape); ++index)
            _set(index);
    }
}

// Plain and single-index values start at zero or false; the number of indices passed selects the
// overload.
template <class T> T initialValue(cPlayer::eInitial)
{
    return T{};
}
template <class T> T initialValue(cPlayer::eInitial, UInt)
{
    return T{};
}
template <class T> T initialValue(cPlayer::eInitial _initial, UInt _colour, UInt _level)
{
    // Under StartColours the entries (1, 0), (2, 0) and (4, 0) start at 1. Others, such as (3, 0)
    // or (1, 1), start at 0, as does everything under another initial kind.
    const Bool startColour = _level == 0 && (_colour == 1 || _colour == 2 || _colour == 4);
    return static_cast<T>(_initial == cPlayer::eInitial::StartColours && startColour);
}
} // namespace

const std::array<cPlayer::sKey, cPlayer::KEY_COUNT>& cPlayer::keys()
{
#define SUNSTONES_PLAYER_ROW(Name, Key, Type, Shape, Initial, Reset)                                    \
    sKey{Key, eTable::Type, eIndex::Shape, eInitial::Initial, Reset},
    // Built once, on the first call, with the rows in the order of the macro list.
    static const std::array<sKey, KEY_COUNT> table = {{SUNSTONES_PLAYER_KEYS(SUNSTONES_PLAYER_ROW)}};
#undef SUNSTONES_PLAYER_ROW
    return table;
}

UInt cPlayer::indexCount(eIndex _index)
{
    switch (_index)
    {
    case eIndex::Plain:
        return 0;
    case eIndex::Act:
        return 4;
    case eIndex::House:
        return 50;
    case eIndex::ColourLevel:
        // Counts the colours alone, not the colour and level pairs, so forEachIndex walks this
        // shape with loops of its own.
        return ColoursCount;
    case eIndex::Achievement:
        return 15;
    case eIndex::Tip:
        return 43;
    }
    // Reached just by a value outside the enumeration.
    return 0;
}

String cPlayer::composeKey(const char* _key)
{
    return _key;
}

String cPlayer::composeKey(const char* _key, UInt _index)
{
    return String(_key) + "_" + toString(_index);
}

String cPlayer::composeKey(const char* _key, UInt _colour, UInt _level)
{
    // The separators keep index pairs apart: (1, 12) gives "_1_12" and (11, 2) gives "_11_2",
    // while plain joining would give "112" for both. Getters and setters build their keys here, so
    // they meet at the same entry.
    return String(_key) + "_" + toString(_colour) + "_" + toString(_level);
}

cPlayer::cPlayer(const WString& _name)
{
    TRACE_BEGIN
    profileInitCallback = &cPlayer::profileInitFunc;
    WString name = _name;
    // A given name wins. Otherwise, where headers exist, the open profile's name is used, or the
    // current user's if none is open. Without headers the name comes from the constants, with
    // "Default" as the last resort.
    if (name.empty())
    {
        if (cProfile::isHeadersExist())
        {
            if (cProfile* open = cProfile::getInstance())
            {
                // The name is copied before the profile that holds it is deleted. The old profile
                // has to go because a new one is created below.
                name = open->m_name;
                delete open;
            }
            else
                name = cProfile::getCurrentUserName();
        }
        else
        {
            if (cConstants* constants = cConstants::getInstance())
                constants->getPropertyT("game", "DefaultPlayerName", name);
            if (name.empty())
                name = L"Default";
        }
    }
    // The pointer is not kept: the profile is reached through getInstance, and the destructor
    // deletes it.
    new cProfile(name);
    if (cAchievementManager* achievements = cAchievementManager::getInstance())
        achievements->updateAchivementsState();
    if (iTipState* tutorials = iTipState::getInstance())
        tutorials->updateTutorial();
    TRACE_END("cPlayer::cPlayer( const WString& _name )")
}

cPlayer::~cPlayer() noexcept(false)
{
    TRACE_BEGIN
    delete cProfile::getInstance();
    TRACE_END_UNLESS_UNWINDING("cPlayer::~cPlayer()")
}

void cPlayer::profileInitFunc()
{
    TRACE_BEGIN
    cPlayer* player = getInstance();
    if (!player)
        return;
// Rows marked Reset are left to the reset() call at the end, so no row is written twice. A row
// that is Absent and not marked Reset gets no entry here.
#define SUNSTONES_PLAYER_INIT(Name, Key, Type, Shape, Initial, Reset)                                   \
    if (eInitial::Initial != eInitial::Absent && !(Reset))                                              \
        forEachIndex<eIndex::Shape>([&](auto... _index)                                                 \
                     { player->set##Name(_index..., initialValue<Type>(eInitial::Initial, _index...)); });
    SUNSTONES_PLAYER_KEYS(SUNSTONES_PLAYER_INIT)
#undef SUNSTONES_PLAYER_INIT
    player->reset();
    TRACE_END("void cPlayer::profileInitFunc()")
}

// Returns just the rows marked Reset to their initial values; the rest of the progress stays. On
// these rows Absent does not prevent the write, unlike in profileInitFunc.
void cPlayer::reset()
{
    TRACE_BEGIN
#define SUNSTONES_PLAYER_RESET(Name, Key, Type, Shape, Initial, Reset)                                  \
    if (Reset)                                                                                          \
        forEachIndex<eIndex::Shape>([&](auto... _index)                                                 \
                     { set##Name(_index..., initialValue<Type>(eInitial::Initial, _index...)); });
    SUNSTONES_PLAYER_KEYS(SUNSTONES_PLAYER_RESET)
#undef SUNSTONES_PLAYER_RESET
    TRACE_END("void cPlayer::reset()")
}

void cPlayer::save()
{
    TRACE_BEGIN
    if (cProfile* profile = cProfile::getInstance())
    {
        profile->save();
        // Cleared after the write, so an exception from save() leaves the change still marked as
        // unsaved.
        if (cPlayer* player = getInstance())
            player->m_changed = false;
    }
    if (iRunningLevel* game = iRunningLevel::getInstance())
        game->saveGame();
    TRACE_END("void cPlayer::save()")
}

void cPlayer::deleteProfile(const WString& _name)
{
    TRACE_BEGIN
    cProfile* profile = cProfile::getInstance();
    if (!profile)
        return;
    profile->deleteProfile(_name);
    if (!profile->m_deleted)
        return; // not listed: nothing changed
    logToSyslog("Player \"" + wideToUtf8(_name.c_str(), static_cast<UInt>(_name.size())) + "\" deleted");
    // The store is spent once it has deleted a profile: kept, it would name another player while holding
    // the deleted one's progress, and hand that progress to them on the next save.
    const WString next = profile->m_currentUser;
    // The player's destructor deletes the profile as well; the next line covers a profile that was
    // open without a player. The next user's name was copied beforehand because the profile
    // holding it goes away here.
    delete getInstance();
    delete cProfile::getInstance();
    // An empty name would make the constructor choose one itself, so when no user is left no
    // player is created.
    if (!next.empty())
        new cPlayer(next);
    TRACE_END("void cPlayer::deleteProfile(const WString& _name)")
}

void cPlayer::saveChanges()
{
    TRACE_BEGIN
    cPlayer* player = getInstance();
    cProfile* profile = cProfile::getInstance();
    // Nothing is written unless something changed and the profile is loaded and not deleted.
    if (!player || !player->m_changed || !profile || !profile->m_loaded || profile->m_deleted)
        return;
    // A write that fails (a full disk) is tried again with the next change; the old file stays whole.
    player->m_changed = false;
    // Errors thrown as cString end in the log, so a failed save does not interrupt the caller.
    try
    {
        profile->saveHeaders();
        profile->saveAllProps();
        logToSyslog("Profile saved: " + toString(player->getStars()) + " stars");
    }
    catch (const cString& _error)
    {
        logToSyslog("The profile could not be saved: " + _error);
    }
    TRACE_END("void cPlayer::saveChanges()")
}

Bool cPlayer::isLoaded() const
{
    const cProfile* profile = cProfile::getInstance();
    return profile && profile->m_loaded;
}

// Reading also goes through operator[], so asking for a key that is not there adds it with a zero
// value, even though the getter is const.
#define SUNSTONES_PLAYER_DEFINE_Plain(Name, Key, Type)                                                  \
    Type cPlayer::get##Name() const                                                                     \
    {                                                                                                   \
        return tableOf<Type>()[composeKey(Key)];                                                        \
    }                                                                                                   \
    void cPlayer::set##Name(const Type& _value)                                                         \
    {                                                                                                   \
        store(tableOf<Type>()[composeKey(Key)], _value);                                                \
    }
// Shared by the shapes with one index. The index is not compared with indexCount: 50 for a House
// value would simply create a further entry, so callers have to stay within 0 to 49.
#define SUNSTONES_PLAYER_DEFINE_ONE(Name, Key, Type)                                                    \
    Type cPlayer::get##Name(const UInt& _index) const                                                   \
    {                                                                                                   \
        return tableOf<Type>()[composeKey(Key, _index)];                                                \
    }                                                                                                   \
    void cPlayer::set##Name(const UInt& _index, const Type& _value)                                     \
    {                                                                                                   \
        store(tableOf<Type>()[composeKey(Key, _index)], _value);                                        \
    }
// The ending must match the eIndex name, since the shape in a row is pasted onto the macro name. A
// new shape needs a macro here and a case in indexCount.
#define SUNSTONES_PLAYER_DEFINE_Act SUNSTONES_PLAYER_DEFINE_ONE
#define SUNSTONES_PLAYER_DEFINE_House SUNSTONES_PLAYER_DEFINE_ONE
#define SUNSTONES_PLAYER_DEFINE_Achievement SUNSTONES_PLAYER_DEFINE_ONE
#define SUNSTONES_PLAYER_DEFINE_Tip SUNSTONES_PLAYER_DEFINE_ONE
#define SUNSTONES_PLAYER_DEFINE_ColourLevel(Name, Key, Type)                                            \
    Type cPlayer::get##Name(const UInt& _colour, const UInt& _level) const                              \
    {                                                                                                   \
        return tableOf<Type>()[composeKey(Key, _colour, _level)];                                       \
    }                                                                                                   \
    void cPlayer::set##Name(const UInt& _colour, const UInt& _level, const Type& _value)                \
    {                                                                                                   \
        store(tableOf<Type>()[composeKey(Key, _colour, _level)], _value);                               \
    }
// Initial and Reset play no part in the accessors and are dropped here.
#define SUNSTONES_PLAYER_DEFINE(Name, Key, Type, Shape, Initial, Reset) SUNSTONES_PLAYER_DEFINE_##Shape(Name, Key, Type)

// Expands to the getter and setter of each row, so a new value needs a row in the list and no code
// here.
SUNSTONES_PLAYER_KEYS(SUNSTONES_PLAYER_DEFINE)
