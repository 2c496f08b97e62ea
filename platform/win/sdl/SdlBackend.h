#pragma once
#include "platform/win/detail/WindowBackend.h"

struct SDL_Window;

namespace Platform::detail
{
/// Real windows through SDL2. The records stay the truth: SDL's window events update them and become
/// messages (EventTranslation.h); the program's own changes are applied to SDL here.
class cSdlBackend : public iWindowBackend
{
public:
    bool create(sWindowRecord& _window) override;
    void destroy(sWindowRecord& _window) override;
    void place(sWindowRecord& _window) override;
    void show(sWindowRecord& _window) override;
    void minimise(sWindowRecord& _window) override;
    void restore(sWindowRecord& _window) override;
    void maximise(sWindowRecord& _window) override;
    void activate(sWindowRecord& _window) override;
    void setIcon(sWindowRecord& _window) override;

    void showCursor(bool _visible) override;
    POINT getCursorPos() override;
    void setCursorPos(POINT _point) override;
    RECT getWorkArea() override;
    POINT getScreenSize() override;
    void pump() override;
    bool isDisplayLost() override;
    std::string displayError() override;

private:
    // The window the program last put the cursor in: drivers without a pointer of their own (offscreen)
    // never give it the mouse focus, so its position is read there until a window has the focus.
    SDL_Window* m_cursorWindow = nullptr;
};
} // namespace Platform::detail
