// The input is a pack in the data folder: the file manager indexes its members (a member may stand in
// for "sys/constants.xml"), and up to eight of them are loaded as XML documents through the resource
// manager, copying from one another as they like. Every refusal must be a thrown error text.
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/files/ZipFile.h"
#include "tests/fuzz/FuzzDataFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The member names as the index keys them; a pack the finder refuses has none.
std::vector<Engine::String> memberNames(const Engine::String& _pack)
{
    std::vector<Engine::String> names;
    Engine::cZipFile::ZIP_FILE finder = nullptr;
    try
    {
        finder = Engine::cZipFile::findOpen(_pack);
        Engine::String name;
        for (bool found = Engine::cZipFile::findFirstFile(finder, name); found && names.size() < 8;
             found = Engine::cZipFile::findNextFile(finder, name))
        {
            for (char& c : name)
                c = c == '\\' ? '/' : c;
            names.push_back(name);
        }
    }
    catch (const Engine::String&)
    {
    }
    catch (const char*)
    {
    }
    if (finder)
        Engine::cZipFile::findClose(finder);
    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSupport::cDataFolder folder;
    folder.write("data.pack", std::string(reinterpret_cast<const char*>(data), size));
    // A pack the index cannot use, or constants it cannot read, is refused here.
    try
    {
        folder.start();
    }
    catch (const Engine::cString&)
    {
        return 0;
    }
    catch (const Engine::String&)
    {
        return 0;
    }
    catch (const char*)
    {
        return 0;
    }
    for (const Engine::String& name : memberNames(folder.path("data.pack")))
    {
        try
        {
            Engine::iXML* document = Engine::cResourceManager::getInstance()->getXML(name);
            Engine::iXML::TAG_LIST all;
            document->getRecursive("a", all);
        }
        catch (const Engine::cString&)
        {
        }
        catch (const Engine::String&)
        {
        }
        catch (const char*)
        {
        }
    }
    folder.stop();
    return 0;
}
