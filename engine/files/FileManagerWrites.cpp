// The members of cFileManager that write to the per-user folder and keep the index in step.
#include "engine/files/FileManager.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/detail/FileNames.h"
#include "engine/files/RealFile.h"
#include "engine/files/ResourceCache.h"
#include "platform/crt/Io.h"
#include "platform/win/System.h"

#include <vector>

namespace Engine
{
using namespace FileNames;

namespace
{
// Bytes moved per read when moveCommonFile has to copy: 131072, or 128 KB.
constexpr ULong COPY_CHUNK = 0x20000;
} // namespace

// A file already indexed in the per-user folder keeps its stored spelling; a new one is spelled as
// its key.
String cFileManager::commonPathOf(const String& _key) const
{
    return existingCommonPath(_key, _key);
}

// Keys are lower-case while the stored path may not be, and on disk case matters. An entry of
// another container gives _name instead, as its path does not name a file of the per-user folder.
String cFileManager::existingCommonPath(const String& _key, const String& _name) const
{
    const auto found = m_index.find(_key);
    if (found != m_index.end() && found->second.container == COMMON_CONTAINER)
        return found->second.path;
    return _name;
}

// Undoes what a per-user file did to the index: an entry it had covered comes back from
// m_baseIndex, otherwise the key goes. An entry of another container is left alone.
void cFileManager::forgetCommonEntry(const String& _key)
{
    const auto found = m_index.find(_key);
    if (found == m_index.end() || found->second.container != COMMON_CONTAINER)
        return;
    const auto hidden = m_baseIndex.find(_key);
    if (hidden != m_baseIndex.end())
        found->second = hidden->second;
    else
        m_index.erase(found);
}

std::unique_ptr<iFile> cFileManager::create(const String& _name, Bool _overwrite)
{
    TRACE_BEGIN
    const String key = withSlashes(lowered(_name));
    // Checked before anything touches the disk, so a refused name leaves no folders behind.
    refuseOutside(key);
    const String path = commonPathOf(key);
    const WString fullPath = m_commonFolder + toWide(path);
    createDirectoriesW(fullPath);
    auto file = std::make_unique<cRealFile>(toNarrow(fullPath), cRealFile::GENERIC_READ | cRealFile::GENERIC_WRITE,
                                            _overwrite ? cRealFile::CREATE_ALWAYS : cRealFile::OPEN_EXISTING);
    // Set only once the file is open, so a throwing open leaves the index as it was. m_baseIndex
    // is not changed, which lets forgetCommonEntry restore a covered entry later.
    m_index[key] = sIndexEntry{COMMON_CONTAINER, 0, path};
    return file;
    TRACE_END("iFile* cFileManager::create(const String& name, Bool overwrite)")
}

Bool cFileManager::deleteFile(const String& _name)
{
    // A path outside the folder is answered with false here, where create refuses it through
    // refuseOutside.
    if (!staysInside(_name))
        return false;
    const String key = lowered(_name);
    if (Platform::_unlink(toNarrow(m_commonFolder + toWide(existingCommonPath(key, _name))).c_str()) != 0)
        return false;
    // Follows the successful unlink: if the file could not be removed, the index must go on naming
    // it.
    forgetCommonEntry(key);
    return true;
}

void cFileManager::moveFile(const String& _from, const String& _to)
{
    TRACE_BEGIN
    if (!moveCommonFile(_from, _to))
        throw String("File \"" + _from + "\" can't be moved into \"" + _to + "\".\n" + Platform::getLastErrorText());
    TRACE_END("void cFileManager::moveFile(const String& from, const String& to)")
}

void cFileManager::moveFileW(const WString& _from, const WString& _to)
{
    Bool moved = false;
    TRACE_STATEMENT(moved = moveCommonFile(toNarrow(_from), toNarrow(_to)))
    // Thrown outside the trace scope, so that it reaches the caller as wide text.
    if (!moved)
        throw WString(L"File \"" + _from + L"\" can't be moved into \"" + _to + L"\"." +
                      toWide(Platform::getLastErrorText()));
}

// Tries a rename and falls back to copying. With neither name indexed, "Temp/A.sav" moved to
// "Saves/B.sav" reads the source as spelled but writes "saves/b.sav", because the destination is
// spelled from its key.
Bool cFileManager::moveCommonFile(const String& _from, const String& _to)
{
    refuseOutside(_from);
    refuseOutside(_to);
    const String fromKey = withSlashes(lowered(_from));
    const String toKey = withSlashes(lowered(_to));
    const WString source = m_commonFolder + toWide(existingCommonPath(fromKey, _from));
    const String destination = commonPathOf(toKey);
    const WString target = m_commonFolder + toWide(destination);
    // Rename and open do not make missing folders, so the target's must exist first.
    createDirectoriesW(target);

    // rename replaces an existing target in one step, so the old copy is never lost on the way.
    if (Platform::rename(toNarrow(source).c_str(), toNarrow(target).c_str()) == 0)
    {
        // Names that differ only in case or slash style share one key, and that entry is simply
        // rewritten below.
        if (fromKey != toKey)
            forgetCommonEntry(fromKey);
    }
    else
    {
        // Reached when rename fails, for example between two file systems. The loop runs until a
        // read gives 0 bytes; a short write returns false before the index is touched.
        cRealFile input(toNarrow(source), cRealFile::GENERIC_READ, cRealFile::OPEN_EXISTING);
        cRealFile output(toNarrow(target), cRealFile::GENERIC_WRITE, cRealFile::CREATE_ALWAYS);
        std::vector<Byte> chunk(COPY_CHUNK);
        for (ULong count = input.read(chunk.data(), COPY_CHUNK); count != 0;
             count = input.read(chunk.data(), COPY_CHUNK))
        {
            if (output.write(chunk.data(), count) != count)
                return false;
        }
    }
    // Both ways of moving end here. The cached resource of the target is dropped as well, since it
    // would still show the content from before the move.
    m_index[toKey] = sIndexEntry{COMMON_CONTAINER, 0, destination};
    if (iResourceCache* resources = iResourceCache::getInstance())
        resources->removeResourceFromList(toKey);
    return true;
}
} // namespace Engine
