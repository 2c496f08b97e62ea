/*
 * Points HOME and XDG_STATE_HOME at chosen values, then checks the folder that
 * Platform::getStatePath returns and makes. cVariable holds one variable for a scope and puts the
 * earlier value back in its destructor, so a test leaves the environment as it found it. The paths
 * lie in a temporary folder declared first, so it outlives the variables that point into it.
 */
#include "platform/win/System.h"

#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Sets or clears one variable for the life of the object.
class cVariable
{
public:
    cVariable(const char* _name, const char* _value) : m_name(_name)
    {
        // The value is copied because a later setenv may invalidate the pointer from getenv. No
        // value means the variable was unset, and the destructor then unsets it again instead of
        // leaving an empty string.
        if (const char* old = std::getenv(_name))
            m_old = old;
        if (_value)
            setenv(_name, _value, 1);
        else
            unsetenv(_name);
    }
    ~cVariable()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(StatePath, FollowsTheVariableWhenAbsoluteAndTheHomeDefaultOtherwise)
{
    TestSupport::cTempFolder folder;
    const std::string home = (folder.path() / "home").string();
    const std::string state = (folder.path() / "state").string();
    const cVariable homeVariable("HOME", home.c_str());
    struct sCase
    {
        const char* xdg;
        std::string expected;
    };
    // A relative or empty XDG_STATE_HOME counts as unset: "relative/state" still gives home +
    // "/.local/state/Game".
    for (const sCase& test : {sCase{state.c_str(), state + "/Game"}, sCase{nullptr, home + "/.local/state/Game"},
                              sCase{"relative/state", home + "/.local/state/Game"},
                              sCase{"", home + "/.local/state/Game"}})
    {
        SCOPED_TRACE(test.xdg ? test.xdg : "(unset)");
        const cVariable xdg("XDG_STATE_HOME", test.xdg);
        EXPECT_EQ(Platform::getStatePath("Game"), test.expected);
        EXPECT_TRUE(fs::is_directory(test.expected)) << "the folder is made";
    }
}

TEST(StatePath, WithNeitherVariableNorHomeIsUnknown)
{
    const cVariable home("HOME", nullptr);
    const cVariable xdg("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(Platform::getStatePath("Game"), "");
}
} // namespace
