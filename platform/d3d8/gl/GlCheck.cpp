/*
 * Drains OpenGL's pending error flags after a checked call, printing each to stderr and adding it
 * to a running total that callers can read back.
 */
#include "platform/d3d8/gl/GlCheck.h"

#include <SDL_opengl.h>

#include <cstdio>

namespace Platform::gl
{
namespace
{
// Grows for the whole run; nothing sets it back to zero.
std::uint32_t errors = 0;

const char* errorName(GLenum _error)
{
    switch (_error)
    {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown OpenGL error";
    }
}
} // namespace

void checkErrors(const char* _file, int _line, const char* _expression)
{
    // A lost context keeps answering with errors; a bounded loop never hangs on it.
    for (int i = 0; i < 16; ++i)
    {
        // Each read returns one flag and clears it, so an error left by an earlier unchecked call
        // is reported under this expression too.
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        ++errors;
        std::fprintf(stderr, "%s(%d): %s in %s\n", _file, _line, errorName(error), _expression);
    }
}

std::uint32_t reportedErrors()
{
    return errors;
}
} // namespace Platform::gl
