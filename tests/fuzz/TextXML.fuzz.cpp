// Feeds arbitrary bytes to the text XML loader (Expat and the copy/remove merge), across files: the
// input is split at "\n--\n" into up to four documents "a.xml" to "d.xml" of a data folder, which may
// copy from one another, and "a.xml" is loaded through the resource manager as the game loads a
// document. The tree is walked afterwards.
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "tests/fuzz/FuzzDataFolder.h"
#include "tests/fuzz/Grow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
constexpr std::string_view SEPARATOR = "\n--\n";
const char* const NAMES[] = {"a.xml", "b.xml", "c.xml", "d.xml"};

void walk(Engine::iXML& _document)
{
    Engine::iXML::TAG_LIST all;
    _document.getRecursive("a", all);
    for (Engine::iXML* node : all)
    {
        Engine::Int value = 0;
        node->getNode("b", value);
        node->getVector2();
    }
    // Every child and attribute by index, as the game's loaders walk them: wide nodes must stay linear.
    Engine::iXML* child = nullptr;
    for (Engine::UInt i = 0; _document.get(i, child); ++i)
    {
        for (Engine::UInt k = 0; (*child)[k]; ++k)
        {
        }
        Engine::iXML* grandchild = nullptr;
        for (Engine::UInt k = 0; child->get(k, grandchild); ++k)
        {
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSupport::cDataFolder folder;
    std::string grown; // a recipe for a wide, deep or long document (Grow.h)
    if (FuzzSupport::grow(data, size, grown))
    {
        data = reinterpret_cast<const std::uint8_t*>(grown.data());
        size = grown.size();
    }
    // Missing parts leave their files empty.
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* name : NAMES)
    {
        const std::size_t end = std::min(rest.find(SEPARATOR), rest.size());
        folder.write(name, std::string(rest.substr(0, end)));
        rest.remove_prefix(std::min(end + SEPARATOR.size(), rest.size()));
    }
    try
    {
        folder.start();
        walk(*Engine::cResourceManager::getInstance()->getXML(NAMES[0]));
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
    folder.stop(); // nothing of the engine may outlive the input, or the end of the program
    return 0;
}
