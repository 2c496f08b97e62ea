#pragma once
#include "platform/win/Types.h"

#include <string>

namespace Platform::detail
{
struct sWindowRecord;

/// What a backend does with the window records that the window functions keep. The record is the
/// truth; a backend shows it (SDL) or answers for the desktop around it (headless).
class iWindowBackend
{
public:
    virtual ~iWindowBackend() = default;

    /// False when the window cannot be made (errno tells why).
    virtual bool create(sWindowRecord& _window) = 0;
    virtual void destroy(sWindowRecord& _window) = 0;
    /// The client rectangle, the frame (style), topmost and full-screen changed.
    virtual void place(sWindowRecord& _window) = 0;
    virtual void show(sWindowRecord& _window) = 0;
    virtual void minimise(sWindowRecord& _window) = 0;
    virtual void restore(sWindowRecord& _window) = 0;
    virtual void maximise(sWindowRecord& _window) = 0;
    virtual void activate(sWindowRecord& _window) = 0;
    virtual void setIcon(sWindowRecord& _window) = 0;

    virtual void showCursor(bool _visible) = 0;
    virtual POINT getCursorPos() = 0;
    /// Puts the cursor at a screen point, as a hand on the mouse would move it there.
    virtual void setCursorPos(POINT _point) = 0;
    virtual RECT getWorkArea() = 0;
    virtual POINT getScreenSize() = 0;
    /// Turns the pending system events into posted messages.
    virtual void pump() = 0;
    virtual bool isDisplayLost() = 0;
    /// Why the display could not be opened, the last time one was tried and none opened; else empty.
    virtual std::string displayError() = 0;
};
} // namespace Platform::detail
