/*
 * Holds settings as text in a two-level map and converts them when they are read. load copies the
 * attributes of an XML document into m_sections; after that the document is not needed. Each
 * public getter forwards to a private template or one of its specializations, which fetches the
 * text through find and parses it. A read can change the table too, because find adds the name it
 * misses.
 */
#include "engine/files/PropertyTable.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/ResourceCache.h"
#include "engine/files/XML.h"

#include <memory>

namespace Engine
{
// Only remembers the name. Reading is left to the derived class: cSettings calls load(m_filename)
// in its own constructor.
cPropertyTable::cPropertyTable(const String& _filename) : m_filename(_filename) {}

void cPropertyTable::load(const String& _filename)
{
    TRACE_BEGIN
    // The document is read once: deleting it also drops it from the resource manager's cache, so a
    // later load reads the file again.
    iResourceCache* resources = iResourceCache::getInstance();
    // With no cache instance the document is parsed directly, so a table can also be filled
    // without a resource manager.
    const std::unique_ptr<iXML> document(resources ? resources->getXML(_filename) : new cXML(_filename));
    for (UInt i = 0; i < document->getChildCount(); ++i)
    {
        iXML* section = nullptr;
        String name;
        if (!document->get(i, section, &name))
            continue;
        // operator[] returns an existing section as it is, so two children with the same name, or
        // a second load, merge into one section instead of the later one wiping the earlier.
        PROPERTY_MAP& values = m_sections[name];
        auto attribute = section->getFirstAttribute();
        // The attribute count is what ends the walk; the iterator moves in step with j and is not
        // compared with an end.
        for (UInt j = 0; j < section->getAttributeCount(); ++j, ++attribute)
            values[toNarrow(attribute->first)] = attribute->second;
    }
    TRACE_END("void cPropertyTable::load(const String& _filename)")
}

const WString* cPropertyTable::find(const String& _section, const String& _name)
{
    // A miss adds the name with empty text: it then exists (and is saved) but converts to nothing.
    const auto [value, added] = m_sections[_section].try_emplace(_name);
    // Only the first read of a missing name gives null; later reads find the empty entry. The
    // pointer leads into a std::map node, which stays in place when other names are added.
    return added ? nullptr : &value->second;
}

template <class _PropType>
Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, _PropType& _res)
{
    const WString* text = find(_section, _name);
    if (!text)
        return false;
    // The conversion's outcome is not reported: true means that the name exists, even if its text
    // left _res unchanged.
    fromWString(*text, _res);
    return true;
}

// ULong values are plain 32-bit decimal numbers here, without the "0x" form of the value parsers.
template <> Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, ULong& _res)
{
    const WString* text = find(_section, _name);
    if (!text)
        return false;
    // A failed parse leaves its target alone: two different starting values tell success apart.
    UInt value = 0, check = 1;
    // "25" turns both variables into 25, so they agree and _res is set. "abc" leaves 0 and 1,
    // which differ, so _res keeps the caller's default.
    if (fromWString(*text, value) == fromWString(*text, check))
        _res = value;
    return true;
}

// Text needs no parsing, so the stored text is copied whole, even when it is empty.
template <> Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, WString& _res)
{
    const WString* text = find(_section, _name);
    if (text)
        _res = *text;
    return text != nullptr;
}

template <> Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, String& _res)
{
    const WString* text = find(_section, _name);
    if (text)
        _res = toNarrow(*text);
    return text != nullptr;
}

// A member template cannot be virtual, hence these forwarding overrides. The explicit template
// argument is essential: without it overload resolution would prefer this non-template function,
// which would then call itself without end.
Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, DXColor& _res)
{
    return getPropertyT<DXColor>(_section, _name, _res);
}

Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, WString& _res)
{
    return getPropertyT<WString>(_section, _name, _res);
}

Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, String& _res)
{
    return getPropertyT<String>(_section, _name, _res);
}

Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, Vector3& _res)
{
    return getPropertyT<Vector3>(_section, _name, _res);
}

Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, Float& _res)
{
    return getPropertyT<Float>(_section, _name, _res);
}

Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, ULong& _res)
{
    return getPropertyT<ULong>(_section, _name, _res);
}

Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, Long& _res)
{
    return getPropertyT<Long>(_section, _name, _res);
}

Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, UInt& _res)
{
    return getPropertyT<UInt>(_section, _name, _res);
}

Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, Int& _res)
{
    return getPropertyT<Int>(_section, _name, _res);
}

Bool cPropertyTable::getPropertyT(const String& _section, const String& _name, Bool& _res)
{
    return getPropertyT<Bool>(_section, _name, _res);
}
} // namespace Engine
