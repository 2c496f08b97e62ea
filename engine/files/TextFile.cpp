#include "engine/files/TextFile.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"

namespace Engine
{
namespace
{
constexpr const char* PARTIAL_SUFFIX = ".partial"; // the new copy, until it replaces the old one
} // namespace

ULong writeWStringAsRaw(iFile* _file, const wchar_t* _units, const ULong _length)
{
    const String bytes = toUtf16Le(WString(_units, _length));
    return _file->write(bytes.data(), bytes.size());
}

ULong saveWStringToFile(const String& _fileName, const WString& _text)
{
    TRACE_BEGIN
    cFileManager* files = cFileManager::getInstance();
    const String partialName = _fileName + PARTIAL_SUFFIX;
    const String bytes = "\xFF\xFE" + toUtf16Le(_text);

    std::unique_ptr<iFile> file = files->create(partialName, true);
    const ULong written = file->write(bytes.data(), bytes.size());
    file.reset();
    if (written != bytes.size())
    {
        // A full disk: the old copy stays, and the short count tells the caller.
        files->deleteFile(partialName);
        return written;
    }
    files->moveFile(partialName, _fileName);
    return written;
    TRACE_END("ULong saveWStringToFile(const String& fileName, const WString& text)")
}
} // namespace Engine
