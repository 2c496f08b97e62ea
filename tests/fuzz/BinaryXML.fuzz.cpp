// Feeds arbitrary bytes to the binary XML reader as a whole document (the first byte stands for
// the ">" marker) and walks whatever tree it builds.
#include "engine/files/BinaryXML.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::cXML document;
    try
    {
        if (Engine::cBinaryXML::read(document, data, size, true) > size)
            std::abort(); // claimed more than it was given
    }
    catch (const Engine::cString&)
    {
        return 0; // refused with a message: the expected end of most inputs
    }
    Engine::iXML::TAG_LIST all;
    document.getRecursive("e", all);
    for (Engine::iXML* node : all)
        node->getColor();
    return 0;
}
