#include "engine/files/XML.h"

#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/FileManager.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/support/AllocationMeter.h"
#include "tests/unit/support/Pack.h"
#include "tests/unit/support/TempFolder.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace Engine;

namespace
{
// A document parsed from text in memory, without the file manager.
std::unique_ptr<cXML> parse(const std::string& _text)
{
    auto document = std::make_unique<cXML>();
    String error;
    if (!cXML::readFromMemory(error, document.get(), reinterpret_cast<const Byte*>(_text.data()), _text.size()))
        throw cString(error);
    return document;
}

String parseError(const std::string& _text)
{
    cXML document;
    String error;
    EXPECT_FALSE(cXML::readFromMemory(error, &document, reinterpret_cast<const Byte*>(_text.data()), _text.size()));
    return error;
}

const iXML& child(const iXML& _node, const String& _name)
{
    iXML* found = nullptr;
    if (!_node.get(_name, found))
        throw cString("no child " + _name);
    return *found;
}

// The children in their stored order as "tag" or "tag:id", the id being the attribute "id".
String describe(const iXML& _node)
{
    String text;
    String name;
    iXML* node = nullptr;
    for (UInt i = 0; _node.get(i, node, &name); ++i)
    {
        text += (text.empty() ? "" : " ") + name;
        if (!(*node)[L"id"].empty())
            text += ":" + toNarrow((*node)[L"id"]);
    }
    return text;
}

// The attributes as "name=value" in their stored order.
String attributesOf(const iXML& _node)
{
    String text;
    for (UInt i = 0; const auto* it = _node[i]; ++i)
        text += (text.empty() ? "" : " ") + toNarrow((*it)->first) + "=" + toNarrow((*it)->second);
    return text;
}

// The engine parses with Expat's 16-bit build, whose functions have the 8-bit build's names. The system
// libraries in the same process parse their own XML with the 8-bit one: fontconfig here, and on Wayland the
// fontconfig of the title bar's drawing, whose title stays blank when it reads no configuration.
TEST(XML, LeavesTheSystemLibrariesTheirEightBitExpat)
{
    FcConfig* config = FcConfigCreate();
    const char* fonts = "<?xml version='1.0'?><fontconfig><dir>/nonexistent/sunstones-fonts</dir></fontconfig>";
    EXPECT_TRUE(FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(fonts), FcTrue));
    FcConfigDestroy(config);

    WString word;
    EXPECT_TRUE(parse("<root><w>caf\xC3\xA9</w></root>")->getNode("w", word));
    EXPECT_EQ(word, L"caf\xE9");
}

TEST(XML, OrdersChildrenByNameThenDocumentOrder)
{
    const auto doc = parse("<r><b id='1'/><a/><b id='2'/></r>");
    EXPECT_EQ(describe(*doc), "a b:1 b:2");
    iXML* node = nullptr;
    EXPECT_FALSE(doc->get(3, node));
    EXPECT_EQ(doc->getNodeCount(), 3u);
    EXPECT_EQ(doc->getChildCount(), 3u);
    EXPECT_EQ(doc->getNodeCount("b"), 2u);
    EXPECT_EQ(doc->getNodeCount("B"), 0u);

    ASSERT_TRUE(doc->get("b", node));
    EXPECT_EQ((*node)[L"id"], L"1");

    iXML::TAG_LIST list{doc.get()}; // appended to, never cleared
    EXPECT_EQ(doc->get("b", list), 2u);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ((*list.back())[L"id"], L"2");
    EXPECT_EQ(doc->get("c", list), 0u);
    EXPECT_EQ(doc->getFirst()->first, "a");
}

TEST(XML, FindsDescendantsOwnMatchesFirst)
{
    const auto doc = parse("<r><z><k id='z1'/></z><k id='r1'><k id='r1a'/></k><a><k id='a1'/></a></r>");
    iXML::TAG_LIST list;
    EXPECT_EQ(doc->getRecursive("k", list), 4u);
    String ids;
    for (const iXML* node : list)
        ids += toNarrow((*node)[L"id"]) + " ";
    EXPECT_EQ(ids, "r1 a1 r1a z1 "); // own children, then each child's in name order (a, k, z)
}

TEST(XML, KeepsTextAsItCameAndReadsTypedValues)
{
    const auto doc = parse("<root>\n  <w> 12 </w>\n  <f>2.5e1x</f><neg>-3</neg><big>9000000000</big><hex>0x1F</hex>"
                           "<v>12,5</v><v3>3</v3><yes>1</yes><word>true</word><narrow>caf\xC3\xA9 \xE2\x82\xAC</narrow>"
                           "<transparent>FF0000</transparent><argb>0x80FF8000</argb><empty/></root>");
    EXPECT_EQ(doc->getValue(), L"\n  \n  ");

    Int i = 0;
    EXPECT_TRUE(doc->getNode("w", i));
    EXPECT_EQ(i, 12);
    WString w;
    EXPECT_TRUE(doc->getNode("w", w));
    EXPECT_EQ(w, L" 12 ");

    Float f = 0;
    EXPECT_TRUE(doc->getNode("f", f));
    EXPECT_EQ(f, 25.0f);
    Double d = 0;
    EXPECT_TRUE(doc->getNode("f", d));
    EXPECT_EQ(d, 25.0);
    Long l = 0;
    EXPECT_TRUE(doc->getNode("neg", l));
    EXPECT_EQ(l, -3);
    LongLong ll = 0;
    EXPECT_TRUE(doc->getNode("big", ll));
    EXPECT_EQ(ll, 9000000000LL);
    ULong ul = 0;
    EXPECT_TRUE(doc->getNode("hex", ul));
    EXPECT_EQ(ul, 31ul);
    EXPECT_EQ(child(*doc, "hex").getUInt(), 0u); // only ULong reads 0x
    Vector2 v(7, 7);
    EXPECT_TRUE(doc->getNode("v", v));
    EXPECT_EQ(v, Vector2(12, 5));
    EXPECT_TRUE(doc->getNode("v3", v));
    EXPECT_EQ(v, Vector2(3, 0)); // the getter starts from (0, 0)

    Bool b = false;
    EXPECT_TRUE(doc->getNode("yes", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(doc->getNode("word", b));
    EXPECT_FALSE(b); // not a number: the getter's default, stored all the same

    String s;
    EXPECT_TRUE(doc->getNode("narrow", s));
    EXPECT_EQ(s, "caf\xC3\xA9 \xE2\x82\xAC");                 // text beyond U+00FF goes whole to UTF-8
    EXPECT_EQ(child(*doc, "narrow").getString(), "caf\xE9 "); // stops at the first character above U+00FF

    DXColor c(1, 1, 1, 1);
    EXPECT_TRUE(doc->getNode("transparent", c));
    EXPECT_EQ(c, DXColor(1, 0, 0, 0)); // six digits still give alpha 0
    EXPECT_TRUE(doc->getNode("argb", c));
    EXPECT_EQ(c, DXColor::fromARGB(0x80FF8000));
    EXPECT_EQ(child(*doc, "empty").getInt(), 0);
}

TEST(XML, MissingChildLeavesEveryTypedTargetUnchanged)
{
    const auto doc = parse("<r><W>1</W></r>");
    Bool b = true;
    DXColor c(0.5f, 0.5f, 0.5f, 0.5f);
    Vector2 v(3, 4);
    LongLong ll = 5;
    Double d = 6;
    Float f = 7;
    ULong ul = 8;
    Long l = 9;
    Int i = 10;
    WString w = L"x";
    String s = "y";
    EXPECT_FALSE(doc->getNode("w", b) || doc->getNode("w", c) || doc->getNode("w", v) || doc->getNode("w", ll) ||
                 doc->getNode("w", d) || doc->getNode("w", f) || doc->getNode("w", ul) || doc->getNode("w", l) ||
                 doc->getNode("w", i) || doc->getNode("w", w) || doc->getNode("w", s));
    EXPECT_TRUE(b);
    EXPECT_EQ(c, DXColor(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(v, Vector2(3, 4));
    EXPECT_EQ(ll + d + f + ul + l + i, 45);
    EXPECT_EQ(w, L"x");
    EXPECT_EQ(s, "y");
}

TEST(XML, AttributesAreCaseSensitiveAndOrderedByName)
{
    const auto doc = parse("<any x='1' X='2' b='3' remove='1'/>");
    EXPECT_EQ((*doc)[L"x"], L"1");
    EXPECT_EQ((*doc)[WString(L"X")], L"2");
    EXPECT_EQ((*doc)[L"y"], L"");
    EXPECT_EQ(doc->getAttributeCount(), 3u); // "remove" is never stored
    EXPECT_EQ(attributesOf(*doc), "X=2 b=3 x=1");
    EXPECT_EQ((*doc)[3u], nullptr);
    EXPECT_EQ(doc->getFirstAttribute()->first, L"X");
    EXPECT_EQ(doc->getAttributes().size(), 3u);
}

TEST(XML, JoinsCharactersAboveTheBasicPlane)
{
    // U+1F600 in UTF-8, and a UTF-16LE document with a byte-order mark holding the same as a pair
    const auto utf8 = parse("<r a='\xF0\x9F\x98\x80'>x\xF0\x9F\x98\x80</r>");
    EXPECT_EQ((*utf8)[L"a"], WString(1, wchar_t(0x1F600)));
    EXPECT_EQ(utf8->getValue(), L"x" + WString(1, wchar_t(0x1F600)));

    const std::u16string units = u"\uFEFF<r>\U0001F600</r>";
    std::string bytes;
    for (char16_t u : units)
        bytes += {char(u & 0xFF), char(u >> 8)};
    EXPECT_EQ(parse(bytes)->getValue(), WString(1, wchar_t(0x1F600)));
}

TEST(XML, ParseErrorsGiveMessageLineAndColumn)
{
    EXPECT_EQ(parseError("<r>\n<a>\n</r>"), "mismatched tag line 3 char 2");
    EXPECT_EQ(parseError("<r/><r/>"), "junk after document element line 1 char 4");
}

TEST(XML, RefusesNestingDeeperThanTheLimit)
{
    auto nested = [](UInt _levels)
    {
        std::string text;
        for (UInt i = 0; i <= _levels; ++i)
            text += "<e>";
        for (UInt i = 0; i <= _levels; ++i)
            text += "</e>";
        return text;
    };
    EXPECT_NO_THROW(parse(nested(cXML::MAX_DEPTH)));
    EXPECT_EQ(parseError(nested(cXML::MAX_DEPTH + 1)).rfind("elements nested deeper than 256 levels line 1", 0), 0u);
}

TEST(XML, CopiesMayNotNestTooDeepOrGrowWithoutBound)
{
    std::string chain; // a, then 255 levels below it: the deepest element sits at the limit
    for (UInt i = 0; i < cXML::MAX_DEPTH - 1; ++i)
        chain += "<e>";
    for (UInt i = 0; i < cXML::MAX_DEPTH - 1; ++i)
        chain += "</e>";
    EXPECT_NO_THROW(parse("<r><a>" + chain + "</a><c copy='a'/></r>"));
    EXPECT_EQ(parseError("<r><a>" + chain + "</a><d><c copy='a'/></d></r>")
                  .rfind("elements nested deeper than 256 levels line 1 char ", 0),
              0u);

    // each line holds two copies of the line before
    std::string doubling = "<r><a0><x/></a0>";
    for (int i = 1; i < 25; ++i)
    {
        const std::string previous = "a" + std::to_string(i - 1);
        const std::string name = "a" + std::to_string(i);
        doubling += "<" + name + " copy='" + previous + "'><" + name + " copy='" + previous + "'/></" + name + ">";
    }
    EXPECT_EQ(parseError(doubling + "</r>").rfind("copies make more than 100000 elements line 1 char ", 0), 0u);
}

TEST(XML, WideNodesAreWalkedByIndexInOneStepAnEntry)
{
    // An atlas of 100,000 frames: walked by index, a quadratic walk takes minutes, a linear one a blink.
    // The attributes of one element and a merge into a copy of as many children are walks as well.
    constexpr UInt COUNT = 100000;
    std::string wide = "<r><p";
    for (UInt i = 0; i < COUNT; ++i)
        wide += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    wide += ">";
    for (UInt i = 0; i < COUNT; ++i)
        wide += "<f/>";
    wide += "</p><q copy='p'>";
    for (UInt i = 0; i + 1 < COUNT; ++i)
        wide += "<f/>";
    wide += "<f id='last'/></q></r>";
    const auto doc = parse(wide);
    const iXML& p = child(*doc, "p");
    UInt children = 0;
    iXML* node = nullptr;
    for (UInt i = 0; p.get(i, node); ++i)
        ++children;
    EXPECT_EQ(children, COUNT);
    UInt attributes = 0;
    for (UInt i = 0; p[i]; ++i)
        ++attributes;
    EXPECT_EQ(attributes, COUNT);
    const iXML& q = child(*doc, "q");
    ASSERT_TRUE(q.get(COUNT - 1, node));
    EXPECT_EQ((*node)[L"id"], L"last");
    EXPECT_EQ(q.getNodeCount(), COUNT);
}

TEST(XML, AttributeDefaultsGivenToEveryElementAreBoundedByTheFileSize)
{
    // A default declared once reaches each of 2,000 elements: 800 MB of values from 108 KB.
    constexpr std::size_t MiB = 1024 * 1024;
    std::string text = "<!DOCTYPE r [<!ATTLIST a v CDATA '" + std::string(100000, 'x') + "'>]><r>";
    for (int i = 0; i < 2000; ++i)
        text += "<a/>";
    TestSupport::cAllocationMeter meter(256 * MiB);
    const String error = parseError(text + "</r>");
    EXPECT_EQ(error.rfind("attribute values and text take more than 16 times the file's size line 1 char ", 0), 0u)
        << error;
    EXPECT_LT(meter.peak(), 100 * MiB);

    // The same default on a few elements is read as it stands.
    std::string few = "<!DOCTYPE r [<!ATTLIST a v CDATA 'yes'>]><r><a/><a v='no'/></r>";
    const auto doc = parse(few);
    EXPECT_EQ(describe(*doc), "a a");
    iXML* first = nullptr;
    ASSERT_TRUE(doc->get(0, first));
    EXPECT_EQ((*first)[L"v"], L"yes");
}

TEST(XML, CopiesAreBoundedByTheMemoryTheyTake)
{
    // One element with a long attribute and lines that each copy the line before twice: gigabytes long
    // before the element limit would stop them.
    constexpr std::size_t MiB = 1024 * 1024;
    std::string doubling = "<r><a0 v='" + std::string(10000, 'x') + "'/>";
    for (int i = 1; i < 20; ++i)
    {
        const std::string previous = "a" + std::to_string(i - 1);
        const std::string name = "a" + std::to_string(i);
        doubling += "<" + name + " copy='" + previous + "'><" + name + " copy='" + previous + "'/></" + name + ">";
    }
    TestSupport::cAllocationMeter meter(512 * MiB);
    const String error = parseError(doubling + "</r>");
    EXPECT_EQ(error.rfind("copies make more than 64 MiB line 1 char ", 0), 0u) << error;
    EXPECT_LT(meter.peak(), 100 * MiB);
}

TEST(XML, CopyTakesAttributesAndChildrenButNotText)
{
    const auto doc = parse("<r><proto k='1' size='2'>proto text<c id='c1'>kept? no</c></proto>"
                           "<made copy='proto' size='9'>own<d/></made></r>");
    const iXML& made = child(*doc, "made");
    EXPECT_EQ(attributesOf(made), "k=1 size=9");
    EXPECT_EQ(describe(made), "c:c1 d");
    EXPECT_EQ(made.getValue(), L"own");
    EXPECT_EQ(child(made, "c").getValue(), L""); // a copied subtree carries no text
}

struct sMergeCase
{
    const char* children; // the elements written inside the copy
    const char* result;   // describe() of the copy
};

TEST(XML, MergesElementsIntoACopiedParentByRunPosition)
{
    const sMergeCase cases[] = {
        {"", "a:1 a:2 b:3"},
        {"<a id='x'/><a id='y'/>", "a:x a:y b:3"},
        {"<a id='x'/><b/><a id='y'/>", "a:y a:2 b:3"}, // b starts a new run: the second a is the first again
        {"<c id='n'/>", "a:1 a:2 b:3 c:n"},
        {"<a remove='1'/>", "b:3"},
        {"<a remove='1'/><a id='new'/>", "a:new b:3"},
        {"<a id='x'/><a/><a id='third'/>", "a:x a:2 a:third b:3"},
        {"<z remove='1'/>", "a:1 a:2 b:3"},
        {"<a id='x'/><a/><a remove='1'/>", "a:x a:2 b:3"}, // past the last a: dropped, nothing removed
        {"<a/><a/><a remove='1'/><a id='n'/>", "a:1 a:2 a:n b:3"},
    };
    for (const sMergeCase& c : cases)
    {
        SCOPED_TRACE(c.children);
        const auto doc =
            parse(std::string("<r><p><a id='1'/><a id='2'/><b id='3'/></p><q copy='p'>") + c.children + "</q></r>");
        EXPECT_EQ(describe(child(*doc, "q")), c.result);
        EXPECT_EQ(describe(child(*doc, "p")), "a:1 a:2 b:3"); // the source is not touched
    }
}

TEST(XML, MergesIntoGrandchildrenOfACopy)
{
    const auto doc = parse("<r><p><a id='1'><x v='1'/><x v='2'/></a></p>"
                           "<q copy='p'><a><x v='changed'/><x remove='1'/></a></q></r>");
    EXPECT_EQ(describe(child(child(*doc, "q"), "a")), "");
    const auto kept = parse("<r><p><a><x v='1'/></a></p><q copy='p'><a><x v='changed'/></a></q></r>");
    EXPECT_EQ(child(child(child(*kept, "q"), "a"), "x")[L"v"], L"changed");
}

TEST(XML, IgnoresCopiesThatFindNothingOrThemselves)
{
    const auto doc = parse("<r><p x='1'><q w='1'/></p><a copy='missing/path' y='2'><c/></a>"
                           "<s remove='1' copy='/' z='3'/><t copy='p\\\\q'/><u copy='u'/></r>");
    EXPECT_EQ(attributesOf(child(*doc, "a")), "y=2");
    EXPECT_EQ(describe(child(*doc, "a")), "c");
    EXPECT_EQ(describe(child(*doc, "s")), "a p s"); // the empty path names the root, as it stands
    EXPECT_EQ(attributesOf(child(*doc, "s")), "z=3");
    EXPECT_EQ(attributesOf(child(*doc, "t")), "w=1"); // separators run together: p/q
    EXPECT_EQ(child(*doc, "u").getNodeCount() + child(*doc, "u").getAttributeCount(), 0u);
}

TEST(XML, CopyOfAnAncestorEnds)
{
    // The source contains the element being built; the copy takes the ancestor as it stands.
    const auto doc = parse("<r><p k='1'><inner copy='p'/></p></r>");
    const iXML& inner = child(child(*doc, "p"), "inner");
    EXPECT_EQ(inner[L"k"], L"1");
    EXPECT_EQ(describe(inner), "inner");
}

// A data folder and a per-user folder with the file manager and the resource manager over them.
class XMLFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (m_folder.path() / "home").c_str(), 1);
        data("sys/constants.xml", "<c><game app_directory='xmltest'/></c>");
    }
    void TearDown() override
    {
        m_resources.reset();
        m_files.reset();
        if (m_oldXdg.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
    }
    void data(const std::string& _name, const std::string& _text) { m_folder.write("data/" + _name, _text); }
    void user(const std::string& _name, const std::string& _text) { m_folder.write("home/xmltest/" + _name, _text); }
    bool userExists(const std::string& _name) const
    {
        return std::filesystem::exists(m_folder.path() / "home/xmltest" / _name);
    }
    void start(Bool _withResources = true)
    {
        m_files = std::make_unique<cFileManager>("pack", toWide((m_folder.path() / "data").string() + "/"));
        if (_withResources)
            m_resources = std::make_unique<cResourceManager>();
    }
    // The first line of the error a load throws.
    static String loadError(const String& _name)
    {
        try
        {
            cXML document(_name);
        }
        catch (const cString& e)
        {
            return e.substr(0, e.find('\n'));
        }
        return "no error";
    }

    TestSupport::cTempFolder m_folder;
    std::string m_oldXdg;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_resources;
};

TEST_F(XMLFiles, LoadErrorNamesTheFileLineAndColumn)
{
    data("ui/broken.xml", "<r>\n<a>\n</r>");
    data("ui/empty.xml", "");
    start();
    EXPECT_EQ(loadError("ui/broken.xml"), "mismatched tag line 3 char 2 filename: ui/broken.xml");
    EXPECT_EQ(loadError("ui/empty.xml"), "the file is empty filename: ui/empty.xml");
    EXPECT_EQ(loadError("ui/none.xml"), "File \"ui/none.xml\" not found.");
}

TEST_F(XMLFiles, ReadsTheFileBeforeTheAtlasSuffix)
{
    data("ui/menu.atlas", "<atlas texture='menu.png'/>");
    start();
    const cXML document("ui/menu.atlas>xml_atlas");
    EXPECT_EQ(document[L"texture"], L"menu.png");
    EXPECT_EQ(document.getName(), "ui/menu.atlas>xml_atlas");
    EXPECT_EQ(document.getType(), RT_XML);
}

TEST_F(XMLFiles, ReadsBinaryDocuments)
{
    data("bin.xml", std::string("\x3E\x01\0\0\0\x01\0\0\0a\0\x01\0\0\0"
                                "1\0\0\0\0\0\0\0\0\0",
                                25));
    data("short.xml", std::string("\x3E\x01\0\0\0", 5));
    start();
    const cXML document("bin.xml");
    EXPECT_EQ(document[L"a"], L"1");
    EXPECT_EQ(loadError("short.xml").rfind("binary XML: ", 0), 0u);
    EXPECT_NE(loadError("short.xml").find(" filename: short.xml"), String::npos);
}

TEST_F(XMLFiles, BrokenPerUserCopyGivesWayToTheDataFolder)
{
    data("sys/settings.xml", "<main><graphics width='1024'/></main>");
    user("sys/settings.xml", "<main><graphics width='1'/><half>"); // fails only after part of a tree
    user("only.xml", "<r>");
    user("good.xml", "<r v='user'/>");
    data("good.xml", "<r v='data'/>");
    data("both.xml", "<r>");
    user("both.xml", "<r>");
    start();

    const cXML settings("sys/settings.xml");
    EXPECT_EQ(child(settings, "graphics")[L"width"], L"1024");
    EXPECT_EQ(describe(settings), "graphics"); // nothing left of the failed attempt
    EXPECT_FALSE(userExists("sys/settings.xml"));

    EXPECT_EQ(loadError("only.xml"), "File \"only.xml\" not found.");
    EXPECT_FALSE(userExists("only.xml"));

    EXPECT_EQ(cXML("good.xml")[L"v"], L"user");
    EXPECT_TRUE(userExists("good.xml"));

    EXPECT_EQ(loadError("both.xml"), "no element found line 1 char 3 filename: both.xml");
    EXPECT_FALSE(userExists("both.xml"));

    // The player's file is gone: the log keeps which and why.
    std::ifstream syslog("syslog.log");
    const std::string log{std::istreambuf_iterator<char>(syslog), {}};
    EXPECT_NE(log.find("The per-user file \"sys/settings.xml\" does not load and is deleted: no element found line 1"),
              std::string::npos);
}

TEST_F(XMLFiles, CopiesFromAnotherFileThroughTheResourceManager)
{
    data("lib.xml", "<lib><Buttons><Ok size='1' color='red'>lib text<Label/></Ok></Buttons>"
                    "<Buttons><Ok size='99'/></Buttons></lib>");
    data("menu.xml", "<m><b copy='Lib.xml|Buttons/Ok' size='2'>mine</b><c copy='lib.xml|Nothing'/></m>");
    start();
    iXML* menu = m_resources->getXML("menu.xml");
    const iXML& b = child(*menu, "b");
    EXPECT_EQ(attributesOf(b), "color=red size=2");
    EXPECT_EQ(describe(b), "Label");
    EXPECT_EQ(b.getValue(), L"mine");
    EXPECT_EQ(child(*menu, "c").getNodeCount(), 0u);
    EXPECT_TRUE(m_resources->isLoaded("lib.xml")); // the source stays cached
}

TEST_F(XMLFiles, CopyCyclesFailNamingTheFiles)
{
    data("self.xml", "<r><a copy='self.xml|b'/><b/></r>");
    data("a.xml", "<r><x copy='b.xml|y'/></r>");
    data("b.xml", "<r><y copy='A.xml|x'/></r>");
    start();
    EXPECT_EQ(loadError("self.xml"), "XML copy cycle: self.xml -> self.xml");
    EXPECT_THROW(m_resources->getXML("a.xml"), cString);
    EXPECT_EQ(getErrorCallStack().substr(0, getErrorCallStack().find('\n')), "XML copy cycle: a.xml -> b.xml -> a.xml");
    EXPECT_FALSE(m_resources->isLoaded("a.xml"));
    EXPECT_FALSE(m_resources->isLoaded("b.xml"));
}

TEST_F(XMLFiles, CopiesAcrossFilesNestAtMost64DocumentsDeep)
{
    // Each file copies from the next, and each copy is a whole nested load: a long chain used to run
    // out of stack.
    const auto chain = [this](const std::string& _prefix, int _length)
    {
        for (int i = 0; i < _length; ++i)
        {
            const std::string next = _prefix + std::to_string(i + 1) + ".xml";
            data(_prefix + std::to_string(i) + ".xml",
                 i + 1 < _length ? "<r><x copy='" + next + "|x'/></r>" : std::string("<r><x v='end'/></r>"));
        }
    };
    chain("fits", 64);
    chain("long", 2000);
    start();
    EXPECT_EQ(child(*m_resources->getXML("fits0.xml"), "x")[L"v"], L"end");

    EXPECT_THROW(m_resources->getXML("long0.xml"), cString);
    String expected = "XML copies nest more than 64 documents deep: ";
    for (int i = 0; i < 64; ++i)
        expected += "long" + std::to_string(i) + ".xml -> ";
    expected += "long64.xml";
    EXPECT_EQ(getErrorCallStack().substr(0, getErrorCallStack().find('\n')), expected);
}

TEST_F(XMLFiles, TheBoundOnCopiesHoldsForALoadAndTheLoadsNestedInIt)
{
    // Each document alone makes about 40 MiB of copies; one that copies from the other in the same load
    // would make both, and a chain of such files would multiply them.
    std::string doubling = "<a0 v='" + std::string(10000, 'x') + "'/>";
    for (int i = 1; i <= 9; ++i)
    {
        const std::string previous = "a" + std::to_string(i - 1);
        const std::string name = "a" + std::to_string(i);
        doubling += "<" + name + " copy='" + previous + "'><" + name + " copy='" + previous + "'/></" + name + ">";
    }
    data("alone.xml", "<r>" + doubling + "</r>");
    data("both.xml", "<r>" + doubling + "<more copy='alone.xml|a0'/></r>");
    start();
    EXPECT_NO_THROW(m_resources->getXML("alone.xml"));
    m_resources.reset(); // a fresh cache: the next load loads it again, nested
    m_resources = std::make_unique<cResourceManager>();
    EXPECT_THROW(m_resources->getXML("both.xml"), cString);
    const String stack = getErrorCallStack();
    EXPECT_EQ(stack.rfind("copies make more than 64 MiB line 1 char ", 0), 0u) << stack.substr(0, 200);
}

TEST_F(XMLFiles, AMissingCopySourceNamesTheDocumentAndLineThatAskedForIt)
{
    data("menu.xml", "<m>\n<b copy='gone.xml|x'/>\n</m>");
    start();
    EXPECT_THROW(m_resources->getXML("menu.xml"), cString);
    const String stack = getErrorCallStack();
    EXPECT_EQ(stack.substr(0, stack.find('\n')), "File \"gone.xml\" not found.");
    EXPECT_NE(stack.find("\nXML copy \"gone.xml|x\" in \"menu.xml\" line 2\n"), String::npos) << stack;
}

TEST_F(XMLFiles, APackMemberDeclaringGigabytesIsDamagedAndCostsNoMemory)
{
    constexpr std::size_t MiB = 1024 * 1024;
    const auto pack = m_folder.path() / "data/ui.pack";
    TestSupport::writePack(pack, {{"ui/menu.xml", "<m/>"}});
    TestSupport::declareSize(pack, 0xC0000000u);
    start();
    TestSupport::cAllocationMeter meter(512 * MiB);
    const String error = loadError("ui/menu.xml");
    EXPECT_EQ(error.rfind("The file 'ui/menu.xml' in the '", 0), 0u) << error;
    EXPECT_NE(error.find("ui.pack' pack is damaged: it declares 3221225472 bytes"), String::npos) << error;
    EXPECT_LT(meter.peak(), 16 * MiB);
}

TEST_F(XMLFiles, DocumentsAboveTheSizeBoundAreRefusedBeforeTheyAreRead)
{
    // Spaces in a comment: one empty element at any size. Packed, a few kilobytes inflate to the bound.
    constexpr std::size_t BOUND = cXML::MAX_DOCUMENT_SIZE;
    const auto document = [](std::size_t _size) { return "<r><!--" + std::string(_size - 14, ' ') + "--></r>"; };
    data("logo/at.xml", document(BOUND));
    data("logo/over.xml", document(BOUND + 1));
    TestSupport::writePack(m_folder.path() / "data/logo.pack",
                           {{"logo/packed.xml", document(BOUND + 1)}, {"logo/packedat.xml", document(BOUND)}});
    start();
    const String refusal = "the document holds 16777217 bytes, more than the 16 MiB a document may hold filename: ";
    {
        TestSupport::cAllocationMeter meter(BOUND);
        EXPECT_EQ(loadError("logo/over.xml"), refusal + "logo/over.xml");
        EXPECT_EQ(loadError("logo/packed.xml"), refusal + "logo/packed.xml");
        EXPECT_LT(meter.peak(), BOUND / 16); // refused by the size alone: nothing was read or inflated
    }
    for (const char* name : {"logo/at.xml", "logo/packedat.xml"})
    {
        SCOPED_TRACE(name);
        const cXML loaded(name);
        EXPECT_EQ(loaded.getChildCount(), 0u);
    }
    EXPECT_EQ(parseError(document(BOUND + 1)).rfind("the document holds 16777217 bytes, more than the 16 MiB", 0), 0u);
}

TEST_F(XMLFiles, TheReadBufferShrinksBackAfterAnOutsizedFile)
{
    constexpr std::size_t MiB = 1024 * 1024;
    data("big.xml", "<r><!--" + std::string(3 * MiB, ' ') + "--></r>");
    start();
    TestSupport::cAllocationMeter meter(512 * MiB);
    {
        const cXML document("big.xml");
    }
    EXPECT_GE(meter.peak(), 3 * MiB); // the file was read whole
    EXPECT_LT(meter.current(), 3 * MiB / 2);
}

TEST_F(XMLFiles, CrossFileCopyWithoutTheResourceManagerFails)
{
    data("menu.xml", "<m><b copy='lib.xml|Ok'/><c copy='d'/><d k='1'/></m>");
    data("local.xml", "<m><d k='1'/><c copy='d'/></m>");
    start(false);
    EXPECT_EQ(
        loadError("menu.xml"),
        "XML copy \"lib.xml|Ok\" in \"menu.xml\" names another file, but the resource manager does not exist yet");
    EXPECT_EQ(child(cXML("local.xml"), "c")[L"k"], L"1");
}

TEST_F(XMLFiles, ReleasingADocumentNeverFreesIt)
{
    data("doc.xml", "<r/>");
    start();
    iXML* doc = m_resources->getXML("doc.xml");
    auto* resource = dynamic_cast<iResource*>(doc);
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(resource->release());
    EXPECT_TRUE(resource->release());
    EXPECT_TRUE(resource->isReferenced());
    m_resources->freeUselessResources();
    EXPECT_EQ(m_resources->getXML("doc.xml"), doc);
}
} // namespace
