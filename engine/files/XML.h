#pragma once
#include "engine/base/Math.h"
#include "engine/base/Parse.h"
#include "engine/base/Types.h"
#include "engine/files/Resource.h"

#include <list>
#include <map>
#include <vector>

namespace Engine
{
class iFile;

/// A node of an XML document: wide attributes, children ordered by tag name (document order among
/// equal names) and the raw character data of the element. Every lookup compares whole names,
/// case-sensitive, and never throws: absent children give false or 0, absent attributes empty text.
class iXML
{
public:
    using ATTRIBUTE_MAP = std::map<WString, WString>;
    using TAG_MAP = std::multimap<String, iXML*>; // children, owned by the node that holds the map
    using TAG_LIST = std::list<iXML*>;            // borrowed; valid while the document lives

    virtual Bool isValid() const = 0;
    virtual ~iXML() noexcept(false) = default;

    /// Appends every direct child named _prop_name to _res, in document order; returns how many.
    virtual UInt get(const String& _prop_name, TAG_LIST& _res) const = 0;
    /// The first child of that name; false and _res unchanged when there is none.
    virtual Bool get(const String& _name, iXML*& _res) const = 0;
    /// The child at _index in name order (document order among equal names), and its tag name.
    virtual Bool get(UInt _index, iXML*& _res, String* _name = nullptr) const = 0;

    /// Typed read of the first child named _prop_name; a missing child leaves _res unchanged.
    virtual Bool getNode(const String& _prop_name, Bool& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, DXColor& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, Vector2& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, LongLong& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, Double& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, Float& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, ULong& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, Long& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, Int& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, WString& _res) const = 0;
    virtual Bool getNode(const String& _prop_name, String& _res) const = 0;

    /// This node's children named _name, then each child's own matches in name order; returns
    /// the size of _res afterwards.
    virtual UInt getRecursive(const String& _name, TAG_LIST& _res) const = 0;
    virtual TAG_MAP::iterator getFirst() = 0;

    /// The text up to its first character above U+00FF, one byte per character.
    virtual String getString() const = 0;
    virtual WString getValue() const = 0;
    // The text parsed as a value; a text that does not begin with a number gives 0.
    virtual Float getFloat() const = 0;
    virtual Double getDouble() const = 0;
    virtual Int getInt() const = 0;
    virtual UInt getUInt() const = 0;
    virtual Long getLong() const = 0;
    virtual ULong getULong() const = 0;
    virtual LongLong getLongLong() const = 0;
    virtual Vector2 getVector2() const = 0;
    /// Hexadecimal (optional 0x); alpha always comes from bits 24-31, so FF0000 is transparent red.
    virtual DXColor getColor() const = 0;
    virtual Bool getBool() const = 0;

    /// The attribute at _index in name order through one shared iterator that the next call
    /// overwrites; null when _index is past the last attribute.
    virtual const ATTRIBUTE_MAP::const_iterator* operator[](UInt _index) const = 0;
    virtual const WString& operator[](const wchar_t* _prop_name) const = 0;
    /// The attribute's value, or a shared empty text when the node has no such attribute.
    virtual const WString& operator[](const WString& _prop_name) const = 0;
    virtual ATTRIBUTE_MAP::const_iterator getFirstAttribute() const = 0;
    virtual UInt getNodeCount() const = 0;
    virtual UInt getNodeCount(const String& _prop_name) const = 0;
    virtual UInt getAttributeCount() const = 0;
    virtual UInt getChildCount() const = 0;
};

/// Parses an attribute into _target when the node has it with a text; an absent or empty attribute
/// leaves _target as it was. True when there was a text.
template <class T> Bool readAttribute(iXML* _xml, const wchar_t* _name, T& _target)
{
    const WString& text = (*_xml)[_name];
    if (text.empty())
        return false;
    fromWString(text, _target);
    return true;
}

/// An XML document, loaded from a file of the file manager as text (Expat) or in the binary form
/// (first byte ">"), and at the same time every element below it: the document is its own root
/// element and owns its children, each another cXML. As a resource it has type XML, and releasing
/// it never frees it: a document dies by destroy or delete.
///
/// In text documents an element may take the content of another element with copy="file|path"
/// (file empty for the same document) and then add to it, override attributes, or drop children
/// with remove="1".
class cXML : public iXML, public iResource
{
public:
    /// Loads the document; a per-user copy that fails to parse is deleted and the name read again.
    /// Throws the parse error with the file name, line and column.
    explicit cXML(const String& _filename);
    /// An empty element node.
    cXML();
    ~cXML() noexcept(false) override;
    cXML(const cXML&) = delete;
    /// Deep copy of _source's attributes and children; the own text stays. Marks the node copied.
    cXML& operator=(const cXML& _source);

    Bool isValid() const override;
    UInt get(const String& _prop_name, TAG_LIST& _res) const override;
    Bool get(const String& _name, iXML*& _res) const override;
    Bool get(UInt _index, iXML*& _res, String* _name = nullptr) const override;
    Bool getNode(const String& _prop_name, Bool& _res) const override;
    Bool getNode(const String& _prop_name, DXColor& _res) const override;
    Bool getNode(const String& _prop_name, Vector2& _res) const override;
    Bool getNode(const String& _prop_name, LongLong& _res) const override;
    Bool getNode(const String& _prop_name, Double& _res) const override;
    Bool getNode(const String& _prop_name, Float& _res) const override;
    Bool getNode(const String& _prop_name, ULong& _res) const override;
    Bool getNode(const String& _prop_name, Long& _res) const override;
    Bool getNode(const String& _prop_name, Int& _res) const override;
    Bool getNode(const String& _prop_name, WString& _res) const override;
    Bool getNode(const String& _prop_name, String& _res) const override;
    UInt getRecursive(const String& _name, TAG_LIST& _res) const override;
    TAG_MAP::iterator getFirst() override;
    String getString() const override;
    WString getValue() const override;
    Float getFloat() const override;
    Double getDouble() const override;
    Int getInt() const override;
    UInt getUInt() const override;
    Long getLong() const override;
    ULong getULong() const override;
    LongLong getLongLong() const override;
    Vector2 getVector2() const override;
    DXColor getColor() const override;
    Bool getBool() const override;
    const ATTRIBUTE_MAP::const_iterator* operator[](UInt _index) const override;
    const WString& operator[](const wchar_t* _prop_name) const override;
    const WString& operator[](const WString& _prop_name) const override;
    ATTRIBUTE_MAP::const_iterator getFirstAttribute() const override;
    UInt getNodeCount() const override;
    UInt getNodeCount(const String& _prop_name) const override;
    UInt getAttributeCount() const override;
    UInt getChildCount() const override;
    const ATTRIBUTE_MAP& getAttributes() const;

    // iResource
    Int getType() const override;
    Bool release() override; // documents stay until destroyed: the count never changes

    /// Fills _document from the whole of _file; false with _error set when it does not parse. A file
    /// above MAX_DOCUMENT_SIZE is refused by its size, before a byte of it is read or inflated.
    static Bool readFromFile(String& _error, iFile* _file, cXML* _document);
    /// Parses text XML; false with _error set to Expat's message, line and column, or to the size
    /// when the text is above MAX_DOCUMENT_SIZE.
    static Bool readFromMemory(String& _error, cXML* _document, const Byte* _data, ULong _size);
    /// Reads one binary node record of _size bytes at most; returns the bytes consumed (the ">"
    /// of the root included). Throws a text naming the offset when the record does not fit.
    ULong readBinary(const Byte* _s, ULong _size, Bool _root_tag);

    // Expat's handlers; its 16-bit build hands over UTF-16 code units (XML_Char).
    static void onStartElement(void* _user_data, const UInt16* _name, const UInt16** _atts);
    static void onEndElement(void* _user_data, const UInt16* _name);
    static void onDataElement(void* _user_data, const UInt16* _s, Int _len);

    /// Elements nested deeper than this below the root are refused, in text and binary documents and
    /// in the trees that copies make.
    static constexpr UInt MAX_DEPTH = 256;
    /// The most bytes a document may hold, text or binary, loose or inflated from a pack. The tree of a
    /// text document takes several times its size (wide values, a node per element), so a document of
    /// hundreds of megabytes, a few hundred kilobytes when packed, would cost gigabytes. The game's own
    /// documents stay below 1 MiB.
    static constexpr ULong MAX_DOCUMENT_SIZE = 16 * 1024 * 1024;

private:
    friend class cBinaryXML;

    struct sParse; // the state of a running text parse

    /// False with _error naming the size and the bound when a document of _size bytes is above it.
    static Bool fitsDocumentSize(String& _error, ULong _size);

    TAG_MAP::iterator insertChild(const String& _tag, iXML* _child);
    void deleteChildren();
    // Every change to the children or attributes drops the index orders, which are rebuilt on the next
    // access by index.
    void forgetOrder() const;
    void clear();
    void load(const String& _filename);
    // parse steps, run on the document
    void startElement(const String& _name, const UInt16** _atts);
    void appendText(const UInt16* _units, Int _count);
    void endElement();
    Bool copyInto(cXML& _node, const WString& _value); // false when the copy ends the parse
    const cXML* findByPath(const WString& _path) const;
    /// Levels below this node; adds the elements there, and the bytes a deep copy of the node takes.
    UInt measure(ULong& _elements, ULong& _bytes) const;

    ATTRIBUTE_MAP m_attributes;
    TAG_MAP m_children; // owned: deleted with the node
    WString m_text;
    Bool m_copied = false;
    // Positions in stored order, so that a walk by index costs one step an entry
    mutable std::vector<TAG_MAP::const_iterator> m_childOrder;
    mutable std::vector<ATTRIBUTE_MAP::const_iterator> m_attributeOrder;
    sParse* m_parse = nullptr; // the document's running parse; lives on readFromMemory's stack
};
} // namespace Engine
