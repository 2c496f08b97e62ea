/*
 * Sends exceptions of several types through nested traced functions and checks the text that the
 * trace macros build. Each scope adds its name as the exception passes, so the innermost comes
 * first, and the text is both rethrown as a cString and kept in getErrorCallStack(). That shared
 * text outlives the catch, which is why some tests preset it. The other tests cover a throwing
 * destructor and the lifetime of a cSingleton instance.
 */
#include "engine/base/Trace.h"

#include "engine/base/Singleton.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <type_traits>

using namespace Engine;

namespace
{
void innermost(int _kind)
{
    TRACE_BEGIN
    switch (_kind)
    {
    case 0:
        throw cString("engine text");
    case 1:
        throw String("standard text");
    case 2:
        throw "pointer text";
    case 3:
        throw std::bad_alloc();
    default:
        throw 42;
    }
    TRACE_END("void innermost(int _kind)")
}

void middle(int _kind)
{
    TRACE_BEGIN
    innermost(_kind);
    TRACE_END("void middle(int _kind)")
}

// Names the line of the TRACE_STATEMENT in outer, four lines below. Adding or removing a line
// between the two breaks the expected text.
const int statementLine = __LINE__ + 4;
void outer(int _kind)
{
    TRACE_BEGIN
    TRACE_STATEMENT(middle(_kind));
    TRACE_END("void outer(int _kind)")
}

String caughtText(int _kind)
{
    try
    {
        outer(_kind);
    }
    catch (const cString& e)
    {
        EXPECT_EQ(e, getErrorCallStack()); // every rethrow carries the whole text
        return e;
    }
    return "not thrown";
}

TEST(Trace, EveryTypedMessageStartsTheCallStackAndScopesFollowInnermostFirst)
{
    struct sCase
    {
        int kind;
        const char* first_line;
    };
    // Running out of memory keeps its reason too, even after an earlier error left its text behind.
    getErrorCallStack() = "earlier";
    for (const sCase& c :
         {sCase{0, "engine text"}, sCase{1, "standard text"}, sCase{2, "pointer text"}, sCase{3, "out of memory"}})
    {
        SCOPED_TRACE(c.first_line);
        const String text = caughtText(c.kind);
        // TRACE_STATEMENT puts its entry, with the statement text, file and line, after the scopes
        // below it and before outer, the scope that holds it.
        const String expected = String(c.first_line) + "\nvoid innermost(int _kind)\nvoid middle(int _kind)\n" +
                                "middle(_kind) \"" + __FILE__ + "\" " + std::to_string(statementLine) +
                                "\nvoid outer(int _kind)";
        EXPECT_EQ(text, expected);
    }
}

TEST(Trace, AnUntypedExceptionAppendsToTheEarlierText)
{
    getErrorCallStack() = "earlier";
    const String text = caughtText(4);
    // An int brings no message to restart the text with, so "earlier" stays in front. rfind at
    // position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(text.rfind("earlier\nvoid innermost(int _kind)\nvoid middle(int _kind)\n", 0), 0u);
}

struct cFailsOnDestruction
{
    // Destructors are noexcept by default; without noexcept(false) the exception would terminate
    // the process here.
    ~cFailsOnDestruction() noexcept(false)
    {
        TRACE_BEGIN
        throw String("cleanup failed");
        TRACE_END_UNLESS_UNWINDING("cFailsOnDestruction::~cFailsOnDestruction()")
    }
};

TEST(Trace, ADestructorThrowsOnUnlessAnotherExceptionIsUnwinding)
{
    bool thrown = false;
    try
    {
        cFailsOnDestruction object;
    }
    catch (const cString& e)
    {
        thrown = true;
        EXPECT_EQ(e, "cleanup failed\ncFailsOnDestruction::~cFailsOnDestruction()");
    }
    EXPECT_TRUE(thrown);

    // While "first" unwinds, a second exception would end the process: the text goes to "syslog" instead
    // (the test executable runs in a temporary current folder, see Log.test.cpp).
    try
    {
        cFailsOnDestruction object;
        throw String("first");
    }
    catch (const String& e)
    {
        EXPECT_EQ(e, "first");
    }
    std::ifstream syslog("syslog.log");
    String line, last;
    while (std::getline(syslog, line))
        last = line;
    // The traced text has a line break between message and scope, so the last line of the log is
    // the scope name.
    EXPECT_EQ(last, "cFailsOnDestruction::~cFailsOnDestruction()");
    EXPECT_EQ(getErrorCallStack(), "cleanup failed\ncFailsOnDestruction::~cFailsOnDestruction()");
}

struct cOnlyOne : cSingleton<cOnlyOne>
{
};

TEST(Singleton, ASecondInstanceThrowsAndTheFirstClearsOnDestruction)
{
    static_assert(!std::is_copy_constructible_v<cOnlyOne>);
    EXPECT_EQ(cOnlyOne::getInstance(), nullptr);
    {
        cOnlyOne first;
        EXPECT_EQ(cOnlyOne::getInstance(), &first);
        try
        {
            cOnlyOne second;
            FAIL() << "a second instance was allowed";
        }
        catch (const char* text)
        {
            // The singleton throws a plain const char*, so a handler for cString would not catch
            // it.
            EXPECT_STREQ(text, "Object already exist.");
        }
        // The failed second construction must leave the first instance registered.
        EXPECT_EQ(cOnlyOne::getInstance(), &first);
    }
    EXPECT_EQ(cOnlyOne::getInstance(), nullptr);
}
} // namespace
