#include "engine/base/Trace.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <exception>
#include <new>

namespace Engine
{
namespace
{
// Called inside a catch-all handler: the call-stack text after the active exception left _label's scope.
String& traceActiveException(const char* _label)
{
    String& stack = getErrorCallStack();
    try
    {
        throw;
    }
    catch (const cString& e)
    {
        stack = e + "\n" + _label;
    }
    catch (const String& e)
    {
        stack = e + "\n" + _label;
    }
    catch (const char* e)
    {
        stack = String(e ? e : "") + "\n" + _label;
    }
    catch (const std::bad_alloc&)
    {
        // The call stack shows where memory ran out; the text of an earlier error must not stand for it.
        stack = String("out of memory") + "\n" + _label;
    }
    catch (const std::exception& e)
    {
        stack = String(e.what()) + "\n" + _label;
    }
    catch (...)
    {
        // Other exception kinds carry no text we can read: the label goes after whatever came before.
        stack += "\n";
        stack += _label;
    }
    return stack;
}
} // namespace

String& getErrorCallStack()
{
    static String callStack;
    return callStack;
}

void rethrowTraced(const char* _label)
{
    throw cString(traceActiveException(_label));
}

void throwUnlessUnwinding(const char* _label)
{
    const String& stack = traceActiveException(_label);
    if (std::uncaught_exceptions() == 0)
        throw cString(stack);
    try
    {
        logToSyslog(stack);
    }
    catch (...)
    {
        // No log to take it: stderr is the last place the text can go without ending the process.
        std::fprintf(stderr, "%s\n", stack.c_str());
    }
}
} // namespace Engine
