#pragma once
// The document of some bytes as the text XML reader reads them; null when it refuses them.
#include "engine/files/XML.h"

#include <cstddef>
#include <memory>

namespace FuzzSupport
{
inline std::unique_ptr<Engine::cXML> parseXml(const Engine::Byte* _data, std::size_t _size)
{
    auto document = std::make_unique<Engine::cXML>();
    Engine::String error;
    try
    {
        if (!Engine::cXML::readFromMemory(error, document.get(), _data, _size))
            return nullptr;
    }
    catch (const Engine::cString&)
    {
        return nullptr;
    }
    return document;
}
} // namespace FuzzSupport
