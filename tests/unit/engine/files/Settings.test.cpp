/*
 * Checks how cSettings loads its table from XML, turns values into text and back, and saves the
 * result as a per-user UTF-16 file. A test puts its XML into the data folder first, then opens the
 * settings, works on the table and compares either the stored text or the saved file. Because the
 * settings object saves when it is destroyed, closing and opening again sends values through the
 * file, not just through memory. The fixture holds the folder with its managers and the settings
 * over them, and the managers must run for as long as the settings exist.
 */
#include "engine/files/Settings.h"

#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

using namespace Engine;

namespace
{
const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

class SettingsTest : public ::testing::Test
{
protected:
    // These are the defaults a test starts from. The file is read only when the settings are
    // constructed, so a test can still replace it before calling open().
    void SetUp() override { m_folder.data("sys/settings.xml", "<s><graphics width='1024' fullscreen='0'/></s>"); }

    // Call close() before opening a second time. Otherwise the new object would be built while the
    // old one is alive, and the old one's destructor would then save over the file.
    cSettings& open()
    {
        m_folder.start();
        m_settings = std::make_unique<cSettings>("sys/settings.xml");
        return *m_settings;
    }
    // Saves through the destructor and stops the managers, as the engine's end does.
    void close()
    {
        // The settings go first because their destructor saves, and that save needs the managers
        // that the next line stops.
        m_settings.reset();
        m_folder.stop();
    }
    // References from an earlier open() dangle after this call, so go on with the returned one.
    cSettings& reopen()
    {
        close();
        return open();
    }
    // The per-user settings file after its byte-order mark, as narrow text.
    String savedText() const
    {
        const String bytes = m_folder.readUser("sys/settings.xml");
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        return toNarrow(fromUtf16Le(reinterpret_cast<const Byte*>(bytes.data()) + 2, bytes.size() - 2));
    }
    WString stored(const String& _section, const String& _name)
    {
        // A getter that finds nothing leaves its target alone, so this text coming back means that
        // no value was stored.
        WString text = L"(none)";
        m_settings->getPropertyT(_section, _name, text);
        return text;
    }

    // Declared before m_settings and so destroyed after it: when a test ends without close(), the
    // settings' last save still finds the folder.
    TestSupport::cDataFolder m_folder;
    std::unique_ptr<cSettings> m_settings;
};

TEST_F(SettingsTest, SavesTheWholeTableOnOneLineInNameOrder)
{
    cSettings& settings = open();
    settings.setPropertyT("graphics", "fullscreen", true);
    settings.setPropertyT("Sound", "Music", 0.5f);
    settings.setPropertyT("Sound", "Sound", 1);
    settings.setPropertyT("Empty", "x", WString());
    settings.save();
    // Names sort by character code, capitals first: Empty, Sound, graphics. The width was only
    // loaded, never set, yet it is saved too, and the root becomes main although the source file
    // had s.
    EXPECT_EQ(savedText(), String(declaration) + "<main><Empty x=\"\" /><Sound Music=\"0.5\" Sound=\"1\" />"
                                                 "<graphics fullscreen=\"1\" width=\"1024\" /></main>");
    // Saving again without changes gives the same bytes; the file is not read back.
    const String first = m_folder.readUser("sys/settings.xml");
    settings.save();
    EXPECT_EQ(m_folder.readUser("sys/settings.xml"), first);
    EXPECT_EQ(stored("graphics", "fullscreen"), L"1");
}

TEST_F(SettingsTest, AnEmptyTableSavesOnlyTheFrame)
{
    m_folder.data("sys/settings.xml", "<s/>");
    open().save();
    EXPECT_EQ(savedText(), String(declaration) + "<main></main>");
}

TEST_F(SettingsTest, SettersFormatTheirValues)
{
    cSettings& s = open();
    struct sCase
    {
        const char* name;
        const wchar_t* text;
    };
    s.setPropertyT("v", "true", true);
    s.setPropertyT("v", "false", false);
    s.setPropertyT("v", "int", -7);
    // The largest 32-bit unsigned value; formatted as a signed number it would come out as -1.
    s.setPropertyT("v", "uint", 4294967295u);
    s.setPropertyT("v", "long", Long(-123456));
    s.setPropertyT("v", "ulong", ULong(4000000000ul));
    s.setPropertyT("v", "tenth", 0.1f);
    s.setPropertyT("v", "large", 100000.0f);
    s.setPropertyT("v", "tiny", 2.5e-5f);
    s.setPropertyT("v", "third", 1.0f / 3.0f);
    s.setPropertyT("v", "vector", Vector3{1, 2.5f, -3});
    // Colours are stored as hexadecimal alpha, red, green, blue: full alpha and red give
    // 0xffff0000. Leading zeros are dropped, so the next colour, with a blue byte of 1, becomes
    // 0x1.
    s.setPropertyT("v", "red", DXColor{1, 0, 0, 1});
    s.setPropertyT("v", "blue", DXColor{0, 0, 1.0f / 255, 0});
    s.setPropertyT("v", "narrow", String("two words"));
    // A literal converts to Bool more readily than to String, so this case makes sure it is stored
    // as text and not as 1.
    s.setPropertyT("v", "literal", "text");
    s.setPropertyT("v", "wide", L"caf\u00e9");
    const sCase cases[] = {
        {"true", L"1"},          {"false", L"0"},          {"int", L"-7"},    {"uint", L"4294967295"},
        {"long", L"-123456"},    {"ulong", L"4000000000"}, {"tenth", L"0.1"}, {"large", L"100000"},
        {"tiny", L"2.5e-05"},    {"third", L"0.33333334"}, // six digits would read back another Float
        {"vector", L"1 2.5 -3"}, {"red", L"0xffff0000"},   {"blue", L"0x1"},  {"narrow", L"two words"},
        {"literal", L"text"},    {"wide", L"caf\u00e9"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(stored("v", c.name), c.text) << c.name;

    // A colour without alpha and red reads back its three channels and keeps the caller's alpha.
    DXColor colour{0, 0, 0, 0.5f};
    // The bytes are 00 00 00 ff, stored as 0xff. The target starts with blue 0 and alpha 0.5, so
    // the checks below tell the channel that was written from the one that was kept.
    s.setPropertyT("v", "blueish", DXColor{0, 0, 1, 0});
    EXPECT_EQ(stored("v", "blueish"), L"0xff");
    EXPECT_TRUE(s.getPropertyT("v", "blueish", colour));
    EXPECT_EQ(colour.b, 1.0f);
    EXPECT_EQ(colour.a, 0.5f);
}

TEST_F(SettingsTest, ValuesReadBackExactlyAfterASaveAndAReload)
{
    const Float floats[] = {0.1f,
                            1e-7f,
                            1.0f / 3.0f,
                            123456.789f,
                            -2.5e-5f,
                            std::numeric_limits<Float>::max(),
                            std::numeric_limits<Float>::denorm_min()};
    // Characters at the plane boundary too: U+10000 and U+10FFFF are surrogate pairs in the file.
    const WString text = L"Tom & <Jerry> say \"hi\" 'there' caf\u00e9 \u4e2d \U00010000\U0010FFFF";
    cSettings& settings = open();
    for (size_t i = 0; i < std::size(floats); ++i)
        settings.setPropertyT("f", "v" + std::to_string(i), floats[i]);
    settings.setPropertyT("profile", "name", text);
    settings.setPropertyT("graphics", "position", Vector3{0.1f, 1e-7f, -1.0f / 3.0f});

    // The earlier settings reference is dead from here on; what follows was read from the saved
    // file.
    cSettings& reloaded = reopen();
    for (size_t i = 0; i < std::size(floats); ++i)
    {
        Float value = 0;
        EXPECT_TRUE(reloaded.getPropertyT("f", "v" + std::to_string(i), value));
        // Compares the bits, without tolerance: the saved text must carry enough digits to give
        // back the very same Float, down to the smallest denormal.
        EXPECT_EQ(std::memcmp(&value, &floats[i], sizeof value), 0) << floats[i];
    }
    WString name;
    EXPECT_TRUE(reloaded.getPropertyT("profile", "name", name));
    EXPECT_EQ(name, text);
    Vector3 position{};
    EXPECT_TRUE(reloaded.getPropertyT("graphics", "position", position));
    EXPECT_EQ(position.x, 0.1f);
    EXPECT_EQ(position.y, 1e-7f);
    EXPECT_EQ(position.z, -1.0f / 3.0f);
}

TEST_F(SettingsTest, ANameAGetterMissedIsSavedEmptyAndKeepsTheDefaultAfterReloading)
{
    // True on purpose: if the empty text saved for a missed name were read as a number, it would
    // turn this into false.
    Bool vsync = true;
    EXPECT_FALSE(open().getPropertyT("graphics", "vsync", vsync));
    close();
    EXPECT_NE(savedText().find("vsync=\"\""), String::npos);
    // The name now exists, so the getter reports success, but its empty value leaves the caller's
    // variable as it was.
    EXPECT_TRUE(open().getPropertyT("graphics", "vsync", vsync));
    EXPECT_TRUE(vsync);
}

TEST_F(SettingsTest, ThePerUserCopyHidesTheDefaultsAndADamagedOneFallsBackToThem)
{
    m_folder.user("sys/settings.xml", "<s><graphics width='640'/></s>");
    Int width = 0;
    open().getPropertyT("graphics", "width", width);
    EXPECT_EQ(width, 640);
    close();

    // Written after close(), whose own save would have replaced it. The text breaks off inside the
    // first element, so it cannot parse.
    m_folder.user("sys/settings.xml", "<s><graphics width='640'");
    open().getPropertyT("graphics", "width", width);
    // The variable still held 640 from the first load, so 1024 can only have come from the data
    // folder.
    EXPECT_EQ(width, 1024);
    close(); // and the save writes a whole file again
    EXPECT_EQ(savedText(), String(declaration) + "<main><graphics fullscreen=\"0\" width=\"1024\" /></main>");
}

TEST_F(SettingsTest, AFailedSaveKeepsTheOldFile)
{
    open().setPropertyT("graphics", "width", 800);
    m_settings->save();
    const String before = m_folder.readUser("sys/settings.xml");

    // The new copy is written beside the old one first: a folder in its way makes that write fail.
    m_settings->setPropertyT("graphics", "width", 1280);
    std::filesystem::create_directory(m_folder.userFolder() / "sys/settings.xml.partial");
    EXPECT_THROW(m_settings->save(), cString);
    EXPECT_EQ(m_folder.readUser("sys/settings.xml"), before);

    // This must happen before close(), or the destructor's save would meet the same obstacle. The
    // failed save left 1280 in the table, so the next one writes it.
    std::filesystem::remove(m_folder.userFolder() / "sys/settings.xml.partial");
    close();
    EXPECT_NE(savedText().find("width=\"1280\""), String::npos);
}

TEST_F(SettingsTest, AMissingFileFailsTheConstruction)
{
    m_folder.start();
    EXPECT_THROW(cSettings("sys/none.xml"), cString);
    // The cSettings destructor does not run for an object whose constructor threw, so this checks
    // that no instance pointer to the dead object remains.
    EXPECT_EQ(cSettings::getInstance(), nullptr);
}
} // namespace
