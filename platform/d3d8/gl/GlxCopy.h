#pragma once

namespace Platform::gl
{
/// Shows the current context's back buffer on its window without giving the back buffer up
/// (GLX_MESA_copy_sub_buffer): what a frame did not draw again is still there for the next one.
class cGlxCopy
{
public:
    /// Whether the current context is a GLX one that offers the copy; the copy then works for it.
    bool start();
    bool isStarted() const { return m_copy != nullptr; }
    /// Copies _width x _height pixels from (_x, _y), counted from the bottom left, to the window.
    void copy(int _x, int _y, int _width, int _height) const;

private:
    using fCopy = void (*)(void* _display, unsigned long _drawable, int _x, int _y, int _width, int _height);
    fCopy m_copy = nullptr;
};
} // namespace Platform::gl
