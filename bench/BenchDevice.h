/*
 * Building a cBenchDevice installs the headless window backend, its own clock and a Direct3D
 * factory as process-wide platform settings, then creates a window and the graphics engine on top
 * of them. Destruction releases the engine first and then withdraws the clock and factory. Because
 * those settings are shared, only one instance should exist at a time.
 */
#pragma once
// A graphics device for benchmarks: a headless window, a manual clock and a recording adapter that
// records nothing, so that the figures are the engine's own work.
#include "engine/graphics/Graphics.h"

#include "platform/d3d8/recording/RecordingDevice.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"
#include "platform/mmtimer/Timer.h"
#include "platform/win/Window.h"
#include "platform/win/headless/Headless.h"

#include <memory>

namespace Bench
{
inline Platform::LRESULT benchWndProc(Platform::HWND _hwnd, Platform::UINT _message, Platform::WPARAM _wParam,
                                      Platform::LPARAM _lParam)
{
    return Platform::DefWindowProc(_hwnd, _message, _wParam, _lParam);
}

class cBenchDevice
{
public:
    cBenchDevice()
    {
        Platform::setWindowBackend(Platform::eWindowBackend::Headless);
        Platform::Headless::reset();
        Platform::setClock(&m_clock);
        Platform::cRecordingDirect3D* adapter = nullptr;
        Platform::setDirect3DFactory(
            [&adapter]
            {
                // Ownership passes to the caller of the factory; the raw pointer kept in adapter
                // only lets the constructor reach the device afterwards.
                auto made = std::make_unique<Platform::cRecordingDirect3D>();
                adapter = made.get();
                return std::unique_ptr<Platform::IDirect3D8>(std::move(made));
            });
        Platform::WNDCLASSEX window_class;
        window_class.lpfnWndProc = benchWndProc;
        window_class.lpszClassName = L"BenchWindow";
        Platform::RegisterClassEx(&window_class);
        Platform::HWND hwnd = Platform::CreateWindowEx(0, L"BenchWindow", L"Bench", Platform::WS_CAPTION, 0, 0,
                                                       640, 480, nullptr, nullptr, nullptr, nullptr);
        // The factory runs during this construction and fills adapter, which is null until then,
        // so recording can be switched off only after it.
        m_graphics = std::make_unique<Engine::cGraphics>(hwnd);
        adapter->getDevice()->setRecording(false);
    }
    ~cBenchDevice()
    {
        // The engine goes while its clock and window are still in place; setClock(nullptr) must
        // then run before m_clock dies, or the platform would keep a dangling pointer.
        m_graphics.reset();
        Platform::setDirect3DFactory({});
        Platform::setClock(nullptr);
        Platform::Headless::reset();
    }

    Engine::cGraphics& graphics() { return *m_graphics; }
    Platform::cManualClock& clock() { return m_clock; }

private:
    Platform::cManualClock m_clock;
    std::unique_ptr<Engine::cGraphics> m_graphics;
};
} // namespace Bench
