// Loading a document from a file of the file manager: one shared read buffer, the binary form
// by its first byte, the per-user copy that gives way when it does not parse, and the guard against
// copies that lead back to a file whose load is running.
#include "engine/files/XML.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine
{
namespace
{
// Each document copying from the next loads that one inside its own parse: a long chain would exhaust
// the stack. Real data copies from a handful of prototype files.
constexpr std::size_t MAX_NESTED_LOADS = 64;

// The files whose load is running, outermost first, lower-cased: a copy that comes back to one of
// them would load it again forever.
std::vector<String> g_loading;

String lowered(String _text)
{
    makeLower(_text);
    return _text;
}

class cLoadingScope
{
public:
    explicit cLoadingScope(const String& _file)
    {
        const String key = lowered(_file);
        if (std::find(g_loading.begin(), g_loading.end(), key) != g_loading.end())
            throw cString("XML copy cycle: " + chain(key));
        if (g_loading.size() >= MAX_NESTED_LOADS)
            throw cString("XML copies nest more than " + std::to_string(MAX_NESTED_LOADS) +
                          " documents deep: " + chain(key));
        g_loading.push_back(key);
    }
    ~cLoadingScope() { g_loading.pop_back(); }
    cLoadingScope(const cLoadingScope&) = delete;
    cLoadingScope& operator=(const cLoadingScope&) = delete;

private:
    static String chain(const String& _next)
    {
        String text;
        for (const String& name : g_loading)
            text += name + " -> ";
        return text + _next;
    }
};
} // namespace

cXML::cXML(const String& _filename) : iResource(_filename)
{
    TRACE_BEGIN
    try
    {
        load(_filename);
    }
    catch (...)
    {
        deleteChildren(); // no destructor runs for a constructor that throws
        throw;
    }
    TRACE_END("cXML::cXML(const String &_filename)")
}

void cXML::load(const String& _filename)
{
    String file = _filename;
    const auto suffix = file.rfind(">xml_atlas");
    if (suffix != String::npos)
        file.resize(suffix);

    cLoadingScope loading(file);
    cFileManager* files = cFileManager::getInstance();
    if (!files)
        throw cString("Cannot load \"" + file + "\": the file manager does not exist.");
    // The index keys are lower-cased; a mixed-case name would never find its per-user copy.
    const String key = lowered(file);
    Bool inCommon = files->isCommonExist(key);
    for (;;)
    {
        String error;
        Bool loaded = false;
        {
            const std::unique_ptr<iFile> input = files->open(file);
            clear(); // a failed attempt may have left part of a tree
            loaded = readFromFile(error, input.get(), this);
        }
        if (loaded)
            return;
        if (!inCommon)
            throw cString(error + " filename: " + file);
        // A damaged per-user copy gives way to the data folder's, if there is one; the player's file is
        // gone after this, so the log keeps why.
        logToSyslog("The per-user file \"" + file + "\" does not load and is deleted: " + error);
        files->deleteFile(key);
        inCommon = false;
    }
}

void cXML::clear()
{
    deleteChildren();
    m_attributes.clear();
    forgetOrder();
    m_text.clear();
    m_copied = false;
}

Bool cXML::readFromFile(String& _error, iFile* _file, cXML* _document)
{
    TRACE_BEGIN
    const ULong size = _file->getSize();
    if (size == 0)
    {
        _error = "the file is empty";
        return false;
    }
    // Refused by the size the file or pack member declares: a packed member is never inflated.
    if (!fitsDocumentSize(_error, size))
        return false;

    // The file's own size, no more, and only for the load: the parsed tree is what stays. Left uninitialised,
    // since the read fills it.
    const std::unique_ptr<Byte[]> buffer(new Byte[size]);
    const ULong read = _file->read(buffer.get(), size);
    if (read != size)
    {
        _error = "read " + std::to_string(read) + " of " + std::to_string(size) + " bytes";
        return false;
    }
    const Byte* data = buffer.get();
    if (data[0] == '>')
    {
        try
        {
            _document->readBinary(data, size, true);
            return true;
        }
        catch (const cString& e)
        {
            _error = e;
            return false;
        }
    }
    return readFromMemory(_error, _document, data, size);
    TRACE_END("Bool cXML::readFromFile(String& _error, iFile* _file, cXML* _document)")
}
} // namespace Engine
