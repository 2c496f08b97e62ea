/*
 * Answers every question about an already built XML tree: lookups by name and by index, typed
 * reads of an element's text, deep copies and the freeing of nodes. The name lookups go straight
 * to the sorted child and attribute maps, while access by index goes through vectors of map
 * iterators that are built on demand and dropped by forgetOrder. Typed reads of a child all take
 * one path: getNode finds the first child of the name through readNode and calls that child's own
 * getter on its text. Any code that changes the maps has to call forgetOrder, or an index lookup
 * may follow an iterator to an erased entry.
 */
#include "engine/files/XML.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/BinaryXML.h"

#include <memory>
#include <sstream>

namespace Engine
{
namespace
{
const WString g_emptyText;
iXML::ATTRIBUTE_MAP::const_iterator g_attributeIterator; // the one that operator[](UInt) hands out

// The value starts at zero, so the result is defined even when fromWString stores nothing.
template <class T> T parsed(const WString& _text)
{
    T value{};
    fromWString(_text, value);
    return value;
}

// The cast is not checked at run time: each node put into a tree must be a cXML.
const cXML* asNode(const iXML* _node)
{
    return static_cast<const cXML*>(_node);
}
} // namespace

cXML::cXML() : iResource(String()) {}

cXML::~cXML() noexcept(false)
{
    deleteChildren();
}

// The index lookups compare only sizes to see whether an order is current. Erasing one child and
// adding another keeps the size, so without this call the old iterators would pass as valid.
void cXML::forgetOrder() const
{
    m_childOrder.clear();
    m_attributeOrder.clear();
}

// The map is emptied before the first delete, so the node never holds pointers to freed children.
// Each delete runs the child's own destructor, which frees the levels below.
void cXML::deleteChildren()
{
    forgetOrder();
    TAG_MAP children;
    children.swap(m_children);
    for (auto& entry : children)
        delete entry.second;
}

iXML::TAG_MAP::iterator cXML::insertChild(const String& _tag, iXML* _child)
{
    forgetOrder();
    return m_children.emplace(_tag, _child); // after the equal names already there: document order
}

cXML& cXML::operator=(const cXML& _source)
{
    TRACE_BEGIN
    if (&_source == this)
        return *this;
    // Build the copy apart before dropping anything of ours: the source may lie inside this node's
    // subtree or contain it.
    ATTRIBUTE_MAP attributes = _source.m_attributes;
    TAG_MAP children;
    try
    {
        for (const auto& entry : _source.m_children)
        {
            // The assignment recurses, so each node below is marked copied too, and later elements
            // merge at every level of the copy.
            auto child = std::make_unique<cXML>();
            *child = *asNode(entry.second);
            children.emplace(entry.first, child.release());
        }
    }
    catch (...)
    {
        // The map holds plain pointers and would not free them itself; this node is still
        // unchanged here.
        for (auto& entry : children)
            delete entry.second;
        throw;
    }
    // _source may be freed by this call when it lies below this node, so nothing may read it from
    // here on.
    deleteChildren();
    m_children.swap(children);
    m_attributes.swap(attributes);
    forgetOrder();
    // While parsing, startElement reads this mark: further elements then change the existing
    // children of their name instead of being appended.
    m_copied = true;
    return *this;
    TRACE_END("cXML& cXML::operator=(const cXML& _source)")
}

// A document that fails to load throws out of its constructor, so there is no invalid state to
// report.
Bool cXML::isValid() const
{
    return true;
}

UInt cXML::get(const String& _prop_name, TAG_LIST& _res) const
{
    UInt count = 0;
    const auto range = m_children.equal_range(_prop_name);
    for (auto it = range.first; it != range.second; ++it, ++count)
        _res.push_back(it->second);
    return count;
}

Bool cXML::get(const String& _name, iXML*& _res) const
{
    // lower_bound gives the next greater name when _name is absent, hence the comparison below.
    const auto it = m_children.lower_bound(_name); // the first of equal names in document order
    if (it == m_children.end() || it->first != _name)
        return false;
    _res = it->second;
    return true;
}

Bool cXML::get(UInt _index, iXML*& _res, String* _name) const
{
    if (_index >= m_children.size())
        return false;
    // Built once for a whole walk, since a map iterator can only advance step by step. Children
    // read as b, a, b give index 0 for a, then 1 and 2 for the two b in document order.
    if (m_childOrder.size() != m_children.size())
    {
        m_childOrder.clear();
        m_childOrder.reserve(m_children.size());
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
            m_childOrder.push_back(it);
    }
    const auto it = m_childOrder[_index];
    _res = it->second;
    if (_name)
        *_name = it->first;
    return true;
}

namespace
{
// True means that the child exists, not that its text parsed: an Int read from a child holding
// "abc" returns true and sets _res to 0.
template <class T> Bool readNode(const cXML& _node, const String& _name, T& _res, T (cXML::*_getter)() const)
{
    iXML* child = nullptr;
    if (!_node.get(_name, child))
        return false;
    _res = (asNode(child)->*_getter)();
    return true;
}
} // namespace

Bool cXML::getNode(const String& _prop_name, Bool& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getBool);
}

Bool cXML::getNode(const String& _prop_name, DXColor& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getColor);
}

Bool cXML::getNode(const String& _prop_name, Vector2& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getVector2);
}

Bool cXML::getNode(const String& _prop_name, LongLong& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getLongLong);
}

Bool cXML::getNode(const String& _prop_name, Double& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getDouble);
}

Bool cXML::getNode(const String& _prop_name, Float& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getFloat);
}

Bool cXML::getNode(const String& _prop_name, ULong& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getULong);
}

Bool cXML::getNode(const String& _prop_name, Long& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getLong);
}

Bool cXML::getNode(const String& _prop_name, Int& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getInt);
}

Bool cXML::getNode(const String& _prop_name, WString& _res) const
{
    return readNode(*this, _prop_name, _res, &cXML::getValue);
}

// Converts the whole text with toNarrow, unlike getString, which stops at the first character
// above U+00FF.
Bool cXML::getNode(const String& _prop_name, String& _res) const
{
    iXML* child = nullptr;
    if (!get(_prop_name, child))
        return false;
    _res = toNarrow(asNode(child)->m_text);
    return true;
}

UInt cXML::getRecursive(const String& _name, TAG_LIST& _res) const
{
    get(_name, _res);
    // Matching children are searched as well, so an element nested in another of the same name is
    // also found.
    for (const auto& entry : m_children)
        entry.second->getRecursive(_name, _res);
    return static_cast<UInt>(_res.size());
}

// For a node without children this is the end iterator, which must not be dereferenced; check
// getNodeCount first.
iXML::TAG_MAP::iterator cXML::getFirst()
{
    return m_children.begin();
}

String cXML::getString() const
{
    String result;
    for (const wchar_t c : m_text)
    {
        // A null character ends the result as well.
        if (c == 0 || static_cast<UInt>(c) > 0xFF)
            break;
        result.push_back(static_cast<char>(c));
    }
    return result;
}

WString cXML::getValue() const
{
    return m_text;
}

Float cXML::getFloat() const
{
    return parsed<Float>(m_text);
}

Double cXML::getDouble() const
{
    return parsed<Double>(m_text);
}

Int cXML::getInt() const
{
    return parsed<Int>(m_text);
}

UInt cXML::getUInt() const
{
    return parsed<UInt>(m_text);
}

Long cXML::getLong() const
{
    return parsed<Long>(m_text);
}

ULong cXML::getULong() const
{
    return parsed<ULong>(m_text);
}

LongLong cXML::getLongLong() const
{
    return parsed<LongLong>(m_text);
}

Vector2 cXML::getVector2() const
{
    Vector2 value(0.0f, 0.0f);
    fromWString(m_text, value);
    return value;
}

DXColor cXML::getColor() const
{
    std::wistringstream in(m_text);
    in >> std::ws;
    // An optional 0x is skipped by hand. A zero without x is put back, so that "0" still has a
    // digit to read.
    if (in.peek() == L'0')
    {
        in.get();
        if (in.peek() == L'x' || in.peek() == L'X')
            in.get();
        else
            in.unget();
    }
    unsigned long long v = 0;
    if (!(in >> std::hex >> v))
        v = 0;
    // Only the low 32 bits count: "FF0000" gives alpha 0 and red 255, "FFFF0000" the same red with
    // alpha 255.
    return DXColor::fromARGB(static_cast<UInt>(v));
}

Bool cXML::getBool() const
{
    return parsed<Bool>(m_text);
}

const iXML::ATTRIBUTE_MAP::const_iterator* cXML::operator[](UInt _index) const
{
    if (_index >= m_attributes.size())
        return nullptr;
    if (m_attributeOrder.size() != m_attributes.size())
    {
        m_attributeOrder.clear();
        m_attributeOrder.reserve(m_attributes.size());
        for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it)
            m_attributeOrder.push_back(it);
    }
    // The iterator is shared by all nodes of all documents, so a caller comparing two attributes
    // must copy the first one.
    g_attributeIterator = m_attributeOrder[_index];
    return &g_attributeIterator;
}

const WString& cXML::operator[](const wchar_t* _prop_name) const
{
    // The temporary key dies here, but the returned reference points to the stored value or the
    // shared empty text.
    return (*this)[WString(_prop_name)];
}

const WString& cXML::operator[](const WString& _prop_name) const
{
    const auto it = m_attributes.find(_prop_name);
    return it == m_attributes.end() ? g_emptyText : it->second;
}

iXML::ATTRIBUTE_MAP::const_iterator cXML::getFirstAttribute() const
{
    return m_attributes.begin();
}

UInt cXML::getNodeCount() const
{
    return static_cast<UInt>(m_children.size());
}

UInt cXML::getNodeCount(const String& _prop_name) const
{
    return static_cast<UInt>(m_children.count(_prop_name));
}

UInt cXML::getAttributeCount() const
{
    return static_cast<UInt>(m_attributes.size());
}

UInt cXML::getChildCount() const
{
    return getNodeCount();
}

const iXML::ATTRIBUTE_MAP& cXML::getAttributes() const
{
    return m_attributes;
}

// Errors in the record leave as a thrown cString, which readFromFile turns into its error text.
ULong cXML::readBinary(const Byte* _s, ULong _size, Bool _root_tag)
{
    return cBinaryXML::read(*this, _s, _size, _root_tag);
}

Int cXML::getType() const
{
    return RT_XML;
}

Bool cXML::release()
{
    return true;
}
} // namespace Engine
