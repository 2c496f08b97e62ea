#pragma once
#include <cstdint>

// GL_CHECK(glCall(...)): in debug builds reports every OpenGL error the call raised on stderr with the file,
// the line and the expression; in release builds it is the bare call.
#ifndef NDEBUG
#define GL_CHECK(expression)                                                                                           \
    do                                                                                                                 \
    {                                                                                                                  \
        expression;                                                                                                    \
        ::Platform::gl::checkErrors(__FILE__, __LINE__, #expression);                                                  \
    } while (false)
#else
#define GL_CHECK(expression) (expression)
#endif

namespace Platform::gl
{
void checkErrors(const char* _file, int _line, const char* _expression);
/// How many OpenGL errors GL_CHECK has reported since the program started (always 0 in release builds).
std::uint32_t reportedErrors();
} // namespace Platform::gl
