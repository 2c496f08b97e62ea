/*
 * Decodes a binary document into a cXML tree in one forward pass. A cursor over the caller's bytes
 * hands out counts and strings, and a recursive function builds one node from each record, in the
 * order attributes, children, text. The first field that does not fit throws, and the caller's
 * node then keeps what was read up to there.
 */
#include "engine/files/BinaryXML.h"

#include "engine/base/Bytes.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <memory>

namespace Engine
{
namespace
{
// The smallest encodings, to refuse a count the bytes left cannot hold before reading on
constexpr ULong MIN_ATTRIBUTE_SIZE = 8; // two empty wide strings
// Four u32 zeros: tag length, attribute count, child count and text length.
constexpr ULong MIN_CHILD_SIZE = 16;    // an empty tag and an empty record
constexpr UInt MAX_WIDE_UNITS = 65536;  // the longest wide string the form allows
} // namespace

class cBinaryXML::cReader
{
public:
    cReader(const Byte* _data, ULong _size) : m_data(_data), m_size(_size) {}

    ULong position() const { return m_position; }
    // Cannot drop below zero, since m_position moves only past bytes that need() has found to be
    // there.
    ULong left() const { return m_size - m_position; }

    void skip(ULong _bytes, const char* _what)
    {
        need(_bytes, _what);
        m_position += _bytes;
    }

    UInt count(const char* _what, ULong _minItemSize)
    {
        const UInt value = length(_what);
        // With 20 bytes left and 8 per attribute, 20 / 8 = 2, so a count of 3 is refused before
        // the loop starts.
        if (value > left() / _minItemSize)
            fail(String(_what) + " " + std::to_string(value) + " exceeds what the " + std::to_string(left()) +
                 " bytes left can hold");
        return value;
    }

    WString wide(const char* _what)
    {
        const UInt units = length(_what);
        if (units > MAX_WIDE_UNITS)
            fail(String(_what) + " of " + std::to_string(units) + " units is longer than " +
                 std::to_string(MAX_WIDE_UNITS));
        need(2 * ULong(units), _what);
        WString text = fromUtf16Le(m_data + m_position, 2 * std::size_t(units));
        m_position += 2 * ULong(units);
        return text;
    }

    String narrow(const char* _what)
    {
        const UInt bytes = length(_what);
        need(bytes, _what);
        String text(reinterpret_cast<const char*>(m_data + m_position), bytes);
        m_position += bytes;
        return text;
    }

    [[noreturn]] void fail(const String& _message) const
    {
        // For a refused count or length the offset lies just past that field, as length() has
        // already moved on; for truncated data it is where the bytes needed would begin.
        throw cString("binary XML: " + _message + " at byte " + std::to_string(m_position));
    }

private:
    UInt length(const char* _what)
    {
        need(4, _what);
        const UInt value = readLE32(m_data + m_position);
        m_position += 4;
        return value;
    }

    void need(ULong _bytes, const char* _what) const
    {
        if (_bytes > left())
            fail(String("truncated ") + _what + " (" + std::to_string(_bytes) + " bytes needed, " +
                 std::to_string(left()) + " left)");
    }

    const Byte* m_data;
    ULong m_size;
    ULong m_position = 0;
};

ULong cBinaryXML::read(cXML& _node, const Byte* _data, ULong _size, Bool _root_tag)
{
    cReader in(_data, _size);
    if (_root_tag)
        in.skip(1, "marker");
    readRecord(in, _node, 0);
    return in.position();
}

void cBinaryXML::readRecord(cReader& _in, cXML& _node, UInt _depth)
{
    const UInt attributes = _in.count("attribute count", MIN_ATTRIBUTE_SIZE);
    for (UInt i = 0; i < attributes; ++i)
    {
        // Name and value are read in separate statements because C++ does not fix the order in
        // which function arguments are evaluated.
        WString name = _in.wide("attribute name");
        WString value = _in.wide("attribute value");
        _node.forgetOrder();
        _node.m_attributes.emplace(std::move(name), std::move(value)); // a repeated name keeps its first value
    }
    const UInt children = _in.count("child count", MIN_CHILD_SIZE);
    // The root has depth 0, so a node at MAX_DEPTH is still accepted as long as it has no
    // children.
    if (children > 0 && _depth >= cXML::MAX_DEPTH)
        _in.fail("elements nested deeper than " + std::to_string(cXML::MAX_DEPTH) + " levels");
    for (UInt i = 0; i < children; ++i)
    {
        const String tag = _in.narrow("tag name");
        // The child is filled before it joins the tree: if its record throws, the unique_ptr frees
        // it and the parent never holds a half-read child.
        auto child = std::make_unique<cXML>();
        readRecord(_in, *child, _depth + 1);
        _node.insertChild(tag, child.release());
    }
    _node.m_text = _in.wide("text");
}
} // namespace Engine
