/*
 * Finds GLX's partial copy for the current context and forwards copies to it; until start
 * succeeds, copy does nothing.
 */
#include "platform/d3d8/gl/GlxCopy.h"

// GLX's headers bring X11's macros (Bool, None, Status); they stay in this file.
#include <GL/glx.h>

#include <cstring>

namespace Platform::gl
{
bool cGlxCopy::start()
{
    // Cleared first, so a failed restart keeps no pointer from an earlier context.
    m_copy = nullptr;
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr || glXGetCurrentContext() == nullptr || glXGetCurrentDrawable() == 0)
        return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions == nullptr || std::strstr(extensions, "GLX_MESA_copy_sub_buffer") == nullptr)
        return false;
    // A non-null address alone does not prove support, hence the extension check before it.
    m_copy = reinterpret_cast<fCopy>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    return m_copy != nullptr;
}

void cGlxCopy::copy(int _x, int _y, int _width, int _height) const
{
    if (m_copy != nullptr)
        m_copy(glXGetCurrentDisplay(), glXGetCurrentDrawable(), _x, _y, _width, _height);
}
} // namespace Platform::gl
