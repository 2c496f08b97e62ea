/*
 * Translates texts through a table read from an XML file at construction. getString returns the
 * translation, or the source text itself on a miss. In dump mode a miss is also marked, remembered
 * in the table and collected, and the destructor writes the collected texts as a new document.
 */
#include "engine/files/StringManager.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/files/Resource.h"
#include "engine/files/ResourceCache.h"
#include "engine/files/TextFile.h"
#include "engine/files/XML.h"

#include <memory>

namespace Engine
{
namespace
{
const char* const stringsFile = "sys/strings.xml";
const char* const dumpFile = "strdubp.xml";

// The answer for a text without translation, shared by every lookup that misses.
WString& missResult()
{
    // Lookups return a reference to this one object, so a caller must copy the answer before the
    // next miss overwrites it.
    static WString result;
    return result;
}
} // namespace

cStringManager::cStringManager()
{
    TRACE_BEGIN
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("game", "DumpStrings", m_dump_strings);
    // Without the file the table stays empty and lookups simply miss. The dump flag is read before
    // this return, so dumping works without a strings file too.
    if (!cFileManager::getInstance()->isExist(stringsFile))
        return;
    iXML* document = iResourceCache::getInstance()->getXML(stringsFile);
    for (UInt i = 0; i < document->getChildCount(); ++i)
    {
        iXML* entry = nullptr;
        if (!document->get(i, entry, nullptr))
            continue;
        WString source, translation;
        entry->getNode("text", source);
        entry->getNode("translation", translation);
        // If a source text occurs twice, the later entry wins.
        m_strings[source] = translation;
    }
    // Releasing a document does not unload it: it stays cached for the run.
    if (auto* resource = dynamic_cast<iResource*>(document))
        resource->release();
    TRACE_END("cStringManager::cStringManager()")
}

cStringManager::~cStringManager() noexcept(false)
{
    TRACE_BEGIN
    if (m_dump_strings)
    {
        const WString text = toDump();
        const std::unique_ptr<iFile> file = cFileManager::getInstance()->create(dumpFile, true);
        // Two bytes are expected per UTF-16 unit, with no byte-order mark counted: 10 units must
        // report 20 bytes.
        if (writeWStringAsRaw(file.get(), text.data(), text.size()) != 2 * toUtf16(text).size())
            throw cString(String("Can't write \"") + dumpFile + "\".");
    }
    TRACE_END_UNLESS_UNWINDING("cStringManager::~cStringManager()")
}

const WString& cStringManager::getString(const WString& _string) const
{
    if (_string.empty())
        return _string;
    if (const auto found = m_strings.find(_string); found != m_strings.end())
        return found->second;
    WString& result = missResult();
    result = _string;
    if (m_dump_strings)
    {
        result = L"!!!!!!!" + _string;
        // The marked text is stored as the translation, so a second lookup of "Play" finds
        // "!!!!!!!Play" in the table and skips this branch. m_missing keeps the unmarked source
        // for the dump.
        m_strings[_string] = result;
        m_missing.insert(_string);
    }
    return result;
}

Bool cStringManager::getDumpStrings() const
{
    return m_dump_strings;
}

void cStringManager::setDumpStrings(Bool _dump)
{
    // Affects later misses and whether the destructor writes the dump; entries already marked stay
    // in the table.
    m_dump_strings = _dump;
}

WString cStringManager::toDump() const
{
    // Every text is its own translation until a translator replaces it; texts are escaped so that
    // the dump reads back as a table.
    WString text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>";
    // Each entry gets the "text" and "translation" nodes that the constructor reads. With no
    // misses the root is left empty.
    for (const WString& missing : m_missing)
    {
        const WString escaped = escapeXml(missing);
        text += L"<s>\n<text>" + escaped + L"</text>\n<translation>" + escaped + L"</translation>\n</s>";
    }
    return text + L"</Strings>";
}
} // namespace Engine
