// Feeds arbitrary bytes to the profile store's readers: as a property file (the first byte even) or as
// the profile list (odd). What the store read is written out as it would save it, read back and written
// again: after that one round the text must not change, so a profile never drifts from save to save.
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Profile.h"
#include "engine/files/XML.h"
#include "tests/fuzz/ParseXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

namespace
{
/// The document of a text the store wrote, as the file layer would read its UTF-16LE file; null when it
/// does not parse.
std::unique_ptr<Engine::cXML> parse(const Engine::Byte* _data, std::size_t _size)
{
    return FuzzSupport::parseXml(_data, _size);
}

std::unique_ptr<Engine::cXML> parse(const Engine::WString& _text)
{
    const Engine::String bytes = "\xFF\xFE" + Engine::toUtf16Le(_text);
    return parse(reinterpret_cast<const Engine::Byte*>(bytes.data()), bytes.size());
}

void properties(const Engine::Byte* _data, std::size_t _size)
{
    Engine::cProfile::clearAllProps();
    const std::unique_ptr<Engine::cXML> input = parse(_data, _size);
    if (!input)
        return;
    Engine::cProfile::readProperties(input.get());
    const Engine::WString first = Engine::cProfile::propertiesText();
    const std::unique_ptr<Engine::cXML> again = parse(first);
    if (!again)
        return; // text XML cannot carry (control characters): not a reader fault
    Engine::cProfile::clearAllProps();
    Engine::cProfile::readProperties(again.get());
    const Engine::WString second = Engine::cProfile::propertiesText();
    const std::unique_ptr<Engine::cXML> third = parse(second);
    if (!third)
        std::abort();
    Engine::cProfile::clearAllProps();
    Engine::cProfile::readProperties(third.get());
    if (Engine::cProfile::propertiesText() != second)
        std::abort();
    Engine::cProfile::clearAllProps();
}

void headers(const Engine::Byte* _data, std::size_t _size)
{
    const std::unique_ptr<Engine::cXML> input = parse(_data, _size);
    if (!input)
        return;
    Engine::cProfile store(L""); // no name: opens nothing
    store.m_deleted = true;      // and writes nothing when it goes
    const auto reread = [&store](const Engine::iXML* _document)
    {
        store.m_profiles.clear();
        store.m_nextID = 1;
        store.loadHeaders(const_cast<Engine::iXML*>(_document));
        std::set<Engine::UInt> ids;
        for (const auto& entry : store.m_profiles)
            if (!ids.insert(entry.second).second)
                std::abort(); // two profiles would share one file
        // The next ID is free and above every ID but the top of the range, unless the two IDs at the top
        // are both held and it had to start again from the bottom.
        if (store.m_nextID == 0 || ids.count(store.m_nextID))
            std::abort();
        const bool wrapped = ids.count(0xFFFFFFFFu) && ids.count(0xFFFFFFFEu);
        for (const Engine::UInt id : ids)
            if (id != 0xFFFFFFFFu && id >= store.m_nextID && !wrapped)
                std::abort();
        return store.headersText();
    };
    const Engine::WString first = reread(input.get());
    const std::unique_ptr<Engine::cXML> again = parse(first);
    if (!again)
        return;
    const Engine::WString second = reread(again.get());
    const std::unique_ptr<Engine::cXML> third = parse(second);
    if (!third || reread(third.get()) != second)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        properties(data + 1, size - 1);
    else
        headers(data + 1, size - 1);
    return 0;
}
