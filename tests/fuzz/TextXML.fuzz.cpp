// Feeds arbitrary bytes to the text XML loader (Expat and the copy/remove merge) and walks the
// tree. Copies that name another file fail with a message here, as no resource manager exists.
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::cXML document;
    Engine::String error;
    try
    {
        if (!Engine::cXML::readFromMemory(error, &document, data, size))
            return 0;
    }
    catch (const Engine::cString&)
    {
        return 0;
    }
    Engine::iXML::TAG_LIST all;
    document.getRecursive("a", all);
    for (Engine::iXML* node : all)
    {
        Engine::Int value = 0;
        node->getNode("b", value);
        node->getVector2();
    }
    return 0;
}
