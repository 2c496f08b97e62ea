/*
 * Builds binary XML by hand and checks what cBinaryXML::read makes of it. A document is the byte
 * 0x3E, which is '>', and one record: an attribute count with name and value pairs, a child count
 * with a tag name and a nested record per child, then the element's text. Valid input is checked
 * through the cXML getters and the number of bytes consumed. Damaged input goes through readError,
 * whose messages name the byte offset the reader had reached.
 */
#include "engine/files/BinaryXML.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{
// Builders of the binary form: every integer is u32 little-endian.
std::string u32(UInt _value)
{
    // Lowest byte first: 65537, or 0x00010001, becomes 01 00 01 00.
    return {char(_value & 0xFF), char(_value >> 8 & 0xFF), char(_value >> 16 & 0xFF), char(_value >> 24 & 0xFF)};
}

// The length counts 16-bit units, not bytes: u"k" becomes 01 00 00 00 6B 00. A character above
// U+FFFF counts as two units.
std::string wide(const std::u16string& _text)
{
    std::string bytes = u32(static_cast<UInt>(_text.size()));
    for (char16_t unit : _text)
        bytes += {char(unit & 0xFF), char(unit >> 8)};
    return bytes;
}

// Tag names use one byte per unit, so here the length equals the byte count; no terminator
// follows.
std::string narrow(const std::string& _text)
{
    return u32(static_cast<UInt>(_text.size())) + _text;
}

std::string bytes(std::initializer_list<int> _values)
{
    std::string result;
    for (int v : _values)
        result += char(v);
    return result;
}

// Reads _data as a document; returns the bytes consumed.
ULong read(cXML& _document, const std::string& _data)
{
    return cBinaryXML::read(_document, reinterpret_cast<const Byte*>(_data.data()), _data.size(), true);
}

String readError(const std::string& _data)
{
    cXML document;
    try
    {
        read(document, _data);
    }
    catch (const cString& e)
    {
        return e;
    }
    return "no error";
}

TEST(BinaryXML, ReadsTheSmallestDocuments)
{
    cXML empty;
    // 13 bytes are the '>' and three zero u32 values: attribute count, child count and text
    // length.
    EXPECT_EQ(read(empty, bytes({0x3E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})), 13u);
    EXPECT_EQ(empty.getNodeCount() + empty.getAttributeCount(), 0u);
    EXPECT_EQ(empty.getValue(), L"");

    cXML attribute;
    // 25 = 1 for '>', 4 for the attribute count, 6 each for the name and the value, 4 for the
    // child count and 4 for the empty text.
    EXPECT_EQ(
        read(attribute, bytes({0x3E, 1, 0, 0, 0, 1, 0, 0, 0, 0x61, 0, 1, 0, 0, 0, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
        25u);
    EXPECT_EQ(attribute[L"a"], L"1");
    EXPECT_EQ(attribute.getNodeCount(), 0u);

    cXML child;
    // The child takes 5 bytes for its tag name "b" and 14 for its record. With '>', the root's two
    // counts and its empty text, that makes 32.
    EXPECT_EQ(read(child, bytes({0x3E, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0,    0, 0, 0x62, 0, 0,
                                 0,    0, 0, 0, 0, 0, 1, 0, 0, 0, 0x35, 0, 0, 0,    0, 0})),
              32u);
    Int value = 0;
    EXPECT_TRUE(child.getNode("b", value));
    EXPECT_EQ(value, 5);
}

TEST(BinaryXML, ReadsNestedRecordsToTheirFullLength)
{
    const std::string leaf = u32(0) + u32(0) + wide(u"x");
    const std::string inner = u32(1) + wide(u"id") + wide(u"in") + u32(1) + narrow("leaf") + leaf + wide(u"t");
    const std::string doc = ">" + u32(2) + wide(u"k") + wide(u"first") + wide(u"k") + wide(u"second") + u32(3) +
                            narrow("z") + inner + narrow("a") + leaf + narrow("z") + leaf + wide(u"root \U0001F600") +
                            "trailing bytes are not read";
    cXML document;
    // The trailing text is 27 bytes long, so reading must stop exactly after the root's text.
    EXPECT_EQ(read(document, doc), doc.size() - 27);
    EXPECT_EQ(document[L"k"], L"first"); // a repeated name keeps its first value
    iXML* node = nullptr;
    String name;
    // Children are returned sorted by name: written as z, a, z, they come back as a, first z,
    // second z.
    ASSERT_TRUE(document.get(0, node, &name));
    EXPECT_EQ(name, "a");
    ASSERT_TRUE(document.get(1, node, &name));
    EXPECT_EQ((*node)[L"id"], L"in"); // equal names keep their order in the file
    EXPECT_EQ(node->getNodeCount("leaf"), 1u);
    ASSERT_TRUE(document.get(2, node, &name));
    EXPECT_EQ(node->getValue(), L"x");
    // The two UTF-16 units of U+1F600 are joined into one wchar_t.
    EXPECT_EQ(document.getValue(), L"root " + WString(1, wchar_t(0x1F600)));
}

TEST(BinaryXML, RefusesRecordsThatRunPastTheData)
{
    const std::string valid =
        ">" + u32(1) + wide(u"a") + wide(u"1") + u32(1) + narrow("b") + u32(0) + u32(0) + wide(u"5") + wide(u"text");
    EXPECT_EQ(readError(valid), "no error");
    // Cuts the valid document at every length from 0 to one byte short; each cut must end in a
    // reader error.
    for (std::size_t length = 0; length < valid.size(); ++length)
    {
        SCOPED_TRACE(length);
        EXPECT_EQ(readError(valid.substr(0, length)).rfind("binary XML: ", 0), 0u);
    }
    // '>' and the two counts use 9 bytes, so the text length that should follow finds nothing
    // left.
    EXPECT_EQ(readError(">" + u32(0) + u32(0)), "binary XML: truncated text (4 bytes needed, 0 left) at byte 9");
}

TEST(BinaryXML, RefusesCountsTheDataCannotHold)
{
    // Sizes are refused before they are used. 0x8000 units pass the limit of 65536 units but need
    // twice as many bytes, 65536, where 16 are left. 0x7FFFFFFF units already fail on the limit,
    // although the data is too short as well.
    const struct
    {
        std::string data;
        const char* error;
    } cases[] = {
        {">" + u32(0xFFFFFFFF) + u32(0) + u32(0),
         "binary XML: attribute count 4294967295 exceeds what the 8 bytes left can hold at byte 5"},
        {">" + u32(0) + u32(0x10000000) + u32(0),
         "binary XML: child count 268435456 exceeds what the 4 bytes left can hold at byte 9"},
        {">" + u32(0) + u32(1) + u32(0xFFFFFFF0) + std::string(16, '\0'),
         "binary XML: truncated tag name (4294967280 bytes needed, 16 left) at byte 13"},
        {">" + u32(1) + u32(0x7FFFFFFF) + std::string(16, '\0'),
         "binary XML: attribute name of 2147483647 units is longer than 65536 at byte 9"},
        {">" + u32(1) + u32(0x8000) + std::string(16, '\0'),
         "binary XML: truncated attribute name (65536 bytes needed, 16 left) at byte 9"},
        {">" + u32(0) + u32(0) + u32(65537) + std::string(2 * 65537, 'a'),
         "binary XML: text of 65537 units is longer than 65536 at byte 13"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(readError(c.data), c.error);
    }
    // the largest wide text still reads
    cXML document;
    EXPECT_NO_THROW(read(document, ">" + u32(0) + u32(0) + u32(65536) + std::string(2 * 65536, 'a')));
    EXPECT_EQ(document.getValue().size(), 65536u);
}

TEST(BinaryXML, RefusesNestingDeeperThanTheLimit)
{
    auto nested = [](UInt _levels)
    {
        // Builds from the inside out: each round wraps the record in a parent with one child "e".
        // nested(0) is a root alone, so the limit counts the levels below the root.
        std::string record = u32(0) + u32(0) + u32(0);
        for (UInt i = 0; i < _levels; ++i)
            record = u32(0) + u32(1) + narrow("e") + record + u32(0);
        return ">" + record;
    };
    cXML deepest;
    EXPECT_NO_THROW(read(deepest, nested(cXML::MAX_DEPTH)));
    EXPECT_EQ(readError(nested(cXML::MAX_DEPTH + 1)).rfind("binary XML: elements nested deeper than 256 levels", 0),
              0u);
}
} // namespace
