#include "engine/core/Trace.h"

namespace Engine
{
String& getErrorCallStack()
{
    static String callStack;
    return callStack;
}

void rethrowTraced(const char* _label)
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
    catch (...)
    {
        // Other exception kinds carry no text we can read: the label goes after whatever came before.
        stack += "\n";
        stack += _label;
    }
    throw cString(stack);
}
} // namespace Engine
