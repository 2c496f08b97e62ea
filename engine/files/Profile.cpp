/*
 * Opens, saves and deletes player profiles, whose values live in global tables while one is open.
 * Opening first puts the defaults into the tables, then reads the profile list to turn the name
 * into an ID, and last lays the property file named after that ID over the defaults. Saving goes
 * the other way: the list and the tables are turned into XML text and written as whole files. As
 * the tables are shared by the whole program, they must be saved before they are cleared, and
 * closing a profile empties them.
 */
#include "engine/files/Profile.h"

#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/files/FileManager.h"
#include "engine/files/ResourceCache.h"
#include "engine/files/TextFile.h"
#include "engine/files/XML.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <iterator>
#include <locale>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace Engine
{
std::map<String, Float> profileFloatProps;
std::map<String, Double> profileDoubleProps;
std::map<String, Int> profileIntProps;
std::map<String, UInt> profileUIntProps;
std::map<String, Long> profileLongProps;
std::map<String, ULong> profileULongProps;
std::map<String, LongLong> profileLongLongProps;
std::map<String, DXColor> profileDXColorProps;
std::map<String, Bool> profileBoolProps;
std::map<String, UInt16> profileUInt16Props;
std::map<String, Vector2> profileVector2Props;
std::map<String, String> profileStringProps;
std::map<String, WString> profileWStringProps;

fProfileInit profileInitCallback = nullptr;

namespace
{
const WString DECLARATION = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
constexpr const char* HEADERS_FILE = "profiles.xml";

WString attribute(const wchar_t* _name, const WString& _value)
{
    return WString(_name) + L"=\"" + _value + L"\"";
}

/// The stream's default form: six significant digits, fixed or exponent, whichever is shorter.
template <class T> WString formatReal(T _value)
{
    std::wostringstream text;
    // The classic locale keeps "." as the decimal mark and leaves out digit grouping, whatever the
    // global locale is, so a file reads the same everywhere. 1234567.0 gives "1.23457e+06".
    text.imbue(std::locale::classic());
    text << _value;
    return text.str();
}

WString formatValue(Float _value)
{
    return formatReal(_value);
}
WString formatValue(Double _value)
{
    return formatReal(_value);
}
WString formatValue(Bool _value)
{
    return _value ? L"1" : L"0";
}
// The digits are not padded: an ARGB value of 0x00FF0000 is written as "0xff0000".
WString formatValue(const DXColor& _value)
{
    std::wostringstream text;
    text << L"0x" << std::hex << _value.toARGB();
    return text.str();
}
WString formatValue(const Vector2& _value)
{
    return formatReal(_value.x) + L" " + formatReal(_value.y);
}
WString formatValue(const String& _value)
{
    return toWide(_value);
}
WString formatValue(const WString& _value)
{
    return _value;
}
// Serves the integer tables. A plain overload wins over a template when both match exactly, which
// is why Bool takes its own version above.
template <std::integral T> WString formatValue(T _value)
{
    return toWString(_value);
}

/// Walks the thirteen tables in the order of the property file, with each table's type name.
template <class tVisit> void forEachTable(tVisit&& _visit)
{
    // Saving, loading and clearing all go through this list, so a table missing here would take
    // part in none of them. The names are also the Type texts in the property files: after a
    // rename, setProperty would ignore the rows saved under the old name.
    _visit("Float", profileFloatProps);
    _visit("Double", profileDoubleProps);
    _visit("Int", profileIntProps);
    _visit("UInt", profileUIntProps);
    _visit("Long", profileLongProps);
    _visit("ULong", profileULongProps);
    _visit("LongLong", profileLongLongProps);
    _visit("DXColor", profileDXColorProps);
    _visit("Bool", profileBoolProps);
    _visit("UInt16", profileUInt16Props);
    _visit("Vector2", profileVector2Props);
    _visit("String", profileStringProps);
    _visit("WString", profileWStringProps);
}

// The value starts at zero, so that is the result wherever fromWString leaves it untouched.
template <class T> T parseValue(const WString& _text)
{
    T value{};
    fromWString(_text, value);
    return value;
}
// Text needs no parsing, so spaces and empty values come through as they stand.
template <> String parseValue<String>(const WString& _text)
{
    return toNarrow(_text);
}
template <> WString parseValue<WString>(const WString& _text)
{
    return _text;
}

/// Reads a document of the file manager, dropping it from the cache so that the next read parses afresh.
std::unique_ptr<iXML> readDocument(const String& _path)
{
    iResourceCache* cache = iResourceCache::getInstance();
    if (!cache)
        return std::make_unique<cXML>(_path);
    std::unique_ptr<iXML> document(cache->getXML(_path));
    cache->removeResourceFromList(_path);
    return document;
}

void forgetDocument(const String& _path)
{
    if (iResourceCache* cache = iResourceCache::getInstance())
        cache->removeResourceFromList(_path);
}

// The expected count is two bytes for each UTF-16 unit plus two: "abc" makes 8. Units are counted
// rather than characters of _text, because one character may take two units.
void writeWhole(const String& _path, const WString& _text)
{
    // The file layer writes a temporary copy and renames it over the old one; a short count means the
    // old copy stayed.
    const ULong expected = 2 + 2 * toUtf16(_text).size();
    if (saveWStringToFile(_path, _text) != expected)
        throw cString("Can't write the profile file \"" + _path + "\".");
}

/// Whether a file of the profiles folder belongs to the profile of _id: its name is the ID text followed
/// by anything but another digit ("00000001.xml", "00000001.save"), so a longer ID that starts with
/// the same digits is never matched.
Bool isOwnFile(const String& _file, const String& _id)
{
    // For the ID "12345678" the name "12345678.xml" matches and "123456789.xml" does not. A name
    // shorter than the ID already fails the comparison, so the index after it stays in range.
    return _file.compare(0, _id.size(), _id) == 0 &&
           (_file.size() == _id.size() || !std::isdigit(static_cast<unsigned char>(_file[_id.size()])));
}
} // namespace

String formatProfileID(UInt _id)
{
    String digits = std::to_string(_id);
    // 42 becomes "00000042", while 123456789 keeps its nine digits; without the test the unsigned
    // subtraction would wrap for such an ID.
    if (digits.size() < 8)
        digits.insert(0, 8 - digits.size(), '0');
    return digits;
}

// This differs from comparing code points: U+1F600 starts with the unit D83D and so sorts before
// U+FF21. The same order decides which profile deleteProfile makes current.
bool sUtf16Less::operator()(const WString& _a, const WString& _b) const
{
    const std::vector<UInt16> a = toUtf16(_a);
    const std::vector<UInt16> b = toUtf16(_b);
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

cProfile::cProfile(const WString& _name) : m_name(_name)
{
    TRACE_BEGIN
    if (profileInitCallback)
        profileInitCallback();
    // A failure ends here, so the object is built all the same and the caller has to look at
    // m_loaded. The defaults went into the tables beforehand, and properties that the file lacks
    // keep them.
    try
    {
        load();
        m_loaded = true;
    }
    catch (...)
    {
        m_loaded = false;
    }
    TRACE_END("cProfile::cProfile(const WString& name)")
}

// Writing the files can throw, and a destructor is noexcept unless declared otherwise: without
// noexcept(false) the exception would end the program instead of reaching the caller.
cProfile::~cProfile() noexcept(false)
{
    // The tables are emptied whatever happens on the way out.
    struct sClear
    {
        // The guard is declared before the saving code, so it is destroyed after it: the tables
        // are still full while they are written and are cleared even when a write throws.
        ~sClear() { clearAllProps(); }
    } clear;
    TRACE_BEGIN
    if (!m_deleted)
    {
        m_nowPlaying = false;
        // Forces a write, since the change of NowPlaying alone has to reach the list.
        m_headersChanged = true;
        saveHeaders();
        if (m_name.empty() || m_profiles.count(m_name))
        {
            saveAllProps();
            // Drops any cached copy of the property file, so that a later open reads what was just
            // written.
            if (!m_name.empty())
                forgetDocument(propsPath());
        }
        else // the open failed before the name was listed: there is no file to write it to
            logToSyslog("The profile \"" + wideToUtf8(m_name.c_str(), static_cast<UInt>(m_name.size())) + "\" was never opened; its properties are not saved.");
    }
    TRACE_END_UNLESS_UNWINDING("cProfile::~cProfile()")
}

String cProfile::getProfilesDir()
{
    String folder;
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("game", "profiles", folder);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

String cProfile::headersPath()
{
    return getProfilesDir() + HEADERS_FILE;
}

String cProfile::propsPath() const
{
    // Needs m_name to be listed, because getProfileID throws otherwise. With the folder
    // "profiles/" and ID 3 the result is "profiles/00000003.xml".
    return getProfilesDir() + getProfileID() + ".xml";
}

Bool cProfile::isHeadersExist()
{
    return cFileManager::getInstance()->isExist(headersPath());
}

std::unique_ptr<iXML> cProfile::readHeaders()
{
    TRACE_BEGIN
    if (!isHeadersExist())
        return nullptr;
    try
    {
        return readDocument(headersPath());
    }
    catch (...)
    {
        // The loader deletes a damaged list (and logs why): then there is none, as on a first start.
        if (isHeadersExist())
            throw;
        return nullptr;
    }
    TRACE_END("std::unique_ptr<iXML> cProfile::readHeaders()")
}

WString cProfile::getCurrentUserName()
{
    TRACE_BEGIN
    const std::unique_ptr<iXML> document = readHeaders();
    // The name is copied out before the document is destroyed at the end of the function.
    return document ? WString((*document)[L"CurrentUser"]) : WString();
    TRACE_END("WString cProfile::getCurrentUserName()")
}

// The list comes before the property file, whose name depends on the ID found in the list. Without
// a list the profile is created at once, and no property file is looked for.
void cProfile::load()
{
    TRACE_BEGIN
    if (m_name.empty())
        return;
    if (!isHeadersExist())
        createProfile();
    else
    {
        loadHeaders(readDocument(headersPath()).get());
        if (m_currentUser != m_name)
        {
            m_currentUser = m_name;
            m_headersChanged = true;
        }
        if (!m_profiles.count(m_name))
            createProfile();
        // A listed profile without a property file is no error; it plays on with the defaults.
        if (cFileManager::getInstance()->isExist(propsPath()))
            readProperties(readDocument(propsPath()).get());
    }
    // From here the list says "1" until the destructor writes "0", so a run that ends without that
    // leaves "1" behind.
    m_nowPlaying = true;
    m_headersChanged = true;
    saveHeaders();
    TRACE_END("void cProfile::load()")
}

// Works in two passes: every row is read first, and only then do names with a shared ID get new
// ones, because a free ID is known only once all taken ones are. With NextID 4 and the rows A=3,
// B=3 and C=4, A and C keep their IDs, the next ID becomes 5, B takes 5 and the next ID moves to
// 6.
void cProfile::loadHeaders(iXML* _xml_doc)
{
    ULong next = m_nextID;
    fromWString((*_xml_doc)[L"NextID"], next);
    m_nextID = static_cast<UInt>(next);
    m_currentUser = (*_xml_doc)[L"CurrentUser"];
    fromWString((*_xml_doc)[L"NowPlaying"], m_nowPlaying);
    std::set<UInt> taken;
    std::vector<WString> sharing; // listed after another profile with the same ID, in list order
    std::set<WString> sharingNames;
    for (UInt i = 0; i < _xml_doc->getChildCount(); ++i)
    {
        iXML* row = nullptr;
        if (!_xml_doc->get(i, row))
            continue;
        ULong id = 0;
        fromWString((*row)[L"ID"], id);
        const WString& name = (*row)[L"Name"];
        // Tested before the ID is recorded, so a repeated row does not block an ID that nobody
        // uses.
        if (m_profiles.count(name) || sharingNames.count(name))
            continue; // a repeated name keeps its first row
        if (taken.insert(static_cast<UInt>(id)).second)
            m_profiles.emplace(name, static_cast<UInt>(id));
        else if (sharingNames.insert(name).second)
            sharing.push_back(name);
    }
    // A damaged list may name a NextID that is already taken: new profiles must never share files. The
    // next ID goes above every ID but the top of the range, which nothing can be above.
    constexpr UInt TOP = std::numeric_limits<UInt>::max();
    // lower_bound finds the top value itself or the end of the set, and the element before it is
    // the highest ID below the top. The IDs 3 and 4294967295 give 3; no IDs give 0.
    const auto belowTop = taken.lower_bound(TOP);
    const UInt highest = belowTop == taken.begin() ? 0 : *std::prev(belowTop);
    // highest is below the top of the range, so adding 1 cannot wrap.
    if (highest >= m_nextID)
        m_nextID = highest + 1;
    // Covers a next ID of 0 and one that is the taken top value. In the second case the search
    // goes on from 1 and finds the first gap.
    if (m_nextID == 0 || taken.count(m_nextID))
        m_nextID = firstFreeID(highest + 1, taken);
    // Two profiles with one ID would share one property file, and deleting either would delete both
    // players' progress: the later one gets an ID of its own.
    for (const WString& name : sharing)
    {
        const UInt id = takeFreeID(taken);
        m_profiles.emplace(name, id);
        logToSyslog("The profile \"" + wideToUtf8(name.c_str(), static_cast<UInt>(name.size())) + "\" shared its ID with another profile; it now has ID " +
                    formatProfileID(id) + ".");
    }
    // The new IDs exist only in memory so far; the flag makes saveHeaders write them.
    m_headersChanged = !sharing.empty();
}

UInt cProfile::firstFreeID(UInt _start, const std::set<UInt>& _taken)
{
    // Fewer IDs are taken than the range holds, so the search ends; 0 is never handed out.
    UInt id = _start == 0 ? 1 : _start;
    // From 5 with 5 and 6 taken the result is 7; from a taken 4294967295 the search continues at
    // 1.
    while (_taken.count(id))
        id = id == std::numeric_limits<UInt>::max() ? 1 : id + 1;
    return id;
}

// The ID goes into _taken as well, so repeated calls with one set never give the same ID twice.
// With next ID 5 and 6 taken, the call returns 5 and the next ID becomes 7.
UInt cProfile::takeFreeID(std::set<UInt>& _taken)
{
    const UInt id = firstFreeID(m_nextID, _taken);
    _taken.insert(id);
    m_nextID = firstFreeID(id == std::numeric_limits<UInt>::max() ? 1 : id + 1, _taken);
    return id;
}

void cProfile::saveHeaders()
{
    TRACE_BEGIN
    if (!m_headersChanged)
        return;
    m_headersChanged = false;
    const String path = headersPath();
    // With no profile left the file is removed rather than written empty; the next open then finds
    // no list and creates its profile as on a first start.
    if (m_profiles.empty())
    {
        forgetDocument(path);
        cFileManager::getInstance()->deleteFile(path);
        return;
    }
    writeWhole(path, headersText());
    TRACE_END("void cProfile::saveHeaders()")
}

// CurrentUser is written from m_name, not from m_currentUser. Names are escaped because a quote or
// "<" in one would break the attribute it stands in.
WString cProfile::headersText() const
{
    WString text = DECLARATION + L"\n<Profiles " + attribute(L"NextID", toWString(m_nextID)) + L" " +
                   attribute(L"CurrentUser", escapeXml(m_name)) + L" " +
                   attribute(L"NowPlaying", m_nowPlaying ? L"1" : L"0") + L" >\n";
    for (const auto& [name, id] : m_profiles)
        text += L"<Profile " + attribute(L"Name", escapeXml(name)) + L" " + attribute(L"ID", toWString(id)) + L" />\n";
    return text + L"</Profiles>";
}

WString cProfile::propertiesText()
{
    // Each row carries its type name, which is how setProperty finds the table again. Keys and
    // values are escaped, as both can hold any text.
    WString text = DECLARATION + L"<Props>";
    forEachTable(
        [&text](const char* _type, const auto& _table)
        {
            for (const auto& [key, value] : _table)
                text += L"<prop " + attribute(L"Name", escapeXml(toWide(key))) + L" " +
                        attribute(L"Val", escapeXml(formatValue(value))) + L" " + attribute(L"Type", toWide(_type)) +
                        L" />";
        });
    return text + L"</Props>";
}

// Values are stored over what the tables hold, so defaults have to be in place before this runs. A
// later row with the same type and name replaces the earlier one.
void cProfile::readProperties(const iXML* _root)
{
    for (UInt i = 0; i < _root->getChildCount(); ++i)
    {
        iXML* property = nullptr;
        if (_root->get(i, property))
            setProperty(toNarrow((*property)[L"Type"]), toNarrow((*property)[L"Name"]), (*property)[L"Val"]);
    }
}

void cProfile::saveAllProps()
{
    TRACE_BEGIN
    if (m_name.empty())
        return;
    writeWhole(propsPath(), propertiesText());
    TRACE_END("void cProfile::saveAllProps()")
}

void cProfile::save()
{
    // Marks the list as changed so that saveHeaders does not skip the write.
    TRACE_BEGIN
    m_headersChanged = true;
    saveHeaders();
    saveAllProps();
    TRACE_END("void cProfile::save()")
}

// The set of taken IDs is rebuilt from m_profiles, as loadHeaders keeps its own only while it
// runs. On a first start the set is empty and the profile gets ID 1.
void cProfile::createProfile()
{
    std::set<UInt> taken;
    for (const auto& entry : m_profiles)
        taken.insert(entry.second);
    m_profiles.try_emplace(m_name, takeFreeID(taken));
    // Clearing first keeps values of an earlier profile out of the new one; the callback then puts
    // the defaults back.
    clearAllProps();
    if (profileInitCallback)
        profileInitCallback();
    m_headersChanged = true;
}

void cProfile::deleteProfile(const WString& _name)
{
    TRACE_BEGIN
    const auto found = m_profiles.find(_name);
    if (found == m_profiles.end())
        return;
    // Taken before the erase, which makes the iterator invalid; the files below are still found by
    // this text.
    const String id = formatProfileID(found->second);
    m_profiles.erase(found);
    m_currentUser = m_profiles.empty() ? WString() : m_profiles.begin()->first;
    m_name = m_currentUser;
    m_headersChanged = true;
    // The list is written before the files go. If the run stops in between, unlisted files are
    // left over rather than a listed profile that has lost its data.
    saveHeaders();
    // The tables still hold the deleted profile's values while m_name already names another one.
    // The flag keeps the destructor from writing them into that profile's file.
    m_deleted = true;

    cFileManager* files = cFileManager::getInstance();
    String lowered = getProfilesDir();
    // Lower-cased to agree with the lower-case keys of the file index. The unsigned char parameter
    // matters, because tolower must not be given a negative value.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char _c) { return static_cast<char>(std::tolower(_c)); });
    std::list<String> names;
    files->getFilesNames(lowered, names);
    for (const String& name : names)
        if (isOwnFile(name, id))
        {
            forgetDocument(lowered + name);
            files->deleteFile(lowered + name);
        }
    TRACE_END("void cProfile::deleteProfile(const WString& name)")
}

String cProfile::getProfileID() const
{
    const auto found = m_profiles.find(m_name);
    // The literal is thrown as a const char*, which a handler for String does not catch.
    if (found == m_profiles.end())
        throw "ProfileID error.";
    return formatProfileID(found->second);
}

void cProfile::getNames(NAME_LIST& _names) const
{
    for (const auto& entry : m_profiles)
        _names.push_back(entry.first);
}

void cProfile::setProperty(const String& _type_name, const String& _name, const WString& _val)
{
    // forEachTable cannot stop early, so once a table has matched this flag makes the remaining
    // visits return at once. The text is parsed as the value type of the matching table.
    Bool stored = false;
    forEachTable(
        [&](const char* _type, auto& _table)
        {
            if (stored || _type_name != _type)
                return;
            using tValue = typename std::decay_t<decltype(_table)>::mapped_type;
            _table[_name] = parseValue<tValue>(_val);
            stored = true;
        });
}

void cProfile::clearAllProps()
{
    // Only the tables are emptied; the defaults return when profileInitCallback is next called.
    forEachTable([](const char*, auto& _table) { _table.clear(); });
}
} // namespace Engine
