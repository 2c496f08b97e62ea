// Parsing text XML with Expat, and the "copy" and "remove" attributes.
//
// Expat is C: nothing may be thrown through it. A handler that fails keeps the exception, stops the
// parser and returns; readFromMemory throws it again once XML_Parse has returned. Faults of the
// document itself (nesting too deep) become parse errors with a line and column, like Expat's own;
// failures of a nested load (a copy from another file) end the outer load unchanged.
#include "engine/files/XML.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/ResourceCache.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <iterator>
#include <type_traits>
#include <vector>

static_assert(std::is_same_v<XML_Char, Engine::UInt16>, "Expat must be its 16-bit build (XML_UNICODE)");

namespace Engine
{
struct cXML::sParse
{
    struct sLevel
    {
        String name;    // tag of the last child element started in this element
        Int length = 0; // length of the current run of consecutive children of that name
        // In a copied element: the child the run's last element merged into or added, when it is
        // still there, so that the next element of the run takes one step from it.
        TAG_MAP::iterator last;
        Bool hasLast = false;
    };

    XML_Parser parser = nullptr;
    std::vector<cXML*> stack; // open elements; null for one being skipped
    std::vector<sLevel> levels;
    String formatError;              // a fault of the document found by a handler
    std::exception_ptr handlerError; // any other failure inside a handler
    ULong valueBytes = 0;            // what the stored attributes and text take so far
    ULong valueBudget = 0;           // and the most they may take

    // Counts _bytes more of stored values; false, with the parse ended, past the budget.
    Bool takeValues(ULong _bytes);

    // Ends the parse as a fault of the document.
    void refuse(const String& _reason)
    {
        formatError = _reason;
        XML_StopParser(parser, XML_FALSE);
    }
};

namespace
{
// A few lines of copies, each taking the one before twice, would double the tree per line.
// The parsed elements are bounded by the file's size; the copies are not: they are bounded by count
// and, since one element may carry a long attribute, by the memory they take. Real documents stay far
// below both.
constexpr ULong MAX_COPIED_ELEMENTS = 100000;
constexpr ULong MAX_COPIED_BYTES = 64 * 1024 * 1024;

// What copies have made in the running load, the loads nested in it included: a document that copies
// from another file loads that one inside its own parse, and the bounds hold for them together, so that
// a chain of files cannot multiply them.
struct sCopyBudget
{
    UInt parses = 0;    // running, nested ones included
    ULong elements = 0; // made by copies so far
    ULong bytes = 0;    // the memory those copies take, by measure()
};
sCopyBudget g_copies;
const WString COPY_ATTRIBUTE = L"copy";
const WString REMOVE_ATTRIBUTE = L"remove";

WString fromUnits(const UInt16* _units)
{
    const UInt16* end = _units;
    while (*end)
        ++end;
    return fromUtf16(_units, static_cast<std::size_t>(end - _units));
}

Bool isHighSurrogate(wchar_t _c)
{
    return _c >= 0xD800 && _c <= 0xDBFF;
}

Bool isLowSurrogate(wchar_t _c)
{
    return _c >= 0xDC00 && _c <= 0xDFFF;
}

// Attribute defaults declared once in the document's type declaration are given to every element of
// the name, and entities expand: a few hundred kilobytes could ask for gigabytes of values. Stored
// attributes and text may take a fixed allowance (room for what Expat's own entity limit lets through)
// and a small multiple of the file's size.
constexpr ULong VALUE_ALLOWANCE = 32 * 1024 * 1024;
constexpr ULong VALUE_GROWTH = 16;
constexpr ULong ATTRIBUTE_OVERHEAD = 64; // the map's node, as measure() counts it

String tooDeep()
{
    return "elements nested deeper than " + std::to_string(cXML::MAX_DEPTH) + " levels";
}

String tooMany()
{
    return "copies make more than " + std::to_string(MAX_COPIED_ELEMENTS) + " elements";
}

String tooLarge()
{
    return "copies make more than " + std::to_string(MAX_COPIED_BYTES / (1024 * 1024)) + " MiB";
}
} // namespace

Bool cXML::sParse::takeValues(ULong _bytes)
{
    valueBytes += _bytes;
    if (valueBytes <= valueBudget)
        return true;
    refuse("attribute values and text take more than " + std::to_string(VALUE_GROWTH) +
           " times the file's size");
    return false;
}

Bool cXML::fitsDocumentSize(String& _error, ULong _size)
{
    if (_size <= MAX_DOCUMENT_SIZE)
        return true;
    _error = "the document holds " + std::to_string(_size) + " bytes, more than the " +
             std::to_string(MAX_DOCUMENT_SIZE / (1024 * 1024)) + " MiB a document may hold";
    return false;
}

Bool cXML::readFromMemory(String& _error, cXML* _document, const Byte* _data, ULong _size)
{
    TRACE_BEGIN
    if (_size == 0)
        return true;
    static_assert(MAX_DOCUMENT_SIZE <= static_cast<ULong>(INT_MAX), "Expat takes the length as an int");
    if (!fitsDocumentSize(_error, _size))
        return false;
    sParse parse;
    parse.valueBudget = VALUE_ALLOWANCE + VALUE_GROWTH * _size;
    parse.parser = XML_ParserCreate(nullptr);
    if (!parse.parser)
        throw cString("XML_ParserCreate failed");
    struct sFree
    {
        cXML* document;
        sParse& parse;
        ~sFree()
        {
            XML_ParserFree(parse.parser);
            document->m_parse = nullptr;
            --g_copies.parses;
        }
    } free{_document, parse};
    if (g_copies.parses++ == 0)
        g_copies.elements = g_copies.bytes = 0;
    _document->m_parse = &parse;
    XML_SetUserData(parse.parser, _document);
    XML_SetElementHandler(parse.parser, onStartElement, onEndElement);
    XML_SetCharacterDataHandler(parse.parser, onDataElement);

    const XML_Status status =
        XML_Parse(parse.parser, reinterpret_cast<const char*>(_data), static_cast<int>(_size), XML_TRUE);
    if (parse.handlerError)
        std::rethrow_exception(parse.handlerError);
    if (status == XML_STATUS_OK)
        return true;
    const String message =
        parse.formatError.empty() ? String(XML_ErrorString(XML_GetErrorCode(parse.parser))) : parse.formatError;
    _error = message + " line " + std::to_string(XML_GetCurrentLineNumber(parse.parser)) + " char " +
             std::to_string(XML_GetCurrentColumnNumber(parse.parser));
    return false;
    TRACE_END("Bool cXML::readFromMemory(String& _error, cXML* _document, const Byte* _data, ULong _size)")
}

void cXML::onStartElement(void* _user_data, const UInt16* _name, const UInt16** _atts)
{
    cXML* document = static_cast<cXML*>(_user_data);
    sParse& parse = *document->m_parse;
    if (parse.handlerError || !parse.formatError.empty())
        return;
    try
    {
        document->startElement(toNarrow(fromUnits(_name)), _atts);
    }
    catch (...)
    {
        parse.handlerError = std::current_exception();
        XML_StopParser(parse.parser, XML_FALSE);
    }
}

void cXML::onEndElement(void* _user_data, const UInt16* /*_name*/)
{
    static_cast<cXML*>(_user_data)->endElement();
}

void cXML::onDataElement(void* _user_data, const UInt16* _s, Int _len)
{
    cXML* document = static_cast<cXML*>(_user_data);
    try
    {
        document->appendText(_s, _len);
    }
    catch (...)
    {
        sParse& parse = *document->m_parse;
        if (!parse.handlerError)
            parse.handlerError = std::current_exception();
        XML_StopParser(parse.parser, XML_FALSE);
    }
}

void cXML::endElement()
{
    if (!m_parse->stack.empty())
        m_parse->stack.pop_back();
    if (!m_parse->levels.empty())
        m_parse->levels.pop_back();
}

void cXML::appendText(const UInt16* _units, Int _count)
{
    cXML* node = m_parse->stack.empty() ? this : m_parse->stack.back();
    if (!node || _count <= 0 || !m_parse->formatError.empty())
        return;
    if (!m_parse->takeValues(ULong(_count) * sizeof(wchar_t)))
        return;
    WString part = fromUtf16(_units, static_cast<std::size_t>(_count));
    WString& text = node->m_text;
    // Expat may hand a surrogate pair over in two pieces
    if (!text.empty() && !part.empty() && isHighSurrogate(text.back()) && isLowSurrogate(part.front()))
    {
        const UInt16 pair[2] = {static_cast<UInt16>(text.back()), static_cast<UInt16>(part.front())};
        text.back() = fromUtf16(pair, 2).front();
        part.erase(0, 1);
    }
    text += part;
}

void cXML::startElement(const String& _name, const UInt16** _atts)
{
    sParse& parse = *m_parse;
    const auto skip = [&parse]
    {
        parse.stack.push_back(nullptr);
        parse.levels.emplace_back();
    };
    cXML* parent = nullptr;
    if (!parse.stack.empty())
    {
        parent = parse.stack.back();
        if (!parent)
            return skip();
    }
    if (parse.stack.size() > MAX_DEPTH)
        return parse.refuse(tooDeep());

    const UInt16* copyValue = nullptr;
    Bool remove = false;
    for (const UInt16** a = _atts; *a; a += 2)
    {
        const WString name = fromUnits(a[0]);
        if (name == COPY_ATTRIBUTE)
            copyValue = a[1];
        else if (name == REMOVE_ATTRIBUTE)
            remove = true;
    }

    cXML* node = this;
    if (parent)
    {
        sParse::sLevel& level = parse.levels.back();
        if (level.name == _name)
            ++level.length;
        else
        {
            level.name = _name;
            level.length = 1;
            level.hasLast = false;
        }
        if (!parent->m_copied)
        {
            node = new cXML();
            parent->insertChild(_name, node);
        }
        else
        {
            // Merge into a copied element: the r-th element of a run of equal names changes the
            // r-th existing child of that name.
            const auto range = parent->m_children.equal_range(_name);
            auto found = range.first;
            if (level.hasLast && level.length > 1)
                found = std::next(level.last); // the run's previous element is that of the child before
            else
                for (Int i = 1; i < level.length && found != range.second; ++i)
                    ++found;
            if (remove)
            {
                // Only an element that matches an existing child removes that name; past the last
                // one it is merely dropped.
                if (found != range.second)
                {
                    for (auto it = range.first; it != range.second; ++it)
                        delete it->second;
                    parent->forgetOrder();
                    parent->m_children.erase(range.first, range.second);
                    level.hasLast = false;
                }
                --level.length;
                return skip();
            }
            if (found == range.second)
            {
                node = new cXML();
                found = parent->insertChild(_name, node);
            }
            else
                node = static_cast<cXML*>(found->second);
            level.last = found;
            level.hasLast = true;
        }
    }

    if (copyValue && !copyInto(*node, fromUnits(copyValue)))
        return;
    for (const UInt16** a = _atts; *a; a += 2)
    {
        WString name = fromUnits(a[0]);
        if (name != COPY_ATTRIBUTE && name != REMOVE_ATTRIBUTE)
        {
            WString value = fromUnits(a[1]);
            if (!parse.takeValues((name.size() + value.size()) * sizeof(wchar_t) + ATTRIBUTE_OVERHEAD))
                return;
            node->forgetOrder();
            node->m_attributes.insert_or_assign(std::move(name), std::move(value));
        }
    }
    parse.stack.push_back(node);
    parse.levels.emplace_back();
}

Bool cXML::copyInto(cXML& _node, const WString& _value)
{
    const auto bar = _value.find(L'|');
    const WString file = bar == WString::npos ? WString() : _value.substr(0, bar);
    const WString path = bar == WString::npos ? _value : _value.substr(bar + 1);

    const cXML* source = this;
    if (!file.empty())
    {
        iResourceCache* resources = iResourceCache::getInstance();
        if (!resources)
            throw cString("XML copy \"" + toNarrow(_value) + "\" in \"" + getName() +
                          "\" names another file, but the resource manager does not exist yet");
        try
        {
            source = dynamic_cast<const cXML*>(resources->getXML(toNarrow(file)));
        }
        catch (...)
        {
            // The source's own error names the source; this line names who asked for it.
            const String asker = "XML copy \"" + toNarrow(_value) + "\" in \"" + getName() + "\" line " +
                                 std::to_string(XML_GetCurrentLineNumber(m_parse->parser));
            rethrowTraced(asker.c_str());
        }
        if (!source)
            return true;
    }
    source = source->findByPath(path);
    if (!source || source == &_node)
        return true;
    // Every tree keeps within the nesting limit, so no walk over one can exhaust the stack.
    ULong elements = 0;
    ULong bytes = 0;
    if (m_parse->stack.size() + source->measure(elements, bytes) > MAX_DEPTH)
        m_parse->refuse(tooDeep());
    else if ((g_copies.elements += elements) > MAX_COPIED_ELEMENTS)
        m_parse->refuse(tooMany());
    else if ((g_copies.bytes += bytes) > MAX_COPIED_BYTES)
        m_parse->refuse(tooLarge());
    else
    {
        _node = *source;
        return true;
    }
    return false;
}

UInt cXML::measure(ULong& _elements, ULong& _bytes) const
{
    // What a deep copy allocates: the attributes (wide characters) and each element with its tag. The
    // text is not copied. The fixed part stands for the containers' own nodes.
    constexpr ULong ENTRY_OVERHEAD = 64;
    for (const auto& [name, value] : m_attributes)
        _bytes += (name.size() + value.size()) * sizeof(wchar_t) + ENTRY_OVERHEAD;
    UInt height = 0;
    for (const auto& [tag, child] : m_children)
    {
        ++_elements;
        _bytes += sizeof(cXML) + tag.size() + ENTRY_OVERHEAD;
        height = std::max(height, 1 + static_cast<const cXML*>(child)->measure(_elements, _bytes));
    }
    return height;
}

const cXML* cXML::findByPath(const WString& _path) const
{
    const cXML* node = this;
    std::size_t start = 0;
    while (node && start < _path.size())
    {
        const auto end = std::min(_path.find_first_of(L"/\\", start), _path.size());
        if (end > start)
        {
            iXML* child = nullptr;
            node = node->get(toNarrow(_path.substr(start, end - start)), child) ? static_cast<const cXML*>(child)
                                                                                : nullptr;
        }
        start = end + 1;
    }
    return node;
}
} // namespace Engine
