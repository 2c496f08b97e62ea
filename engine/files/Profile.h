#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <list>
#include <map>
#include <memory>
#include <set>

namespace Engine
{
class iXML;

// The open profile's properties: thirteen typed tables, filled when a profile opens and written back when
// it is saved or closed. The game's player object reads and writes five of them by key; the others hold
// what the property file brought and are written back unchanged. Keys compare byte by byte.
extern std::map<String, Float> profileFloatProps;
extern std::map<String, Double> profileDoubleProps;
extern std::map<String, Int> profileIntProps;
extern std::map<String, UInt> profileUIntProps;
extern std::map<String, Long> profileLongProps;
extern std::map<String, ULong> profileULongProps;
extern std::map<String, LongLong> profileLongLongProps;
extern std::map<String, DXColor> profileDXColorProps;
extern std::map<String, Bool> profileBoolProps;
extern std::map<String, UInt16> profileUInt16Props;
extern std::map<String, Vector2> profileVector2Props;
extern std::map<String, String> profileStringProps;
extern std::map<String, WString> profileWStringProps;

/// Puts the game's default values into the tables; null until the game installs its function.
using fProfileInit = void (*)();
extern fProfileInit profileInitCallback;

/// The ID text of a profile: its decimal digits, padded with "0" on the left to 8.
String formatProfileID(UInt _id);

using NAME_LIST = std::list<WString>;

/// Orders profile names by their UTF-16 code units, as the profile list is written.
struct sUtf16Less
{
    bool operator()(const WString& _a, const WString& _b) const;
};

/// The named player profiles in the per-user folder: "profiles.xml" lists every name with its numeric
/// ID, and one property file per profile, named after the ID text, holds the tables of that profile.
/// Exactly one profile is open while the store exists; constructing opens it (creating it when the name
/// is new), destroying closes it (writing the list and the property file).
class cProfile : public cSingleton<cProfile>
{
public:
    /// Opens the profile _name. A failure to read the profile list or the property file is caught:
    /// m_loaded is then false and nothing is written.
    explicit cProfile(const WString& _name);
    /// Unless the profile was deleted: writes the list (NowPlaying "0") and the property file. Empties
    /// the tables in every case.
    ~cProfile() noexcept(false) override;

    void loadHeaders(iXML* _xml_doc);
    /// Rewrites the profile list when it changed; deletes it when no profile is left.
    void saveHeaders();
    /// Writes the open profile's property file from the tables; nothing without a name.
    void saveAllProps();
    /// Writes the list and the property file.
    void save();
    /// Lists m_name as a new profile with the next ID and puts the defaults into the tables.
    void createProfile();
    /// Removes the profile and its own files; the store then names the first remaining profile and
    /// writes nothing more.
    void deleteProfile(const WString& _name);
    /// The ID text of m_name; throws "ProfileID error." when it is not listed.
    String getProfileID() const;
    /// Appends every listed name, in list order.
    void getNames(NAME_LIST& _names) const;

    /// The "profiles" constant of section "game" with a "/" after it; empty without the constant.
    static String getProfilesDir();
    static Bool isHeadersExist();
    /// The "CurrentUser" of the profile list, read afresh; empty without a list.
    static WString getCurrentUserName();
    /// Stores one property in the table of the type named; an unknown type is ignored.
    static void setProperty(const String& _type_name, const String& _name, const WString& _val);
    static void clearAllProps();

    /// The whole text of the profile list as saveHeaders writes it.
    WString headersText() const;
    /// The whole text of the property file as saveAllProps writes it, from the tables.
    static WString propertiesText();
    /// Stores every property row of a property file's root element.
    static void readProperties(const iXML* _root);

    Bool m_nowPlaying = false;
    WString m_currentUser;
    WString m_name;
    UInt m_nextID = 1;
    std::map<WString, UInt, sUtf16Less> m_profiles;
    Bool m_headersChanged = false;
    Bool m_deleted = false;
    Bool m_loaded = false;

    /// The first ID from _start on (past the top of the range, from 1 again) that _taken does not hold.
    static UInt firstFreeID(UInt _start, const std::set<UInt>& _taken);
    /// The ID a new profile takes: the next ID or the first free one after it; the next ID moves past it.
    UInt takeFreeID(std::set<UInt>& _taken);

private:
    void load();
    static String headersPath();
    /// The profile list, or null when there is none: a damaged one is deleted as it loads (an open of a
    /// profile that finds it so fails instead).
    static std::unique_ptr<iXML> readHeaders();
    String propsPath() const;
};
} // namespace Engine
