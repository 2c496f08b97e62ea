#pragma once
#include "platform/win/detail/WindowBackend.h"

namespace Platform::detail
{
/// Windows as records only, on a desktop that tests set (Headless.h). The window manager it pretends to
/// be answers at once: minimising takes the focus away, restoring and raising give it back.
class cHeadlessBackend : public iWindowBackend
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

    /// The desktop every headless window lives on.
    struct sDesktop
    {
        POINT screen{1280, 1024};
        RECT work_area{0, 0, 1280, 984};
        POINT cursor{0, 0};
        bool display_lost = false;
    };
    static sDesktop& desktop();
};
} // namespace Platform::detail
