#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <map>
#include <set>

namespace Engine
{
/// The localisation table of "sys/strings.xml": source text -> translation. With dumping on
/// (constant "game"/"DumpStrings"), every text without translation comes back flagged with
/// "!!!!!!!" and is written at shut-down into "strdubp.xml" in the per-user folder, in the table's
/// own layout, ready to be translated.
class cStringManager : public cSingleton<cStringManager>
{
public:
    using STRING_MAP = std::map<WString, WString>;
    using STRING_SET = std::set<WString>;

    /// A missing "sys/strings.xml" leaves the table empty; one that does not parse throws.
    cStringManager();
    /// Writes the dump when dumping is on.
    ~cStringManager() noexcept(false) override;

    /// The translation of _string. An empty _string comes back itself. For a text without
    /// translation the result is one shared text that the next such lookup overwrites: copy it.
    virtual const WString& getString(const WString& _string) const;
    virtual Bool getDumpStrings() const;
    virtual void setDumpStrings(Bool _dump);

private:
    /// The text the dump file holds.
    WString toDump() const;

    // Lookups that miss while dumping record here; getString stays const for its callers.
    mutable STRING_MAP m_strings;
    mutable STRING_SET m_missing;
    Bool m_dump_strings = false;
};
} // namespace Engine
