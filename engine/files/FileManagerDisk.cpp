// The members of cFileManager that work on the disk without the index.
#include "engine/files/FileManager.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/detail/FileNames.h"
#include "engine/files/RealFile.h"

#include <filesystem>

namespace Engine
{
// Results are appended to _out, which is not cleared first, in whatever order the directory
// iterator gives. A subfolder is never listed itself; with _recursive its files appear under the
// path text built so far.
void cFileManager::getFileList(const WString& _folder, std::list<WString>& _out, Bool _recursive) const
{
    WString folder = _folder;
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    std::error_code error;
    // An empty folder lists the current directory, yet the results stay bare names without a
    // leading "./".
    std::filesystem::directory_iterator entry(
        folder.empty() ? std::filesystem::path(".") : std::filesystem::path(toNarrow(folder)), error);
    // A folder that cannot be listed gives nothing.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    {
        const String name = entry->path().filename().native();
        // Skips names that begin with a dot, folders as well as files, so such a folder is not
        // descended into either.
        if (name.empty() || name.front() == '.')
            continue;
        // Kept apart from the loop's own error: a failed type check must not end the listing. The
        // entry then counts as a file.
        std::error_code typeError;
        if (entry->is_directory(typeError))
        {
            if (_recursive)
                getFileList(folder + toWide(name), _out, true);
        }
        else
            _out.push_back(folder + toWide(name));
    }
}

Bool cFileManager::isFolder(const WString& _path)
{
    std::error_code error;
    return std::filesystem::is_directory(toNarrow(_path), error);
}

void cFileManager::createDirectories(const String& _path)
{
    createDirectoriesW(toWide(_path));
}

void cFileManager::createDirectoriesW(const WString& _path)
{
    // For "a/b/c.txt" this creates "a" and then "a/b". Text after the last slash is never created,
    // so a file path can be passed as it is, while a folder path needs its closing slash.
    for (std::size_t slash = _path.find(L'/'); slash != WString::npos; slash = _path.find(L'/', slash + 1))
    {
        std::error_code ignored; // a folder that exists, or the empty text before a leading "/"
        std::filesystem::create_directory(toNarrow(_path.substr(0, slash)), ignored);
    }
}

std::unique_ptr<iFile> cFileManager::createUnindexedW(const WString& _path, Bool _overwrite)
{
    TRACE_BEGIN
    // The path keeps its case: on this file system case makes a different file.
    const WString path = FileNames::withSlashes(_path);
    createDirectoriesW(path);
    return std::make_unique<cRealFile>(toNarrow(path), cRealFile::GENERIC_READ | cRealFile::GENERIC_WRITE,
                                       _overwrite ? cRealFile::CREATE_ALWAYS : cRealFile::OPEN_EXISTING);
    TRACE_END("iFile* cFileManager::createUnindexedW(const WString& path, Bool overwrite)")
}

std::unique_ptr<iFile> cFileManager::createUnindexed(const String& _path, Bool _overwrite)
{
    return createUnindexedW(toWide(_path), _overwrite);
}

Bool cFileManager::isExistUnindexedW(const WString& _path) const
{
    return isExistUnindexed(toNarrow(_path));
}

Bool cFileManager::isExistUnindexed(const String& _path) const
{
    // Existence is tested by opening for reading, so a file that is there but cannot be opened
    // counts as missing.
    try
    {
        cRealFile file(_path, cRealFile::GENERIC_READ, cRealFile::OPEN_EXISTING);
        return true;
    }
    catch (const String&)
    {
        return false;
    }
}

String cFileManager::getFileExt(const String& _name)
{
    // "Save.TAR.GZ" gives "gz"; a name without a dot, or with one at its end, gives an empty text.
    const std::size_t dot = _name.rfind('.');
    String extension = dot == String::npos ? String() : _name.substr(dot + 1);
    return makeLower(extension);
}

String cFileManager::getFileName(const String& _path)
{
    // Only "/" separates folders here: "Data/Maps/A.XML" gives "a.xml", and a path ending in a
    // slash gives an empty name.
    const std::size_t slash = _path.rfind('/');
    String name = slash == String::npos ? _path : _path.substr(slash + 1);
    return makeLower(name);
}
} // namespace Engine
