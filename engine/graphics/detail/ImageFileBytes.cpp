#include "engine/graphics/detail/ImageFileBytes.h"

#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"

namespace Engine::detail
{
std::vector<Byte> readImageFileBytes(const String& _path)
{
    TRACE_BEGIN
    cFileManager* files = cFileManager::getInstance();
    if (!files)
        throw cString("No file manager to read \"" + _path + "\"");
    std::unique_ptr<iFile> file = files->open(_path);
    std::vector<Byte> bytes(file->getSize());
    const ULong read = bytes.empty() ? 0 : file->read(bytes.data(), bytes.size());
    bytes.resize(read);
    // The decoders would only say the call was invalid; the player needs the file's name.
    if (bytes.empty())
        throw cString("Image file \"" + _path + "\" is empty.");
    return bytes;
    TRACE_END("std::vector<Byte> readImageFileBytes(const String& path)")
}
} // namespace Engine::detail
