// The URL button only logs its address, translated through the string table, and then calls the
// click callback its owner set.
#include "src/Common/UrlButton.h"

#include "engine/resources/ResourceManager.h"
#include "tests/unit/src/Common/SyslogLines.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
std::vector<std::string> s_order;
void further(cView*)
{
    s_order.push_back("further");
}

TEST(UrlButton, AClickLogsTheTranslatedAddressFirstThenCallsTheOwnersCallback)
{
    struct sCase
    {
        const char* url;
        const char* logged; // null: nothing logged
    };
    const sCase cases[] = {
        {"url_home", "Open url: https://example.org/home"},
        {"https://example.org/other", "Open url: https://example.org/other"},
        {"", nullptr},
    };
    TestSupport::cEngineHarness harness;
    harness.data("sys/strings.xml",
                 "<Strings><s><text>url_home</text><translation>https://example.org/home</translation></s></Strings>");
    int index = 0;
    for (const sCase& c : cases)
        harness.data("Url" + std::to_string(index++) + ".xml", std::string(R"(<Button url=")") + c.url + R"("/>)");
    harness.start();

    index = 0;
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.url);
        cUrlButton button;
        button.loadXML(cResourceManager::getInstance()->getXML("Url" + std::to_string(index++) + ".xml"));
        button.setOnClick(&further);
        EXPECT_EQ(button.getOnClick(), &further);
        s_order.clear();
        const std::size_t before = TestSupport::syslogLinesWith("Open url: ").size();
        // The engine calls the button's own handler, which the setter left in place.
        ASSERT_EQ(button.cButtonPrototype::getOnClick(), &cUrlButton::onClick);
        cUrlButton::onClick(&button);
        const std::vector<std::string> lines = TestSupport::syslogLinesWith("Open url: ");
        if (c.logged)
        {
            ASSERT_EQ(lines.size(), before + 1);
            EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
        }
        else
            EXPECT_EQ(lines.size(), before);
        EXPECT_EQ(s_order, std::vector<std::string>{"further"});
    }
}

TEST(UrlButton, ARealClickGoesThroughTheLoggingHandler)
{
    TestSupport::cEngineHarness harness;
    harness.data("Url.xml", R"(<Button url="https://example.org/click" position="100,100" size="80,40" Visible="1" Enable="1"/>)");
    harness.start();
    cUrlButton button;
    button.loadXML(cResourceManager::getInstance()->getXML("Url.xml"));
    button.setOnClick(&further);
    s_order.clear();
    const std::size_t before = TestSupport::syslogLinesWith("Open url: https://example.org/click").size();
    harness.click(100, 100);
    EXPECT_EQ(TestSupport::syslogLinesWith("Open url: https://example.org/click").size(), before + 1);
    EXPECT_EQ(s_order, std::vector<std::string>{"further"});
}
} // namespace
