#pragma once
#include "engine/base/Singleton.h"
#include "engine/files/PropertyTable.h"

namespace Engine
{
/// The user's settings, "sys/settings.xml": the constants' table made writable. The per-user copy
/// of the file hides the data folder's one, which serves as the defaults until the first save.
/// Setters change memory and note a changed value; save writes the whole table, saveChanges writes it
/// only when a value changed since the last write, and the destructor saves.
class cSettings : public cSingleton<cSettings>, public cPropertyTable
{
public:
    explicit cSettings(const String& _filename);
    /// Saves, then frees the table.
    ~cSettings() noexcept(false) override;

    /// "0x" and the lower-case hexadecimal ARGB packing, without leading zeros.
    virtual void setPropertyT(const String& _section, const String& _name, const DXColor& _val);
    virtual void setPropertyT(const String& _section, const String& _name, const WString& _val);
    virtual void setPropertyT(const String& _section, const String& _name, const String& _val);
    /// Three Floats separated by spaces.
    virtual void setPropertyT(const String& _section, const String& _name, const Vector3& _val);
    /// The %g form with the fewest significant digits, six at least, that reads back the same Float.
    virtual void setPropertyT(const String& _section, const String& _name, const Float& _val);
    virtual void setPropertyT(const String& _section, const String& _name, const ULong& _val);
    virtual void setPropertyT(const String& _section, const String& _name, const Long& _val);
    virtual void setPropertyT(const String& _section, const String& _name, const UInt& _val);
    virtual void setPropertyT(const String& _section, const String& _name, const Int& _val);
    /// "1" or "0".
    virtual void setPropertyT(const String& _section, const String& _name, const Bool& _val);
    // A literal text would otherwise convert to Bool.
    void setPropertyT(const String& _section, const String& _name, const char* _val)
    {
        setPropertyT(_section, _name, String(_val));
    }
    void setPropertyT(const String& _section, const String& _name, const wchar_t* _val)
    {
        setPropertyT(_section, _name, WString(_val));
    }

    /// Writes the table as UTF-16 XML (root "main", one line, values escaped) into the per-user
    /// folder: into a temporary file first, renamed over the old one, so a failed write keeps it.
    virtual void save();
    /// save, when a setter changed a value since the last write. A failed write is logged, and tried
    /// again with the next change; the old file stays whole.
    void saveChanges();
    Bool isChanged() const { return m_changed; }

private:
    /// The text save writes.
    WString toXml() const;
    void store(const String& _section, const String& _name, WString _text);

    Bool m_changed = false;
};
} // namespace Engine
