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
        harness.data("Url" + std::to_string(index++) + ".xml",
                     std::string(R"(<Button url=")") + c.url + R"(" StringClicked="Not available"><Text String="Visit"/></Button>)");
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
        // Other tests append to the same log at the same time: count only the lines this case could write,
        // its own address or an empty one.
        const auto mine = [&c] {
            std::size_t count = 0;
            for (const std::string& line : TestSupport::syslogLinesWith("Open url: "))
            {
                const std::string rest = line.substr(line.find("Open url: ") + 10);
                count += rest.find_first_not_of(" \r") == std::string::npos || (c.logged && line.find(c.logged) != std::string::npos);
            }
            return count;
        };
        const std::size_t before = mine();
        // The engine calls the button's own handler, which the setter left in place.
        ASSERT_EQ(button.cButtonPrototype::getOnClick(), &cUrlButton::onClick);
        EXPECT_EQ(button.getText()->getText(), L"Visit");
        cUrlButton::onClick(&button);
        EXPECT_EQ(button.getText()->getText(), L"Not available") << "the click leaves no sign";
        EXPECT_EQ(mine(), before + (c.logged ? 1 : 0));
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
