/*
 * Finds files by lower-case relative name and opens them, whether they lie loose on disk or inside
 * a pack. The constructor scans both folders and their packs into two maps; name lookups then read
 * m_index, while getFilesNames asks the disk. An entry's container decides whether open returns a
 * cRealFile or a cZipFile. m_packList carries pack names from toIndexFiles to indexPacks, so for
 * each folder the first has to run before the second.
 */
#include "engine/files/FileManager.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/detail/FileNames.h"
#include "engine/files/RealFile.h"
#include "engine/files/XML.h"
#include "engine/files/ZipFile.h"
#include "platform/win/System.h"

// The index is built in layers. The data folder's loose files and its packs' members fill the index
// first, which is enough to read "sys/constants.xml" and learn the per-user folder's name. That
// index then becomes the base index, the per-user folder's loose files fill the index anew, and the
// per-user packs' members go into the base index, over the data folder's entries. Whatever the
// per-user loose files do not hide is then copied from the base index, which is kept so that
// deleting a per-user file can bring back what it hid.

namespace Engine
{
using namespace FileNames;

cFileManager::cFileManager(const String& _packExtension, const WString& _dataFolder, fPackFilter _packFilter)
{
    TRACE_BEGIN
    // The data folder keeps its case: the file system underneath tells case apart.
    m_dataFolder = withFinalSlash(withSlashes(_dataFolder));
    // Compared with what getFileExt returns, so the extension has to come without its dot.
    m_packExtension = lowered(_packExtension);

    std::list<String> names;
    getRelativeFileList(m_dataFolder, names);
    toIndexFiles(names, "");
    // Runs after the loose files are in, because its assignments replace entries with the same
    // key.
    indexPacks(m_dataFolder, 1, m_index, _packFilter);

    const String appDirectory = readCommonFolderName();
    const String appData = Platform::getAppDataPath();
    if (appData.empty())
        throw String("The per-user data folder is unknown: neither XDG_DATA_HOME nor HOME is set.");
    // The final "/" matters to the next call as well: createDirectoriesW creates the folder before
    // each "/", so without it the last folder would not be made.
    m_commonFolder = withFinalSlash(withSlashes(toWide(appData))) + toWide(appDirectory) + L"/";
    createDirectoriesW(m_commonFolder);
    cLog::setCommonFolder(m_commonFolder);

    // Emptied so that the second indexPacks does not look for the data folder's packs in the
    // per-user folder.
    m_packList.clear();
    // m_baseIndex is still empty here, so the swap also leaves m_index empty for the per-user
    // files.
    std::swap(m_index, m_baseIndex);
    names.clear();
    getRelativeFileList(m_commonFolder, names);
    toIndexFiles(names, COMMON_CONTAINER);
    indexPacks(m_commonFolder, 0, m_baseIndex, _packFilter);
    // emplace leaves an existing key alone, so a per-user loose file keeps its place over a base
    // entry of the same name.
    for (const auto& [key, entry] : m_baseIndex)
        m_index.emplace(key, entry);
    TRACE_END("cFileManager::cFileManager(const String& pack_ext, const WString& data_folder, fPackFilter filter)")
}

cFileManager::~cFileManager()
{
    cLog::setCommonFolder(WString());
}

String cFileManager::readCommonFolderName()
{
    TRACE_BEGIN
    // Without it nothing can start: say which folder was searched, so a wrong -data or a missing
    // folder shows at once.
    if (!m_index.count("sys/constants.xml"))
        throw String("File \"sys/constants.xml\" not found. The data folder searched is \"" + toNarrow(m_dataFolder) +
                     "\"" + (isFolder(m_dataFolder) ? "." : ", which does not exist."));
    cXML constants("sys/constants.xml");
    iXML* game = nullptr;
    WString name;
    if (constants.get("game", game))
    {
        name = withSlashes(WString((*game)[L"app_directory"]));
        if (name.empty())
            name = (*game)[L"window_title"];
    }
    if (name.empty())
        throw "app_directory not defined.";
    // Folder names on disk are UTF-8.
    String folder;
    toUtf8(name, folder);
    // Checked before the constructor joins the name to the per-user root and creates that folder.
    refuseOutside(folder);
    return folder;
    TRACE_END("String cFileManager::readCommonFolderName()")
}

void cFileManager::getRelativeFileList(const WString& _folder, std::list<String>& _out) const
{
    std::list<WString> paths;
    getFileList(_folder, paths, true);
    // getFileList puts the folder in front of each name, so cutting its length leaves the relative
    // part: "data/maps/a.txt" below "data/" gives "maps/a.txt".
    for (const WString& path : paths)
        _out.push_back(toNarrow(path.substr(_folder.size())));
}

void cFileManager::toIndexFiles(const std::list<String>& _names, const String& _container)
{
    for (const String& name : _names)
    {
        // getFileExt lower-cases its result, so a pack is recognised whatever the case of its
        // extension. A pack goes on the list only and gets no index entry here.
        if (getFileExt(name) == m_packExtension)
            m_packList.insert(name);
        else
            m_index[indexKey(name)] = sIndexEntry{_container, _container == COMMON_CONTAINER ? 0ul : 1ul, name};
    }
}

// Adds the members of each listed pack to _target. m_packList is a sorted set and the assignment
// overwrites, so a member of a later pack replaces one of the same key from an earlier pack.
void cFileManager::indexPacks(const WString& _folder, ULong _folderFlag, tIndex& _target, fPackFilter _packFilter) const
{
    TRACE_BEGIN
    for (const String& pack : m_packList)
    {
        if (_packFilter && !_packFilter(pack))
            continue;
        const String path = toNarrow(_folder + toWide(pack));
        cZipFile::ZIP_FILE finder = cZipFile::findOpen(path);
        try
        {
            String member;
            for (Bool found = cZipFile::findFirstFile(finder, member); found;
                 found = cZipFile::findNextFile(finder, member))
            {
                const String key = withSlashes(indexKey(member));
                if (getFileName(key).empty())
                    continue; // a folder entry
                unz_file_pos position{};
                unzGetFilePos(finder, &position);
                _target[key] =
                    sIndexEntry{pack, _folderFlag, member, position.pos_in_zip_directory, position.num_of_file};
            }
        }
        catch (const char* _error)
        {
            // The finder has to be closed on this path too, before the error goes on with the
            // pack's path added.
            cZipFile::findClose(finder);
            throw String(String(_error) + " The pack \"" + path + "\" is damaged.");
        }
        cZipFile::findClose(finder);
    }
    TRACE_END("void cFileManager::indexPacks(const WString& folder, ULong folder_flag, tIndex& target, fPackFilter "
              "filter) const")
}

const WString& cFileManager::getDataFolder() const
{
    return m_dataFolder;
}

const WString& cFileManager::getCommonFolder() const
{
    return m_commonFolder;
}

std::unique_ptr<iFile> cFileManager::open(const String& _name)
{
    TRACE_BEGIN
    const String key = lowered(_name);
    const auto found = m_index.find(key);
    if (found == m_index.end())
    {
        const String message = "File \"" + key + "\" not found.";
        logToSyslog(message);
        throw message;
    }
    const sIndexEntry& entry = found->second;
    if (entry.container.empty())
        return std::make_unique<cRealFile>(toNarrow(m_dataFolder + toWide(entry.path)), cRealFile::GENERIC_READ,
                                           cRealFile::OPEN_EXISTING);
    if (entry.container == COMMON_CONTAINER)
        return std::make_unique<cRealFile>(toNarrow(m_commonFolder + toWide(entry.path)), cRealFile::GENERIC_READ,
                                           cRealFile::OPEN_EXISTING);
    // What is left is a pack member: the folder flag tells which root holds the pack, and the
    // recorded position leads to the member.
    const WString& folder = entry.folder == 1 ? m_dataFolder : m_commonFolder;
    const unz_file_pos position{entry.pos_in_zip_directory, entry.num_of_file};
    return std::make_unique<cZipFile>(folder + toWide(entry.container), key, &position);
    TRACE_END("iFile* cFileManager::open(const String& name)")
}

Bool cFileManager::isExist(const String& _name) const
{
    return m_index.count(lowered(_name)) != 0;
}

Bool cFileManager::isCommonExist(const String& _name) const
{
    const auto found = m_index.find(_name);
    return found != m_index.end() && found->second.container == COMMON_CONTAINER;
}

void cFileManager::getIndexedFilenames(const String& _prefix, std::list<String>& _out, Bool _recursive) const
{
    const String prefix = lowered(_prefix);
    if (prefix.empty())
        return;
    // The map is sorted, so keys that share the prefix lie side by side: the loop starts at the
    // first and stops at the first key without it.
    for (auto it = m_index.lower_bound(prefix); it != m_index.end() && it->first.starts_with(prefix); ++it)
    {
        const String& key = it->first;
        const std::size_t lastSlash = key.rfind('/');
        if (lastSlash == String::npos)
            continue;
        // Prefix "maps" has size 4. "maps/a.txt" has its last slash at 4 and is listed;
        // "maps/x/b.txt" has it at 6 and is listed only with _recursive, because key[4] is "/";
        // "maps2/c.txt" is not listed either way. With prefix "maps/" the character at 5 is "x",
        // so _recursive does not add "maps/x/b.txt".
        if (lastSlash <= prefix.size() || (_recursive && key[prefix.size()] == '/'))
            _out.push_back(key);
    }
}

void cFileManager::getFilesNames(const String& _folder, std::list<String>& _out) const
{
    const WString root = m_commonFolder + toWide(_folder);
    std::list<WString> paths;
    getFileList(root, paths, false);
    for (const WString& path : paths)
        _out.push_back(toNarrow(path.substr(root.size())));
    // Runs over the whole list, so pack names that the caller already had in _out go too.
    _out.remove_if([this](const String& _name) { return getFileExt(_name) == m_packExtension; });
}
} // namespace Engine
