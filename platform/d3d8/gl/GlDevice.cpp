#include "platform/d3d8/gl/GlDevice.h"

#include "platform/d3d8/gl/GlCheck.h"
#include "platform/d3d8/gl/GlTexture.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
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
}

cGlDevice::~cGlDevice()
{
    makeCurrent();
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
    updateViewport();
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
    GL_CHECK(glViewport(0, 0, width, height)); // the back buffer stretched over the window, as Present does
}

HRESULT cGlDevice::resetBackend(const D3DPRESENT_PARAMETERS& _parameters)
{
    makeCurrent();
    applyPresentation(_parameters);
    return D3D_OK;
}

HRESULT cGlDevice::presentBackend()
{
    makeCurrent();
    SDL_GL_SwapWindow(m_window);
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
        GL_CHECK(glClear(mask));
        return;
    }
    // Rectangles are in back-buffer pixels from the top; OpenGL's scissor counts window pixels from the bottom.
    const float scale_x =
        static_cast<float>(m_drawable_width) / static_cast<float>(std::max(1u, parameters().BackBufferWidth));
    const float scale_y =
        static_cast<float>(m_drawable_height) / static_cast<float>(std::max(1u, parameters().BackBufferHeight));
    GL_CHECK(glEnable(GL_SCISSOR_TEST));
    for (DWORD i = 0; i < _count; ++i)
    {
        const D3DRECT& rect = _rects[i];
        if (rect.x2 <= rect.x1 || rect.y2 <= rect.y1)
            continue;
        const GLint bottom = static_cast<GLint>(static_cast<float>(parameters().BackBufferHeight) * scale_y -
                                                static_cast<float>(rect.y2) * scale_y);
        GL_CHECK(glScissor(static_cast<GLint>(static_cast<float>(rect.x1) * scale_x), bottom,
                           static_cast<GLsizei>(static_cast<float>(rect.x2 - rect.x1) * scale_x),
                           static_cast<GLsizei>(static_cast<float>(rect.y2 - rect.y1) * scale_y)));
        GL_CHECK(glClear(mask));
    }
    GL_CHECK(glDisable(GL_SCISSOR_TEST));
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
        GL_CHECK(glReadBuffer(GL_BACK));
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
