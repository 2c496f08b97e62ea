#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <list>
#include <map>
#include <memory>
#include <set>

namespace Engine
{
class iFile;

/// Where one indexed name lies. Keys are lower-cased, but the entry keeps the real path, so that
/// mixed-case names open on a case-sensitive file system.
struct sIndexEntry
{
    /// "" for a loose file of the data folder, "#common#" for a loose file of the per-user folder,
    /// otherwise the relative name of the pack that holds the member (its own case).
    String container;
    /// 1 when the file or its pack lies in the data folder, 0 when in the per-user folder.
    ULong folder = 1;
    /// Loose files: the path below their folder; pack members: the name as stored in the pack.
    String path;
    /// A pack member's directory entry, recorded while indexing so that opening never searches.
    ULong pos_in_zip_directory = 0;
    ULong num_of_file = 0;
};

/// Takes a pack's relative name; false skips the pack.
using fPackFilter = Bool (*)(const String& _name);

/// The engine's one way to name a file. Indexes the data folder, the packs found in the data folder
/// and in the per-user ("common") folder, and the per-user folder's loose files under lower-case
/// relative keys; precedence, strongest first: a per-user loose file, a member of a per-user pack,
/// a member of a data-folder pack (the last in byte-wise order of pack names wins), a data-folder
/// file. Everything the program writes goes to the per-user folder and is indexed at once.
/// Names handed to create, deleteFile and moveFile are refused when they would leave the per-user
/// folder (a ".." part or an absolute path).
class cFileManager : public cSingleton<cFileManager>
{
public:
    using tIndex = std::map<String, sIndexEntry>;
    static constexpr const char* COMMON_CONTAINER = "#common#";

    /// Builds the whole index; reads "sys/constants.xml" (data folder and data packs only) for the
    /// per-user folder's name. A pack that cannot be read fails the construction, naming the pack.
    cFileManager(const String& _packExtension, const WString& _dataFolder, fPackFilter _packFilter = nullptr);
    ~cFileManager() override;

    /// Both folders end with "/"; the data folder keeps its case.
    virtual const WString& getDataFolder() const;
    virtual const WString& getCommonFolder() const;
    /// Opens any path for reading and writing, creating its folders; the index is not touched.
    virtual std::unique_ptr<iFile> createUnindexedW(const WString& _path, Bool _overwrite);
    virtual Bool isExistUnindexedW(const WString& _path) const;
    /// Appends folder + name of every file below _folder (dot names skipped), in file-system order.
    virtual void getFileList(const WString& _folder, std::list<WString>& _out, Bool _recursive) const;
    /// _from and _to are names inside the per-user folder. Renames (replacing _to atomically), or
    /// copies when the rename fails; indexes _to as a per-user file.
    virtual void moveFileW(const WString& _from, const WString& _to);
    virtual std::unique_ptr<iFile> createUnindexed(const String& _path, Bool _overwrite);
    /// Throws "File \"<key>\" not found." (a String) when the name is not indexed.
    virtual std::unique_ptr<iFile> open(const String& _name);
    /// Opens a per-user file for reading and writing and indexes it; with _overwrite false a missing
    /// file throws.
    virtual std::unique_ptr<iFile> create(const String& _name, Bool _overwrite);
    /// Deletes a per-user file; the data-folder or pack file it hid becomes visible again.
    virtual Bool deleteFile(const String& _name);
    virtual Bool isExist(const String& _name) const;
    /// A path (full or relative to the current folder) that can be opened for reading.
    virtual Bool isExistUnindexed(const String& _path) const;
    /// Whether _name, exactly as passed (no lower-casing), is a loose file of the per-user folder.
    virtual Bool isCommonExist(const String& _name) const;
    /// Appends the keys that start with the lower-cased _prefix and have no "/" after it; with
    /// _recursive also those whose next character after the prefix is "/".
    virtual void getIndexedFilenames(const String& _prefix, std::list<String>& _out, Bool _recursive) const;
    /// Appends the names in per-user folder + _folder (the part after that root), then drops every
    /// name in _out with the pack extension.
    virtual void getFilesNames(const String& _folder, std::list<String>& _out) const;
    virtual void moveFile(const String& _from, const String& _to);

    /// The text after the last "." of the whole name, lower-cased; empty when there is none.
    static String getFileExt(const String& _name);
    /// The text after the last "/", lower-cased; the whole path when there is none.
    static String getFileName(const String& _path);
    /// Creates the folder before every "/" of the path; failures are ignored.
    static void createDirectories(const String& _path);
    static void createDirectoriesW(const WString& _path);

private:
    static Bool isFolder(const WString& _path);
    void getRelativeFileList(const WString& _folder, std::list<String>& _out) const;
    void toIndexFiles(const std::list<String>& _names, const String& _container);
    void indexPacks(const WString& _folder, ULong _folderFlag, tIndex& _target, fPackFilter _packFilter) const;
    String readCommonFolderName();
    /// The real path below the per-user folder for a key: the indexed one, else the key itself.
    String commonPathOf(const String& _key) const;
    /// The real path of an indexed per-user file, else _name as given.
    String existingCommonPath(const String& _key, const String& _name) const;
    /// Drops a per-user entry; the base index's entry for the key, if any, takes its place.
    void forgetCommonEntry(const String& _key);
    /// False when the copy that stands in for a failed rename was not written whole.
    Bool moveCommonFile(const String& _from, const String& _to);

    WString m_dataFolder;
    WString m_commonFolder;
    tIndex m_index;
    tIndex m_baseIndex; // the index without the per-user folder's loose files
    std::set<String> m_packList;
    String m_packExtension;
};
} // namespace Engine
