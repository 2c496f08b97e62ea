#pragma once
#include "platform/win/detail/WindowBackend.h"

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
    RECT getWorkArea() override;
    POINT getScreenSize() override;
    void pump() override;
    bool isDisplayLost() override;
};
} // namespace Platform::detail
