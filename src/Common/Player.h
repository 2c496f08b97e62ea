#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "src/Common/PlayerKeys.h"

#include <array>

/// The game's typed view of the open profile: one getter and one setter per progress key. Every value
/// lives in the profile store's tables, which the player opens for its profile and closes (writing the
/// profile) when it is deleted. A getter of a missing key inserts it with zero or false; a setter that
/// changes a value marks the profile changed, and saveChanges writes it whole, so that what one frame
/// changed (a purchase and its price) reaches the disk together.
class cPlayer : public Engine::cSingleton<cPlayer>
{
public:
    enum class eTable
    {
        ULong,
        UInt,
        Int,
        Bool,
        Float,
    };
    enum class eIndex
    {
        Plain,
        Act,         // acts 0-3
        House,       // houses 0-49
        ColourLevel, // item colours 0-5, then item levels 0-2
        Achievement, // achievements 0-14
        Tip,         // tutorial tips 0-42
    };
    enum class eInitial
    {
        Absent,       // not set by initialisation
        Zero,         // 0 or false
        StartColours, // false, but true for colours 1, 2 and 4 at item level 0
    };
    /// One row of the key table (PlayerKeys.h).
    struct sKey
    {
        const char* key;
        eTable table;
        eIndex index;
        eInitial initial;
        Engine::Bool reset;
    };
    static constexpr Engine::UInt ColoursCount = 6;
    static constexpr Engine::UInt ItemLevelsCount = 3;

    /// Opens the profile _name; an empty name picks the current user of the profile list, or the
    /// "DefaultPlayerName" constant ("Default" without it) when there is no list.
    explicit cPlayer(const Engine::WString& _name);
    /// Closes the profile, which writes it unless it was deleted from the list.
    ~cPlayer() noexcept(false) override;

    /// The profile store's initialisation callback: puts the initial values in; nothing without a player.
    static void profileInitFunc();
    /// Sets the progress keys back to their initial values.
    void reset();
    /// Writes the profile list, the profile's property file and the running level.
    static void save();
    /// Deletes the profile _name with its files from the open store and makes the player the first
    /// remaining profile in name order; no player is left when none remains.
    static void deleteProfile(const Engine::WString& _name);
    /// Writes the profile when a setter changed it since the last write; the application calls it every
    /// frame, before the frame is drawn. A profile that could not be read, or was deleted, is not written.
    static void saveChanges();
    Engine::Bool isChanged() const { return m_changed; }
    /// False when the profile's files could not be read; the profile is then left as it was on disk.
    Engine::Bool isLoaded() const;

#define SUNSTONES_PLAYER_KEY_COUNT(...) +1
    static constexpr std::size_t KEY_COUNT = 0 SUNSTONES_PLAYER_KEYS(SUNSTONES_PLAYER_KEY_COUNT);
#undef SUNSTONES_PLAYER_KEY_COUNT
    static const std::array<sKey, KEY_COUNT>& keys();
    /// Number of indices initialisation covers for a one-index shape (colours for ColourLevel).
    static Engine::UInt indexCount(eIndex _index);
    static Engine::String composeKey(const char* _key);
    static Engine::String composeKey(const char* _key, Engine::UInt _index);
    static Engine::String composeKey(const char* _key, Engine::UInt _colour, Engine::UInt _level);

#define SUNSTONES_PLAYER_DECLARE_Plain(Name, Type)                                                      \
    virtual Engine::Type get##Name() const;                                                             \
    virtual void set##Name(const Engine::Type& _value);
#define SUNSTONES_PLAYER_DECLARE_ONE(Name, Type)                                                        \
    virtual Engine::Type get##Name(const Engine::UInt& _index) const;                                   \
    virtual void set##Name(const Engine::UInt& _index, const Engine::Type& _value);
#define SUNSTONES_PLAYER_DECLARE_Act SUNSTONES_PLAYER_DECLARE_ONE
#define SUNSTONES_PLAYER_DECLARE_House SUNSTONES_PLAYER_DECLARE_ONE
#define SUNSTONES_PLAYER_DECLARE_Achievement SUNSTONES_PLAYER_DECLARE_ONE
#define SUNSTONES_PLAYER_DECLARE_Tip SUNSTONES_PLAYER_DECLARE_ONE
#define SUNSTONES_PLAYER_DECLARE_ColourLevel(Name, Type)                                                \
    virtual Engine::Type get##Name(const Engine::UInt& _colour, const Engine::UInt& _level) const;      \
    virtual void set##Name(const Engine::UInt& _colour, const Engine::UInt& _level, const Engine::Type& _value);
#define SUNSTONES_PLAYER_DECLARE(Name, Key, Type, Shape, Initial, Reset) SUNSTONES_PLAYER_DECLARE_##Shape(Name, Type)

    SUNSTONES_PLAYER_KEYS(SUNSTONES_PLAYER_DECLARE)

#undef SUNSTONES_PLAYER_DECLARE
#undef SUNSTONES_PLAYER_DECLARE_ColourLevel
#undef SUNSTONES_PLAYER_DECLARE_Tip
#undef SUNSTONES_PLAYER_DECLARE_Achievement
#undef SUNSTONES_PLAYER_DECLARE_House
#undef SUNSTONES_PLAYER_DECLARE_Act
#undef SUNSTONES_PLAYER_DECLARE_ONE
#undef SUNSTONES_PLAYER_DECLARE_Plain

private:
    template <class T> void store(T& _slot, const T& _value)
    {
        if (_slot == _value)
            return;
        _slot = _value;
        m_changed = true;
    }

    Engine::Bool m_changed = false;
};
