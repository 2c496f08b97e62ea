#pragma once
#include "engine/base/Types.h"

namespace Engine
{
class cXML;

/// Reads the binary form of a document: the byte ">", then the root's node record. A record holds a
/// u32 attribute count and the (wide name, wide value) pairs, a u32 child count and the (narrow tag,
/// node record) pairs, then the wide text; every integer is u32 little-endian and every string a
/// u32 length followed by its bytes (narrow) or UTF-16LE units (wide).
///
/// Every count is checked against the bytes left and nesting stops at cXML::MAX_DEPTH levels below
/// the root, so no input reads outside its data or exhausts the stack; a record that does not fit
/// throws a text that names the field and its offset.
class cBinaryXML
{
public:
    /// Fills _node from the record at _data, of which _size bytes are readable; with _root_tag the
    /// leading ">" is skipped first. Returns the bytes consumed, the ">" included.
    static ULong read(cXML& _node, const Byte* _data, ULong _size, Bool _root_tag);

private:
    class cReader;
    static void readRecord(cReader& _in, cXML& _node, UInt _depth);
};
} // namespace Engine
