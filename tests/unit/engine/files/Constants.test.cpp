/*
 * Writes a small XML file, builds cConstants from it and checks the resulting table and the typed
 * reads. Each child of the root names a section, and its attributes become text entries in it. The
 * text is converted only when getPropertyT reads it, according to the type of the target. The
 * returned Bool tells whether the entry existed, not whether its text could be converted.
 */
#include "engine/files/Constants.h"

#include "engine/base/Math.h"
#include "engine/base/Trace.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace Engine;

namespace
{
class ConstantsTest : public ::testing::Test
{
protected:
    // Loads _file from the data folder, where _content is written first.
    cConstants& load(const String& _content, const String& _file = "sys/values.xml")
    {
        // The order matters: the file is written first, then the folder is started, and only then
        // is cConstants built from it.
        m_folder.data(_file, _content);
        m_folder.start();
        m_constants = std::make_unique<cConstants>(_file);
        return *m_constants;
    }

    // Members are destroyed in reverse order, so m_constants goes before the folder it was loaded
    // from.
    TestSupport::cDataFolder m_folder;
    std::unique_ptr<cConstants> m_constants;
};

// What a getter answers and leaves in a target that held _start.
template <class T> std::pair<Bool, T> readConstants(cConstants& _constants, const String& _name, T _start)
{
    // _start is a local copy that the getter may overwrite. A result of (true, 7) for a start of 7
    // therefore means that the entry exists but its text gave no value.
    const Bool found = _constants.getPropertyT("v", _name, _start);
    return {found, _start};
}

TEST_F(ConstantsTest, LaterSectionElementsAddToAndReplaceEarlierOnes)
{
    cConstants& constants = load("<c root='1'><Time MinFps='20'><Deep x='1'/>text</Time><Other a='b'/>"
                                 "<Time MaxFps='50' MinFps='25'/></c>");
    // The first Time gives MinFps 20; the second adds MaxFps 50 and replaces MinFps with 25.
    const SECTION_MAP expected = {{"Other", {{"a", L"b"}}}, {"Time", {{"MaxFps", L"50"}, {"MinFps", L"25"}}}};
    EXPECT_EQ(constants.getSections(), expected); // nothing of the root, the nested element or the text
    Int fps = 0;
    EXPECT_TRUE(constants.getPropertyT("Time", "MinFps", fps));
    EXPECT_EQ(fps, 25);
    // The document is read once and dropped from the cache.
    EXPECT_FALSE(cResourceManager::getInstance()->isLoaded("sys/values.xml"));
}

TEST_F(ConstantsTest, TypedReadsConvertTheTextOrKeepTheDefault)
{
    cConstants& c = load("<c><v int='  42abc' word='abc' hex='0x10' minus='-1' max='4294967295' over='4294967296'"
                         " long='-5' longover='2147483648' one='1' zero='0' two='2' true='true' empty=''"
                         " float='1.5e2' comma='1,5' words='two words' spaced=' a b ' vec='1 2.5 -3'"
                         " rgb='FF8000' argb='80FF8000'/></c>");
    using R = std::pair<Bool, Int>;
    // Leading spaces are skipped and reading stops at the first character that is no digit, so "
    // 42abc" gives 42. Text without a leading number keeps the default.
    EXPECT_EQ(readConstants<Int>(c, "int", 7), R(true, 42));
    EXPECT_EQ(readConstants<Int>(c, "word", 7), R(true, 7));
    EXPECT_EQ(readConstants<Int>(c, "empty", 7), R(true, 7));
    // Reading stops at the x of "0x10", which leaves the value 0 and not the default.
    EXPECT_EQ(readConstants<UInt>(c, "hex", 7), std::make_pair(true, 0u));
    // A minus sign is accepted for an unsigned target and wraps around: -1 becomes 4294967295.
    EXPECT_EQ(readConstants<UInt>(c, "minus", 7), std::make_pair(true, 4294967295u));
    EXPECT_EQ(readConstants<ULong>(c, "hex", 7), std::make_pair(true, 0ul)); // no hexadecimal form here
    EXPECT_EQ(readConstants<ULong>(c, "max", 7), std::make_pair(true, 4294967295ul));
    EXPECT_EQ(readConstants<ULong>(c, "over", 7), std::make_pair(true, 7ul)); // 32-bit values only
    EXPECT_EQ(readConstants<ULong>(c, "word", 7), std::make_pair(true, 7ul));
    EXPECT_EQ(readConstants<Long>(c, "long", 7), std::make_pair(true, -5l));
    // 2147483648 is one above the largest signed 32-bit value, so the default stays.
    EXPECT_EQ(readConstants<Long>(c, "longover", 7), std::make_pair(true, 7l));
    EXPECT_EQ(readConstants<Bool>(c, "one", false), std::make_pair(true, true));
    EXPECT_EQ(readConstants<Bool>(c, "zero", true), std::make_pair(true, false));
    // Neither "2" nor "true" turns a false target true; "1" does.
    EXPECT_EQ(readConstants<Bool>(c, "two", false), std::make_pair(true, false));
    EXPECT_EQ(readConstants<Bool>(c, "true", false), std::make_pair(true, false));
    EXPECT_EQ(readConstants<Float>(c, "float", 0), std::make_pair(true, 150.0f));
    // The decimal separator is a point, so "1,5" is read up to the comma.
    EXPECT_EQ(readConstants<Float>(c, "comma", 0), std::make_pair(true, 1.0f));
    EXPECT_EQ(readConstants<String>(c, "words", "x"), std::make_pair(true, String("two words")));
    // Text targets take the whole value, outer spaces included.
    EXPECT_EQ(readConstants<WString>(c, "spaced", L"x"), std::make_pair(true, WString(L" a b ")));

    Vector3 vector{9, 9, 9};
    EXPECT_TRUE(c.getPropertyT("v", "vec", vector));
    EXPECT_EQ(vector.x, 1.0f);
    EXPECT_EQ(vector.y, 2.5f);
    EXPECT_EQ(vector.z, -3.0f);

    DXColor colour{0, 0, 0, 0.25f};
    EXPECT_TRUE(c.getPropertyT("v", "rgb", colour));
    // Six digits carry no alpha, so the 0.25 set before remains: 0.25 * 255 = 63.75, which rounds
    // to 64, or 0x40. Eight digits begin with the alpha.
    EXPECT_EQ(colour.toARGB(), 0x40FF8000u); // alpha kept
    EXPECT_TRUE(c.getPropertyT("v", "argb", colour));
    EXPECT_EQ(colour.toARGB(), 0x80FF8000u);
}

TEST_F(ConstantsTest, AMissingNameIsAddedEmptyAndNamesAreCaseSensitive)
{
    cConstants& c = load("<c><Time MaxFps='60'/></c>");
    Int fps = 7;
    // A failed lookup returns false but inserts the name, so the same call succeeds the second
    // time. The empty text converts to no number, and fps keeps its 7.
    EXPECT_FALSE(c.getPropertyT("Nowhere", "MaxFps", fps));
    EXPECT_TRUE(c.getPropertyT("Nowhere", "MaxFps", fps)); // it exists now, with empty text
    EXPECT_EQ(fps, 7);
    EXPECT_FALSE(c.getPropertyT("Time", "maxfps", fps));
    EXPECT_FALSE(c.getPropertyT("time", "MaxFps", fps));
    EXPECT_EQ(fps, 7);
    EXPECT_EQ(c.getSections().at("Nowhere").at("MaxFps"), L"");
}

TEST_F(ConstantsTest, ARootWithoutChildrenGivesAnEmptyTable)
{
    cConstants& c = load("<c a='1'>text</c>");
    EXPECT_TRUE(c.getSections().empty());
    String text = "default";
    // Attributes of the root belong to no section, so asking for them by the root's name finds
    // nothing and keeps the target.
    EXPECT_FALSE(c.getPropertyT("c", "a", text));
    EXPECT_EQ(text, "default");
}

TEST_F(ConstantsTest, AMissingFileFailsTheConstructionAndLeavesNoInstance)
{
    m_folder.start();
    try
    {
        cConstants constants("sys/none.xml");
        FAIL() << "no error";
    }
    catch (const cString& e)
    {
        // Trace lines follow the message, so only the text up to the first line break is compared.
        EXPECT_EQ(e.substr(0, e.find('\n')), "File \"sys/none.xml\" not found.");
    }
    // A constructor that throws must not stay registered as the instance, or the next cConstants
    // could not be built.
    EXPECT_EQ(cConstants::getInstance(), nullptr);
}
} // namespace
