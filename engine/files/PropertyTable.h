#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"

#include <map>

namespace Engine
{
/// One section: value texts by name, names compared byte by byte (case-sensitive).
using PROPERTY_MAP = std::map<String, WString>;
/// All sections by name, same ordering.
using SECTION_MAP = std::map<String, PROPERTY_MAP>;

/// The section -> name -> text table that the constants and the settings share: loaded from an XML
/// document whose root's children are the sections and their attributes the values, and read
/// through typed getters that convert the text on every read.
///
/// A getter returns whether the name exists. A missing name is added with empty text and leaves
/// _res as it was, as does a text that does not convert, so callers put their default into _res
/// first. Numbers are decimal (no "0x"), Bool is 0 or 1, Vector3 three numbers separated by one
/// character, DXColor hexadecimal RRGGBB (alpha kept) or AARRGGBB.
class cPropertyTable
{
public:
    cPropertyTable(const cPropertyTable&) = delete;
    cPropertyTable& operator=(const cPropertyTable&) = delete;
    virtual ~cPropertyTable() noexcept(false) = default;

    virtual Bool getPropertyT(const String& _section, const String& _name, DXColor& _res);
    virtual Bool getPropertyT(const String& _section, const String& _name, WString& _res);
    /// The whole text, every word of it, as narrow text.
    virtual Bool getPropertyT(const String& _section, const String& _name, String& _res);
    virtual Bool getPropertyT(const String& _section, const String& _name, Vector3& _res);
    virtual Bool getPropertyT(const String& _section, const String& _name, Float& _res);
    virtual Bool getPropertyT(const String& _section, const String& _name, ULong& _res);
    virtual Bool getPropertyT(const String& _section, const String& _name, Long& _res);
    virtual Bool getPropertyT(const String& _section, const String& _name, UInt& _res);
    virtual Bool getPropertyT(const String& _section, const String& _name, Int& _res);
    virtual Bool getPropertyT(const String& _section, const String& _name, Bool& _res);

    const SECTION_MAP& getSections() const { return m_sections; }

protected:
    explicit cPropertyTable(const String& _filename);

    /// Adds the document's values to the table (a later value replaces an earlier one), then
    /// deletes the document, which also drops it from the resource manager's cache.
    void load(const String& _filename);

    SECTION_MAP m_sections;
    String m_filename;

private:
    /// The stored text of the value, or null after adding the missing name with empty text.
    const WString* find(const String& _section, const String& _name);
    template <class _PropType> Bool getPropertyT(const String& _section, const String& _name, _PropType& _res);
};
} // namespace Engine
