#pragma once
#include "engine/base/Types.h"

namespace Engine
{
/// The exception type of the call-stack trace: narrow text, no data of its own.
class cString : public String
{
public:
    using String::String;
    cString(const String& _text) : String(_text) {}
    cString(String&& _text) : String(std::move(_text)) {}
};

/// The wide variant, thrown only when a log file cannot be opened.
class cWString : public WString
{
public:
    using WString::WString;
    cWString(const WString& _text) : WString(_text) {}
};

/// The shared call-stack text: the message that started the current error, then the label of every
/// trace scope it left, one per line, innermost first. Never cleared.
String& getErrorCallStack();

/// Called from a catch-all handler: appends _label to the call-stack text as the active exception
/// demands and throws the text on as cString.
[[noreturn]] void rethrowTraced(const char* _label);

/// For the trace scope of a destructor that may throw (noexcept(false)): throws on as rethrowTraced does,
/// except while another exception is unwinding the stack, when throwing would end the process. Then the
/// call-stack text goes to the "syslog" log instead and the function returns.
void throwUnlessUnwinding(const char* _label);
} // namespace Engine

// A trace scope around a function body or block:
//     TRACE_BEGIN
//         ...body...
//     TRACE_END("void cLogic::process()")
#define TRACE_BEGIN                                                                                                    \
    try                                                                                                                \
    {
#define TRACE_END(label)                                                                                               \
    }                                                                                                                  \
    catch (...)                                                                                                        \
    {                                                                                                                  \
        ::Engine::rethrowTraced(label);                                                                                \
    }

// The same scope for a noexcept(false) destructor body (see throwUnlessUnwinding).
#define TRACE_END_UNLESS_UNWINDING(label)                                                                              \
    }                                                                                                                  \
    catch (...)                                                                                                        \
    {                                                                                                                  \
        ::Engine::throwUnlessUnwinding(label);                                                                         \
    }

#define TRACE_STRINGIFY_(x) #x
#define TRACE_STRINGIFY(x) TRACE_STRINGIFY_(x)
// A trace scope around one statement, labelled with its text, source file and line.
#define TRACE_STATEMENT(statement)                                                                                     \
    TRACE_BEGIN statement;                                                                                             \
    TRACE_END(#statement " \"" __FILE__ "\" " TRACE_STRINGIFY(__LINE__))
