#include "platform/d3d8/gl/GlDevice.h"

#include "platform/d3d8/gl/GlCheck.h"
#include "platform/d3d8/gl/GlTexture.h"
#include "platform/d3d8/gl/GlxCopy.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <cstring>

namespace Platform::gl
{
namespace
{
// The GL library loads its hardware or software driver (".../dri/<name>_dri.so") for the first context
// and unloads it when the display closes at exit. What the driver keeps for the whole run (state it
// built for the first drawing) then shows as leaks of an unknown module that no suppression can name;
// kept loaded to the end, it stays reachable.
void keepDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* _info, size_t, void*) {
            if (_info->dlpi_name && std::strstr(_info->dlpi_name, "/dri/"))
                dlopen(_info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// A software renderer takes memory for each frame's commands and gives it back at the end of the frame;
// glibc would hand the top of the heap back to the system every time, and every frame would then fault
// the same pages in again (most of a core at 60 frames a second, on a virtual machine). The heap keeps
// what it has up to this much; the peak stays what it was.
void keepFreedFrameMemory()
{
#ifdef __GLIBC__
    constexpr int KEPT_BYTES = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, KEPT_BYTES);
#endif
}

// Framebuffer objects (OpenGL 3.0 or ARB_framebuffer_object), looked up once a context is current.
struct sFramebufferCalls
{
    PFNGLGENFRAMEBUFFERSPROC gen_framebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC delete_framebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind_framebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebuffer_renderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC check_framebuffer_status = nullptr;
    PFNGLGENRENDERBUFFERSPROC gen_renderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC delete_renderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bind_renderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbuffer_storage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit_framebuffer = nullptr;

    bool complete() const
    {
        return gen_framebuffers && delete_framebuffers && bind_framebuffer && framebuffer_renderbuffer &&
               check_framebuffer_status && gen_renderbuffers && delete_renderbuffers && bind_renderbuffer &&
               renderbuffer_storage && blit_framebuffer;
    }
};

const sFramebufferCalls& framebufferCalls()
{
    static const sFramebufferCalls calls = []
    {
        sFramebufferCalls found;
        const auto get = [](auto& _call, const char* _name)
        { _call = reinterpret_cast<std::remove_reference_t<decltype(_call)>>(SDL_GL_GetProcAddress(_name)); };
        get(found.gen_framebuffers, "glGenFramebuffers");
        get(found.delete_framebuffers, "glDeleteFramebuffers");
        get(found.bind_framebuffer, "glBindFramebuffer");
        get(found.framebuffer_renderbuffer, "glFramebufferRenderbuffer");
        get(found.check_framebuffer_status, "glCheckFramebufferStatus");
        get(found.gen_renderbuffers, "glGenRenderbuffers");
        get(found.delete_renderbuffers, "glDeleteRenderbuffers");
        get(found.bind_renderbuffer, "glBindRenderbuffer");
        get(found.renderbuffer_storage, "glRenderbufferStorage");
        get(found.blit_framebuffer, "glBlitFramebuffer");
        return found;
    }();
    return calls;
}
} // namespace

std::unique_ptr<cGlDevice> cGlDevice::create(SDL_Window* _window, const D3DPRESENT_PARAMETERS& _parameters)
{
    // Depth, stencil and multisampling belong to the window's surface, chosen when the window was made.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GLContext context = SDL_GL_CreateContext(_window);
    if (context == nullptr)
        return nullptr;
    keepDriversLoaded();
    keepFreedFrameMemory();
    int stencil_bits = 0;
    if (_parameters.EnableAutoDepthStencil && SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil_bits) == 0 &&
        stencil_bits < 8)
        std::fprintf(stderr, "OpenGL device: the window has %d stencil bits; masked drawing will not clip\n",
                     stencil_bits);
    return std::unique_ptr<cGlDevice>(new cGlDevice(_window, context, _parameters));
}

cGlDevice::cGlDevice(SDL_Window* _window, void* _context, const D3DPRESENT_PARAMETERS& _parameters)
    : cDeviceBase(_parameters), m_window(_window), m_context(_context)
{
    makeCurrent();
    GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 4));
    GL_CHECK(glDisableClientState(GL_INDEX_ARRAY));
    applyPresentation(parameters());
    SDL_AddEventWatch(&cGlDevice::onEvent, this);
}

int cGlDevice::onEvent(void* _device, SDL_Event* _event)
{
    auto* device = static_cast<cGlDevice*>(_device);
    if (_event->type == SDL_WINDOWEVENT && _event->window.event == SDL_WINDOWEVENT_EXPOSED &&
        _event->window.windowID == SDL_GetWindowID(device->m_window))
        device->m_exposed = true;
    return 0;
}

cGlDevice::~cGlDevice()
{
    SDL_DelEventWatch(&cGlDevice::onEvent, this);
    makeCurrent();
    keepBackBuffer(false, false);
    orphanResources(); // their OpenGL textures go while the context lives
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

void cGlDevice::makeCurrent()
{
    if (SDL_GL_GetCurrentContext() != m_context)
        SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
}

std::unique_ptr<detail::cMemoryTexture> cGlDevice::makeTexture(UINT _width, UINT _height, UINT _levels, DWORD _usage,
                                                               D3DFORMAT _format, D3DPOOL _pool)
{
    return std::make_unique<cGlTexture>(this, _width, _height, _levels, _usage, _format, _pool);
}

void cGlDevice::applyPresentation(const D3DPRESENT_PARAMETERS& _parameters)
{
    // Windowed presentation does not wait for the vertical blank unless asked with COPY_VSYNC; full screen
    // waits unless the interval is IMMEDIATE.
    const bool vsync =
        _parameters.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC ||
        (!_parameters.Windowed && _parameters.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    // OpenGL samples every pixel of a multisampled surface unless told not to; Direct3D only when asked.
    if (_parameters.MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES)
        GL_CHECK(glEnable(GL_MULTISAMPLE));
    else
        GL_CHECK(glDisable(GL_MULTISAMPLE));
    m_scissor.reset();
    applyScissor();
    keepBackBuffer((_parameters.SwapEffect == D3DSWAPEFFECT_COPY || _parameters.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC) &&
                       _parameters.MultiSampleType < D3DMULTISAMPLE_2_SAMPLES,
                   !vsync);
    updateViewport();
}

void cGlDevice::keepBackBuffer(bool _keep, bool _may_copy)
{
    // A GLX window can show its back buffer by copying it, which keeps it as it is: cheaper than a
    // framebuffer of our own, which Present has to copy into the window's back buffer every frame (a
    // whole-screen pass, in full screen as in the window). Full screen covers the desktop with the same
    // window, so the copy serves there too; a frame presented while the window's size changes is swapped,
    // and the next one, seeing the new size, is drawn whole. The copy does not wait for the vertical blank:
    // a presentation that waits keeps an offscreen back buffer. Changing to the copy, that framebuffer goes
    // (its memory with it).
    const bool copies = _keep && _may_copy && m_glx_copy.start();
    if (!copies)
        m_glx_copy = {};
    m_back_buffer_kept = false; // until a Present has copied a frame of the window's size
    const sFramebufferCalls& gl = framebufferCalls();
    const bool offscreen = _keep && !copies;
    if (offscreen == (m_framebuffer != 0) || (offscreen && !gl.complete()))
        return;
    if (!offscreen)
    {
        gl.bind_framebuffer(GL_FRAMEBUFFER, 0);
        gl.delete_framebuffers(1, &m_framebuffer);
        const GLuint buffers[2] = {m_colour_buffer, m_depth_buffer};
        gl.delete_renderbuffers(2, buffers);
        m_framebuffer = m_colour_buffer = m_depth_buffer = 0;
        m_kept_width = m_kept_height = 0;
        return;
    }
    GLuint framebuffer = 0;
    GLuint buffers[2] = {0, 0};
    gl.gen_framebuffers(1, &framebuffer);
    gl.gen_renderbuffers(2, buffers);
    m_framebuffer = framebuffer;
    m_colour_buffer = buffers[0];
    m_depth_buffer = buffers[1];
    sizeKeptBackBuffer();
    gl.bind_framebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour_buffer);
    gl.framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth_buffer);
    if (gl.check_framebuffer_status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        keepBackBuffer(false, false); // drawn to the window as before; a frame is then always drawn whole
}

void cGlDevice::sizeKeptBackBuffer()
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    if (m_framebuffer == 0 || (width == m_kept_width && height == m_kept_height))
        return;
    const sFramebufferCalls& gl = framebufferCalls();
    // The window's own alpha bits decide the copy's, so that blending with the destination's alpha reads
    // what it reads on the window.
    int alpha_bits = 0;
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha_bits);
    gl.bind_renderbuffer(GL_RENDERBUFFER, m_colour_buffer);
    gl.renderbuffer_storage(GL_RENDERBUFFER, alpha_bits > 0 ? GL_RGBA8 : GL_RGB8, std::max(width, 1),
                            std::max(height, 1));
    gl.bind_renderbuffer(GL_RENDERBUFFER, m_depth_buffer);
    gl.renderbuffer_storage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, std::max(width, 1), std::max(height, 1));
    gl.bind_renderbuffer(GL_RENDERBUFFER, 0);
    m_kept_width = width;
    m_kept_height = height;
}

bool cGlDevice::keepsBackBuffer() const
{
    return (m_framebuffer != 0 || (m_glx_copy.isStarted() && m_back_buffer_kept)) && cDeviceBase::keepsBackBuffer();
}

void cGlDevice::scissorBackend(const RECT* _rect)
{
    makeCurrent();
    if (_rect)
        m_scissor = *_rect;
    else
        m_scissor.reset();
    applyScissor();
}

void cGlDevice::toDrawable(const RECT& _rect, int (&_box)[4]) const
{
    // Rounded outwards: every window pixel that shows some of the rectangle is inside.
    const double scale_x = double(m_drawable_width) / double(std::max(1u, parameters().BackBufferWidth));
    const double scale_y = double(m_drawable_height) / double(std::max(1u, parameters().BackBufferHeight));
    const int left = int(std::floor(_rect.left * scale_x));
    const int right = int(std::ceil(_rect.right * scale_x));
    const int top = int(std::floor(_rect.top * scale_y));
    const int bottom = int(std::ceil(_rect.bottom * scale_y));
    _box[0] = left;
    _box[1] = m_drawable_height - bottom;
    _box[2] = std::max(right - left, 0);
    _box[3] = std::max(bottom - top, 0);
}

void cGlDevice::applyScissor()
{
    if (!m_scissor)
    {
        GL_CHECK(glDisable(GL_SCISSOR_TEST));
        return;
    }
    int box[4];
    toDrawable(*m_scissor, box);
    GL_CHECK(glEnable(GL_SCISSOR_TEST));
    GL_CHECK(glScissor(box[0], box[1], box[2], box[3]));
}

void cGlDevice::updateViewport()
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    if (width == m_drawable_width && height == m_drawable_height)
        return;
    m_drawable_width = width;
    m_drawable_height = height;
    sizeKeptBackBuffer();
    GL_CHECK(glViewport(0, 0, width, height)); // the back buffer stretched over the window, as Present does
    applyScissor();
}

HRESULT cGlDevice::resetBackend(const D3DPRESENT_PARAMETERS& _parameters)
{
    makeCurrent();
    applyPresentation(_parameters);
    return D3D_OK;
}

HRESULT cGlDevice::presentBackend(const RECT* _part)
{
    makeCurrent();
    if (m_glx_copy.isStarted())
    {
        // The driver sizes the window's back buffer anew only after a swap: a copy of the window's new size
        // from a back buffer of the old one is an X error. A window resized since the last Present (going
        // full screen, or a window manager's resize) is swapped, and the next frame, whose back buffer holds
        // nothing known, is drawn whole.
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        const bool same = width == m_drawable_width && height == m_drawable_height && width == m_presented_width &&
                          height == m_presented_height;
        // Only the frame's changed part is copied: the rest of the window already shows it. Parts of the
        // window uncovered since (another window moved off it) are repaired by a whole copy of the kept frame.
        if (same && _part != nullptr && !m_exposed)
        {
            int box[4];
            toDrawable(*_part, box);
            const int left = std::clamp(box[0], 0, width);
            const int bottom = std::clamp(box[1], 0, height);
            const int right = std::clamp(box[0] + box[2], left, width);
            const int top = std::clamp(box[1] + box[3], bottom, height);
            if (right > left && top > bottom)
                m_glx_copy.copy(left, bottom, right - left, top - bottom);
        }
        else if (same)
            m_glx_copy.copy(0, 0, width, height);
        else
            SDL_GL_SwapWindow(m_window);
        m_back_buffer_kept = same;
        m_exposed = false;
        m_presented_width = m_drawable_width;
        m_presented_height = m_drawable_height;
        return D3D_OK;
    }
    if (m_framebuffer == 0)
    {
        SDL_GL_SwapWindow(m_window);
        return D3D_OK;
    }
    // The kept back buffer stays as it is; the window gets a copy of it.
    const sFramebufferCalls& gl = framebufferCalls();
    GL_CHECK(glDisable(GL_SCISSOR_TEST));
    gl.bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.blit_framebuffer(0, 0, m_kept_width, m_kept_height, 0, 0, m_kept_width, m_kept_height, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    SDL_GL_SwapWindow(m_window);
    gl.bind_framebuffer(GL_FRAMEBUFFER, m_framebuffer);
    applyScissor();
    return D3D_OK;
}

void cGlDevice::clearBackend(DWORD _count, const D3DRECT* _rects, DWORD _flags, D3DCOLOR _color, float _z,
                             DWORD _stencil)
{
    makeCurrent();
    updateViewport();
    m_states.prepareClear();
    GLbitfield mask = 0;
    if ((_flags & D3DCLEAR_TARGET) != 0)
    {
        mask |= GL_COLOR_BUFFER_BIT;
        GL_CHECK(glClearColor(
            static_cast<float>((_color >> 16) & 0xFF) / 255.0f, static_cast<float>((_color >> 8) & 0xFF) / 255.0f,
            static_cast<float>(_color & 0xFF) / 255.0f, static_cast<float>((_color >> 24) & 0xFF) / 255.0f));
    }
    if ((_flags & D3DCLEAR_ZBUFFER) != 0)
    {
        mask |= GL_DEPTH_BUFFER_BIT;
        GL_CHECK(glClearDepth(_z));
    }
    if ((_flags & D3DCLEAR_STENCIL) != 0)
    {
        mask |= GL_STENCIL_BUFFER_BIT;
        GL_CHECK(glClearStencil(static_cast<GLint>(_stencil)));
    }
    if (_count == 0)
    {
        GL_CHECK(glClear(mask)); // within the scissor rectangle, if one is set
        return;
    }
    // Rectangles are in back-buffer pixels from the top, cut to the scissor rectangle; OpenGL's scissor
    // counts window pixels from the bottom.
    const float scale_x =
        static_cast<float>(m_drawable_width) / static_cast<float>(std::max(1u, parameters().BackBufferWidth));
    const float scale_y =
        static_cast<float>(m_drawable_height) / static_cast<float>(std::max(1u, parameters().BackBufferHeight));
    GL_CHECK(glEnable(GL_SCISSOR_TEST));
    for (DWORD i = 0; i < _count; ++i)
    {
        D3DRECT rect = _rects[i];
        if (m_scissor)
        {
            rect.x1 = std::max<LONG>(rect.x1, m_scissor->left);
            rect.y1 = std::max<LONG>(rect.y1, m_scissor->top);
            rect.x2 = std::min<LONG>(rect.x2, m_scissor->right);
            rect.y2 = std::min<LONG>(rect.y2, m_scissor->bottom);
        }
        if (rect.x2 <= rect.x1 || rect.y2 <= rect.y1)
            continue;
        const GLint bottom = static_cast<GLint>(static_cast<float>(parameters().BackBufferHeight) * scale_y -
                                                static_cast<float>(rect.y2) * scale_y);
        GL_CHECK(glScissor(static_cast<GLint>(static_cast<float>(rect.x1) * scale_x), bottom,
                           static_cast<GLsizei>(static_cast<float>(rect.x2 - rect.x1) * scale_x),
                           static_cast<GLsizei>(static_cast<float>(rect.y2 - rect.y1) * scale_y)));
        GL_CHECK(glClear(mask));
    }
    applyScissor();
}

detail::sBackBufferImage cGlDevice::readBackBuffer()
{
    makeCurrent();
    updateViewport();
    const int width = m_drawable_width;
    const int height = m_drawable_height;
    std::vector<std::uint8_t> window(std::size_t(std::max(width, 0)) * std::max(height, 0) * 4);
    if (!window.empty())
    {
        GL_CHECK(glReadBuffer(m_framebuffer != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK));
        GL_CHECK(glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, window.data()));
    }
    // The back buffer's pixels: rows from the top, sampled from the window when its size differs.
    detail::sBackBufferImage image;
    image.width = parameters().BackBufferWidth;
    image.height = parameters().BackBufferHeight;
    image.pixels.assign(std::size_t{image.width} * image.height * 4, 0);
    if (window.empty())
        return image;
    for (UINT y = 0; y < image.height; ++y)
    {
        const std::size_t source_row = std::size_t(height) - 1 - std::size_t{y} * height / image.height;
        for (UINT x = 0; x < image.width; ++x)
        {
            const std::size_t source_column = std::size_t{x} * width / image.width;
            const std::uint8_t* from = window.data() + (source_row * width + source_column) * 4;
            std::uint8_t* to = image.pixels.data() + (std::size_t{y} * image.width + x) * 4;
            std::copy(from, from + 3, to);
            to[3] = 0xFF;
        }
    }
    return image;
}
} // namespace Platform::gl
