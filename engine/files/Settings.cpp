/*
 * Makes the property table writable and stores it as XML. Each setter formats its value as text
 * and passes it to store, which raises m_changed if the text differs. saveChanges writes only when
 * that flag is set, while save and the destructor write regardless.
 */
#include "engine/files/Settings.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/TextFile.h"

#include <limits>
#include <locale>
#include <sstream>

namespace Engine
{
namespace
{
// The shortest %g form, from six significant digits up, that reads back as the same Float: six digits
// alone would lose a little of most values on every save.
WString formatFloat(Float _value)
{
    // 0.1 is done at six digits, but 16777215 would print as 1.67772e+07 and needs eight. The
    // max_digits10 limit also ends the loop for NaN, which never compares equal to itself.
    for (int precision = 6;; ++precision)
    {
        std::wostringstream text;
        // The classic locale guarantees a decimal point and no digit grouping, whatever the global
        // locale is.
        text.imbue(std::locale::classic());
        text.precision(precision);
        text << _value;
        Float back = 0;
        if (fromWString(text.str(), back) == _value || precision >= std::numeric_limits<Float>::max_digits10)
            return text.str();
    }
}
} // namespace

cSettings::cSettings(const String& _filename) : cPropertyTable(_filename)
{
    TRACE_BEGIN
    load(m_filename);
    TRACE_END("cSettings::cSettings(const String& _filename)")
}

cSettings::~cSettings() noexcept(false)
{
    // The base class and its m_sections are destroyed after this body, so the table is still
    // complete here. save can throw, which is why the destructor is noexcept(false).
    TRACE_BEGIN
    save();
    TRACE_END_UNLESS_UNWINDING("cSettings::~cSettings()")
}

void cSettings::store(const String& _section, const String& _name, WString _text)
{
    WString& value = m_sections[_section][_name];
    // Texts are compared, not values: if the file held "0.50", setting the Float 0.5 stores "0.5"
    // and counts as a change.
    if (value == _text)
        return;
    value = std::move(_text);
    m_changed = true;
}

void cSettings::setPropertyT(const String& _section, const String& _name, const DXColor& _val)
{
    std::wostringstream text;
    // A packing of 0xFF00FF00 is stored as "0xff00ff00".
    text << L"0x" << std::hex << _val.toARGB();
    store(_section, _name, text.str());
}

void cSettings::setPropertyT(const String& _section, const String& _name, const WString& _val)
{
    store(_section, _name, _val);
}

void cSettings::setPropertyT(const String& _section, const String& _name, const String& _val)
{
    store(_section, _name, toWide(_val));
}

void cSettings::setPropertyT(const String& _section, const String& _name, const Vector3& _val)
{
    // The vector (1, 0.5, 2) becomes "1 0.5 2", with one separating character between numbers as
    // the getter expects.
    store(_section, _name, formatFloat(_val.x) + L" " + formatFloat(_val.y) + L" " + formatFloat(_val.z));
}

void cSettings::setPropertyT(const String& _section, const String& _name, const Float& _val)
{
    store(_section, _name, formatFloat(_val));
}

void cSettings::setPropertyT(const String& _section, const String& _name, const ULong& _val)
{
    store(_section, _name, toWString(_val));
}

void cSettings::setPropertyT(const String& _section, const String& _name, const Long& _val)
{
    store(_section, _name, toWString(_val));
}

void cSettings::setPropertyT(const String& _section, const String& _name, const UInt& _val)
{
    store(_section, _name, toWString(_val));
}

void cSettings::setPropertyT(const String& _section, const String& _name, const Int& _val)
{
    store(_section, _name, toWString(_val));
}

void cSettings::setPropertyT(const String& _section, const String& _name, const Bool& _val)
{
    store(_section, _name, _val ? L"1" : L"0");
}

WString cSettings::toXml() const
{
    // One line, root "main". Values are escaped, so any text reads back as it was stored.
    WString text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>";
    // Both maps are sorted, so equal tables give identical text. Section and value names are
    // written unescaped and must therefore be valid XML names.
    for (const auto& [section, values] : m_sections)
    {
        text += L"<" + toWide(section) + L" ";
        for (const auto& [name, value] : values)
            text += toWide(name) + L"=\"" + escapeXml(value) + L"\" ";
        text += L"/>";
    }
    return text + L"</main>";
}

void cSettings::save()
{
    TRACE_BEGIN
    const WString text = toXml();
    // The byte-order mark, then UTF-16LE; a short count means the old file was kept.
    const ULong expected = 2 + 2 * toUtf16(text).size();
    // Sizes count UTF-16 units rather than WString characters, because a character outside the
    // basic plane takes two units. 50 units make 2 + 100 = 102 bytes.
    if (saveWStringToFile(m_filename, text) != expected)
        throw cString("Can't write the settings file \"" + m_filename + "\".");
    // Reached only after a complete write; the throw above leaves the flag as it was.
    m_changed = false;
    TRACE_END("void cSettings::save()")
}

void cSettings::saveChanges()
{
    if (!m_changed)
        return;
    try
    {
        save();
    }
    catch (const cString& _error)
    {
        // Without this, each later call would repeat the failing write and log it again. The
        // values stay in memory, and the destructor still tries to save them.
        m_changed = false;
        logToSyslog("The settings could not be saved: " + _error);
    }
}
} // namespace Engine
