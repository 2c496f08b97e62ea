#pragma once
#include "platform/d3d8/detail/DeviceBase.h"
#include "platform/d3d8/gl/GlStates.h"
#include "platform/d3d8/gl/GlxCopy.h"

#include <memory>
#include <optional>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace Platform::gl
{
/// The OpenGL backend's device: an OpenGL 2.1 compatibility context on an SDL window, drawn through the
/// fixed-function pipeline. The back buffer is the window's; Present swaps it, stretching a back buffer
/// whose size differs from the window's as Direct3D does. A back buffer kept by Present (swap effect COPY),
/// so that a frame may redraw only what changed, is the window's own where GLX can copy it to the window
/// (windowed or full screen, when Present does not wait for the vertical blank), and elsewhere an offscreen
/// framebuffer of the window's size that Present copies into the window. Blended vertices and vertex shaders come
/// processed from the device base (software vertex processing). Only texture stage 0 draws.
class cGlDevice final : public detail::cDeviceBase
{
public:
    /// Null when no OpenGL context can be made on _window.
    static std::unique_ptr<cGlDevice> create(SDL_Window* _window, const D3DPRESENT_PARAMETERS& _parameters);
    ~cGlDevice() override;

    HRESULT TestCooperativeLevel() override { return D3D_OK; }
    detail::sBackBufferImage readBackBuffer() override;

    /// Makes this device's context the current one (there may be more than one device).
    void makeCurrent();
    /// Texture uploads bind their own texture; the next draw binds its texture again.
    void forgetBoundTexture() { m_states.forgetBoundTexture(); }

private:
    cGlDevice(SDL_Window* _window, void* _context, const D3DPRESENT_PARAMETERS& _parameters);

    std::unique_ptr<detail::cMemoryTexture> makeTexture(UINT _width, UINT _height, UINT _levels, DWORD _usage,
                                                        D3DFORMAT _format, D3DPOOL _pool) override;
    HRESULT resetBackend(const D3DPRESENT_PARAMETERS& _parameters) override;
    HRESULT presentBackend(const RECT* _part) override;
    void clearBackend(DWORD _count, const D3DRECT* _rects, DWORD _flags, D3DCOLOR _color, float _z,
                      DWORD _stencil) override;
    void drawBackend(const detail::sDrawCall& _call) override;
    bool keepsBackBuffer() const override;
    void scissorBackend(const RECT* _rect) override;

    void applyPresentation(const D3DPRESENT_PARAMETERS& _parameters);
    void updateViewport();
    /// Makes or drops the offscreen back buffer that Present keeps.
    void keepBackBuffer(bool _keep, bool _may_copy);
    void sizeKeptBackBuffer();
    void applyScissor();
    /// _rect in back-buffer pixels as the drawable's pixels from the bottom: x, y, width, height.
    void toDrawable(const RECT& _rect, int (&_box)[4]) const;
    void bindArrays(const detail::sDrawCall& _call, UINT _first, UINT _count);
    void bindProcessedArrays(const detail::sProcessedVertices& _processed);

    SDL_Window* m_window; // not owned: the window layer's
    void* m_context;      // SDL_GLContext, owned
    cGlStates m_states;
    int m_drawable_width = 0;
    int m_drawable_height = 0;
    unsigned m_framebuffer = 0;   // the kept back buffer, or 0
    unsigned m_colour_buffer = 0; // its renderbuffers
    unsigned m_depth_buffer = 0;
    int m_kept_width = 0;
    int m_kept_height = 0;
    std::optional<RECT> m_scissor;
    cGlxCopy m_glx_copy; // shows a kept back buffer on a GLX window
    bool m_back_buffer_kept = false; // the last Present copied: the window's back buffer holds that frame
    bool m_exposed = false;          // part of the window was uncovered since the last Present
    /// An SDL event watch: notes the window's expose events.
    static int onEvent(void* _device, SDL_Event* _event);
    int m_presented_width = 0;       // the drawable's size at the last Present
    int m_presented_height = 0;
    std::vector<std::uint8_t> m_colours;  // vertex colours turned from B, G, R, A into R, G, B, A
    std::vector<std::uint32_t> m_indices; // a draw's indices from its lowest vertex
};
} // namespace Platform::gl
