/*
 * Opens Direct3D 8 on a window the caller made, picks full-screen or windowed presentation, sets
 * the fixed drawing states and creates buffers and shaders. Settings and constants flow through
 * getGraphicsParameters into prepareD3DParameters, which fills m_present and, through
 * placePicture, the scale and offset that fit the design size into the back buffer. setupDevice
 * hands that mapping to the screen matrix and the sprite batcher, and designToScreen and
 * screenToDesign use the same numbers for the cursor. So the parameters have to be prepared before
 * the device is created or set up.
 */
#include "engine/graphics/Graphics.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/files/Settings.h"
#include "engine/graphics/DirectXError.h"
#include "engine/graphics/SpriteBatcher.h"
#include "engine/graphics/StateFilter.h"

#include "platform/d3dx8/Math.h"
#include "platform/pyro/Graphics.h"
#include "platform/pyro/Library.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
namespace
{
// 16-bit indices reach 65536 vertices: 16384 quads.
constexpr UInt MAX_RESERVE_SPRITES = 16384;
// The smallest client edge a window is drawn at (pixels): below it nothing on screen could be read.
constexpr Int MIN_WINDOW_SIZE = 200;

// Both types hold 16 floats in the same row order, so no transposing is needed here or in
// fromD3DX.
Platform::D3DXMATRIX toD3DX(const Matrix4& _m)
{
    return Platform::D3DXMATRIX(_m.m);
}

Matrix4 fromD3DX(const Platform::D3DXMATRIX& _m)
{
    Matrix4 out;
    std::memcpy(out.m, &_m.m[0][0], sizeof out.m);
    return out;
}

// Colours go through DXColor so that a missing key keeps the packed default.
void readColor(cPropertyTable& _store, const char* _name, DXColor& _color)
{
    _store.getPropertyT("graphics", _name, _color);
}
} // namespace

cGraphics::cGraphics(Platform::HWND _hwnd)
    : m_hwnd(_hwnd), m_initial_depth_format(Platform::D3DFMT_D24S8), m_depth_format(Platform::D3DFMT_D24S8),
      m_identity(Matrix4::identity()), m_screen_matrix(Matrix4::identity()), m_back_color(0, 0, 0, 1),
      m_sys_font_color(1, 1, 1, 1)
{
    TRACE_BEGIN
    m_window_style = Platform::GetWindowLong(m_hwnd, Platform::GWL_STYLE);
    // Read before prepareD3DParameters, which picks the full-screen swap effect from it.
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("graphics", "vsync", m_vsync);

    m_d3d = Platform::Direct3DCreate8(Platform::D3D_SDK_VERSION);
    if (!m_d3d)
        throw "Can't create Direct3D.";

    // The work area is the desktop without the taskbar. Windows are centred in it and checked
    // against it.
    Platform::RECT work{};
    Platform::SystemParametersInfo(Platform::SPI_GETWORKAREA, 0, &work, 0);
    m_work_width = work.right - work.left;
    m_work_height = work.bottom - work.top;
    // The mode found at start is kept: full screen takes its size and format from it, while
    // windowed mode asks for the current one again.
    m_d3d->GetAdapterDisplayMode(Platform::D3DADAPTER_DEFAULT, &m_display_mode);

    const Int display_width = Int(m_display_mode.Width);
    const Int display_height = Int(m_display_mode.Height);
    // Starting values for a 4:3 picture; prepareD3DParameters replaces them with ones for the
    // design size. On 1920 x 1080 they give 1440 x 1080, a scale of 1.8 and 240 pixels free on
    // each side.
    m_fullscreen_width = std::min(display_width, Int(display_height * 4 / 3));
    m_fullscreen_height = std::min(display_height, Int(Float(display_width) * 0.75f));
    m_scale_x = Float(m_fullscreen_width) / 800.0f;
    m_scale_y = Float(m_fullscreen_height) / 600.0f;
    m_offset_x = Float(display_width - m_fullscreen_width) * 0.5f;
    m_offset_y = Float(display_height - m_fullscreen_height) * 0.5f;

    // Must precede prepareD3DParameters, whose full-screen branch uses this format.
    m_initial_depth_format = findDepthStencilFormat(m_display_mode.Format);
    m_depth_format = m_initial_depth_format;

    m_present = Platform::D3DPRESENT_PARAMETERS{};
    prepareD3DParameters();

    Platform::ShowWindow(m_hwnd, Platform::SW_SHOW);
    Platform::UpdateWindow(m_hwnd);
    Platform::SetActiveWindow(m_hwnd);

    Platform::IDirect3DDevice8* device = nullptr;
    const Platform::HRESULT created =
        m_d3d->CreateDevice(Platform::D3DADAPTER_DEFAULT, Platform::D3DDEVTYPE_HAL, m_hwnd,
                            Platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING, &m_present, &device);
    m_device.reset(device);
    // A call that reports success but yields no device is an error too. It is reported as E_FAIL,
    // because its own result would name a success.
    if (Platform::FAILED(created) || !m_device)
        throwDirect3DError("CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, "
                           "D3DCREATE_SOFTWARE_VERTEXPROCESSING, &present, &device)",
                           Platform::FAILED(created) ? created : Platform::E_FAIL);
    // setupDevice writes through the state filter and passes the mapping to the batcher, so both
    // must exist before it runs.
    m_states = std::make_unique<cStateFilter>(m_device.get());
    m_batcher = std::make_unique<cSpriteBatcher>();
    // The hook keeps a plain pointer to this object, so a cGraphics must not be copied or moved
    // while its batcher can still call it.
    m_batcher->setGrowHook([this](UInt _vertices, UInt _indices) { return growFrameBuffers(_vertices, _indices); });

    // The count was read and clamped by getGraphicsParameters, which ran inside
    // prepareD3DParameters above.
    resizeBuffers(m_reserve_sprite_count);
    m_material.Diffuse = m_material.Ambient = m_material.Specular = m_material.Emissive = {1, 1, 1, 1};
    m_material.Power = 7.0f;
    setupDevice();
    // The system font is made for the first frame text: finding its face reads every installed font file.
    TRACE_END("cGraphics::cGraphics(HWND _hwnd)")
}

cGraphics::~cGraphics() noexcept(false)
{
    TRACE_BEGIN
    clearPyro();
    saveGraphicsParameters();
    // What was made from the device goes first, then the device, then the Direct3D object that
    // created it.
    m_backbuff_surface.reset();
    releaseFrameBuffers();
    releaseSysFont();
    Platform::DeleteObject(m_sys_gdi_font);
    m_sys_gdi_font = nullptr;
    m_device.reset();
    m_d3d.reset();
    TRACE_END("cGraphics::~cGraphics()")
}

// Tries 24-bit depth with 8 stencil bits, then 15-bit depth with 1. Both carry a stencil, so a
// card that offers neither ends in the throw rather than in a format without one.
Platform::D3DFORMAT cGraphics::findDepthStencilFormat(Platform::D3DFORMAT _display_format) const
{
    for (Platform::D3DFORMAT format : {Platform::D3DFMT_D24S8, Platform::D3DFMT_D15S1})
        if (Platform::SUCCEEDED(m_d3d->CheckDeviceFormat(Platform::D3DADAPTER_DEFAULT, Platform::D3DDEVTYPE_HAL,
                                                         _display_format, Platform::D3DUSAGE_DEPTHSTENCIL,
                                                         Platform::D3DRTYPE_SURFACE, format)))
            return format;
    throw "Default video card dosn't support stensil buffer.";
}

void cGraphics::getGraphicsParameters()
{
    TRACE_BEGIN
    if (cSettings* settings = cSettings::getInstance())
    {
        settings->getPropertyT("graphics", "width", m_width);
        settings->getPropertyT("graphics", "height", m_height);
        settings->getPropertyT("graphics", "fullscreen", m_fullscreen);
        settings->getPropertyT("graphics", "reserve_sprite_count", m_reserve_sprite_count);
    }
    // A design size of 0 would divide the full-screen scale by 0.
    m_width = std::max(m_width, 1);
    m_height = std::max(m_height, 1);
    m_reserve_sprite_count = std::clamp(m_reserve_sprite_count, 1u, MAX_RESERVE_SPRITES);
    // Constants are only read, never written back; the four settings above are the ones
    // saveGraphicsParameters stores.
    if (cConstants* constants = cConstants::getInstance())
    {
        readColor(*constants, "sys_font_color", m_sys_font_color);
        constants->getPropertyT("graphics", "show_texture_memory", m_show_texture_memory);
        constants->getPropertyT("graphics", "show_triangles", m_show_triangles);
        constants->getPropertyT("graphics", "show_fps", m_show_fps);
        constants->getPropertyT("graphics", "show_cursor_pos", m_show_cursor_pos);
        readColor(*constants, "back_color", m_back_color);
    }
    readLightConfigs();
    TRACE_END("void cGraphics::getGraphicsParameters()")
}

void cGraphics::saveGraphicsParameters()
{
    if (cSettings* settings = cSettings::getInstance())
    {
        settings->setPropertyT("graphics", "width", m_width);
        settings->setPropertyT("graphics", "height", m_height);
        settings->setPropertyT("graphics", "fullscreen", m_fullscreen);
        settings->setPropertyT("graphics", "reserve_sprite_count", m_reserve_sprite_count);
    }
}

// Rereads settings and constants on every call, so changed values take effect the next time it
// runs. It also moves or restyles the window as a side effect, except when the player's own size
// is being kept.
void cGraphics::prepareD3DParameters()
{
    TRACE_BEGIN
    getGraphicsParameters();
    // Cleared first so that a missing constant means no multisampling instead of the value from an
    // earlier call.
    m_multisample = 0;
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("graphics", "multisample", m_multisample);

    // A design-size window that is too large with its frame is turned into full screen, and the
    // setting is changed to agree with what is shown.
    if (!m_fullscreen && !windowFits())
    {
        m_fullscreen = true;
        if (cSettings* settings = cSettings::getInstance())
            settings->setPropertyT("graphics", "fullscreen", true);
    }
    m_present.hDeviceWindow = m_hwnd;

    Platform::D3DDISPLAYMODE current{};
    m_d3d->GetAdapterDisplayMode(Platform::D3DADAPTER_DEFAULT, &current);
    if (m_fullscreen)
    {
        m_window_resized = false;
        placePicture(Int(m_display_mode.Width), Int(m_display_mode.Height));
        // Set even when the design size equals the display's: the mapping is then a scale of 1 and
        // an offset of 0, which changes nothing.
        m_scaled = true;
        // Style 0 takes away caption and borders, so the client area covers the whole display.
        Platform::SetWindowLong(m_hwnd, Platform::GWL_STYLE, 0);
        Platform::SetWindowPos(m_hwnd, Platform::HWND_TOPMOST, 0, 0, Int(m_display_mode.Width),
                               Int(m_display_mode.Height), Platform::SWP_NOREDRAW | Platform::SWP_NOACTIVATE);
        m_present.BackBufferWidth = m_display_mode.Width;
        m_present.BackBufferHeight = m_display_mode.Height;
        m_present.BackBufferFormat = m_display_mode.Format;
        m_present.BackBufferCount = 1;
        // Direct3D 8 allows multisampling only with the discard swap effect, and full screen uses
        // the copying ones.
        m_present.MultiSampleType = Platform::D3DMULTISAMPLE_NONE;
        // A kept back buffer lets a frame redraw only what changed.
        m_present.SwapEffect = m_vsync ? Platform::D3DSWAPEFFECT_COPY_VSYNC : Platform::D3DSWAPEFFECT_COPY;
        m_present.EnableAutoDepthStencil = true;
        m_present.AutoDepthStencilFormat = m_initial_depth_format;
        m_depth_format = m_initial_depth_format;
        m_present.FullScreen_RefreshRateInHz = current.RefreshRate;
        m_present.FullScreen_PresentationInterval = Platform::D3DPRESENT_INTERVAL_IMMEDIATE;
        m_present.Windowed = false;
    }
    else
    {
        // Chosen afresh because the desktop's format may have changed since start, and the depth
        // format has to suit it.
        m_depth_format = findDepthStencilFormat(current.Format);
        Int width = m_width;
        Int height = m_height;
        Platform::RECT client{};
        if (m_window_resized && Platform::GetClientRect(m_hwnd, &client) && client.right > client.left &&
            client.bottom > client.top)
        {
            // The player's size stands: the window is not moved or sized again.
            width = client.right - client.left;
            height = client.bottom - client.top;
        }
        else
        {
            keptWindowSize(width, height);
            Platform::SetWindowLong(m_hwnd, Platform::GWL_STYLE, m_window_style);
            // Centres the client area, not the frame: 800 x 600 in a work area of 1920 x 1040
            // starts at 560, 220. AdjustWindowRect then grows the rectangle outwards by the frame.
            const Int left = Int(Float(m_work_width - width) * 0.5f);
            const Int top = Int(Float(m_work_height - height) * 0.5f);
            Platform::RECT rect{left, top, left + width, top + height};
            Platform::AdjustWindowRect(&rect, Platform::DWORD(m_window_style), false);
            // Moves a caption that would lie above the screen back down without changing the
            // height. With top -20 and bottom 1020 the bottom becomes 1040 and the top 0; bottom
            // must change first because it needs the old top. The left edge is treated alike.
            if (rect.top < 0)
                rect.bottom -= rect.top, rect.top = 0;
            if (rect.left < 0)
                rect.right -= rect.left, rect.left = 0;
            Platform::SetWindowPos(m_hwnd, Platform::HWND_NOTOPMOST, rect.left, rect.top, rect.right - rect.left,
                                   rect.bottom - rect.top, Platform::SWP_SHOWWINDOW | Platform::SWP_NOACTIVATE);
        }
        m_window_resized = false;
        placePicture(width, height);
        // When the client area is exactly the design size, design units are back-buffer pixels and
        // the mapping can be left out.
        m_scaled = width != m_width || height != m_height;
        m_present.Windowed = true;
        m_present.BackBufferWidth = UInt(width);
        m_present.BackBufferHeight = UInt(height);
        m_present.BackBufferFormat = current.Format;
        m_present.BackBufferCount = 1;
        m_present.EnableAutoDepthStencil = true;
        m_present.AutoDepthStencilFormat = m_depth_format;
        // Direct3D 8 requires a refresh rate of 0 and the default interval for a windowed device;
        // other values make device creation or reset fail.
        m_present.FullScreen_RefreshRateInHz = 0;
        m_present.FullScreen_PresentationInterval = Platform::D3DPRESENT_INTERVAL_DEFAULT;
        const auto samples = Platform::D3DMULTISAMPLE_TYPE(m_multisample);
        // Asks the card about this format in windowed mode. A refused sample count falls back to
        // none rather than failing device creation.
        const Bool accepted = Platform::SUCCEEDED(m_d3d->CheckDeviceMultiSampleType(
            Platform::D3DADAPTER_DEFAULT, Platform::D3DDEVTYPE_HAL, current.Format, true, samples));
        m_present.MultiSampleType = accepted ? samples : Platform::D3DMULTISAMPLE_NONE;
        // A multisampled back buffer cannot be kept between frames.
        m_present.SwapEffect = m_present.MultiSampleType == Platform::D3DMULTISAMPLE_NONE
                                   ? Platform::D3DSWAPEFFECT_COPY
                                   : Platform::D3DSWAPEFFECT_DISCARD;
        // Logged once per object, as this method can run again with the same refusal.
        if (!accepted && !m_multisample_refusal_logged)
        {
            logToSyslog("Multisampling with " + std::to_string(m_multisample) +
                        " samples is not available: the game draws without it.");
            m_multisample_refusal_logged = true;
        }
    }
    TRACE_END("void cGraphics::prepareD3DParameters()")
}

// Fits the largest picture with the design's proportions into the given area and centres it. A
// design of 800 x 600 in 1920 x 1080 gives a width of min(1920, 1440) = 1440 and a height of
// min(1080, 1440) = 1080, so the scale is 1.8 and the offsets are 240 and 0. Sizes are cut to
// whole pixels, so the two scales can differ slightly. m_width and m_height must be at least 1,
// which getGraphicsParameters sees to.
void cGraphics::placePicture(Int _width, Int _height)
{
    m_fullscreen_width = std::min(_width, Int(Float(_height) * Float(m_width) / Float(m_height)));
    m_fullscreen_height = std::min(_height, Int(Float(_width) * Float(m_height) / Float(m_width)));
    m_scale_x = Float(m_fullscreen_width) / Float(m_width);
    m_scale_y = Float(m_fullscreen_height) / Float(m_height);
    m_offset_x = Float(_width - m_fullscreen_width) * 0.5f;
    m_offset_y = Float(_height - m_fullscreen_height) * 0.5f;
}

// Starts from the design size and replaces it only when both kept edges pass, never one alone.
// Without settings or stored keys the zeros fail the minimum and the design size stays.
void cGraphics::keptWindowSize(Int& _width, Int& _height) const
{
    _width = m_width;
    _height = m_height;
    Int width = 0;
    Int height = 0;
    if (cSettings* settings = cSettings::getInstance())
    {
        settings->getPropertyT("graphics", "window_width", width);
        settings->getPropertyT("graphics", "window_height", height);
    }
    // A kept size that no longer fits the screen (another monitor, a lower resolution) gives way to the design
    // size, which the window always fits.
    Platform::RECT rect{0, 0, width, height};
    Platform::AdjustWindowRect(&rect, Platform::DWORD(m_window_style), false);
    if (width >= MIN_WINDOW_SIZE && height >= MIN_WINDOW_SIZE && rect.right - rect.left <= m_work_width &&
        rect.bottom - rect.top <= m_work_height)
        _width = width, _height = height;
}

// Stores a size chosen by the player and asks for a reset; the device itself is not touched here.
// Sizes seen in full screen, below the minimum or equal to the back buffer are ignored, since they
// need no new back buffer or are not worth keeping.
void cGraphics::onWindowSized(Int _width, Int _height)
{
    TRACE_BEGIN
    if (m_fullscreen || _width < MIN_WINDOW_SIZE || _height < MIN_WINDOW_SIZE ||
        (UInt(_width) == m_present.BackBufferWidth && UInt(_height) == m_present.BackBufferHeight))
        return;
    // A window larger than the work area is a mode switch on its way (full screen going), not the player's size.
    Platform::RECT rect{0, 0, _width, _height};
    Platform::AdjustWindowRect(&rect, Platform::DWORD(m_window_style), false);
    if (rect.right - rect.left > m_work_width || rect.bottom - rect.top > m_work_height)
        return;
    if (cSettings* settings = cSettings::getInstance())
    {
        settings->setPropertyT("graphics", "window_width", _width);
        settings->setPropertyT("graphics", "window_height", _height);
    }
    // Makes the next prepareD3DParameters take the client area as it is. Without it the window
    // would be centred and sized again under the player's hand.
    m_window_resized = true;
    m_need_reset = true;
    logToSyslog("Window sized " + std::to_string(_width) + " x " + std::to_string(_height));
    TRACE_END("void cGraphics::onWindowSized(Int _width, Int _height)")
}

// Needs m_present and the scale and offset from prepareD3DParameters, along with the state filter
// and the batcher.
void cGraphics::setupDevice()
{
    TRACE_BEGIN
    using namespace Platform;
    cStateFilter& s = *m_states;
    s.setRenderState(D3DRS_ALPHABLENDENABLE, 1);
    s.setRenderState(D3DRS_ALPHATESTENABLE, 1);
    s.setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    s.setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // With a reference of 0, pixels whose alpha is 0 are dropped and those from 1 upwards are
    // blended.
    s.setRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    s.setRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    s.setRenderState(D3DRS_ALPHAREF, 0);
    s.setRenderState(D3DRS_LIGHTING, 0);
    s.setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Without a depth test, what is drawn later covers what was drawn earlier, so drawing order
    // decides the layers.
    s.setRenderState(D3DRS_ZENABLE, 0);
    s.setRenderState(D3DRS_ZWRITEENABLE, 0);

    // Colour and alpha are each the vertex colour times the texture, so a white vertex shows the
    // texture unchanged.
    s.setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    s.setTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    s.setTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    s.setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    s.setTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    s.setTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    s.setTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    // Clamping keeps filtering at a texture's edge from mixing in pixels of the opposite edge.
    s.setTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    s.setTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);

    const Float right = Float(m_present.BackBufferWidth);
    const Float bottom = Float(m_present.BackBufferHeight);
    D3DXMATRIX projection;
    // One unit is one back-buffer pixel, with 0, 0 at the top left and y growing downwards because
    // bottom and top are passed in that order. Depths from -8000 to 8000 are kept.
    D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, right, bottom, 0.0f, -8000.0f, 8000.0f);
    m_projection = fromD3DX(projection);

    D3DXMATRIX screen;
    D3DXMatrixIdentity(&screen);
    if (m_scaled)
    {
        D3DXMATRIX scale, translation;
        D3DXMatrixScaling(&scale, m_scale_x, m_scale_y, 1.0f);
        D3DXMatrixTranslation(&translation, m_offset_x, m_offset_y, 0.0f);
        // Vectors are rows, so the left matrix acts first: scale, then offset. With 1.8 and 240, x
        // = 400 lands at 960, the middle of a 1920-pixel back buffer. Swapping the factors would
        // scale the offset as well.
        D3DXMatrixMultiply(&screen, &scale, &translation);
    }
    m_screen_matrix = fromD3DX(screen);

    const D3DXMATRIX identity = toD3DX(m_identity);
    m_device->SetMaterial(&m_material);
    m_device->SetTransform(D3DTS_PROJECTION, &projection);
    m_device->SetTransform(D3DTS_VIEW, &identity);
    m_device->SetTransform(D3DTS_WORLDMATRIX(0), &identity);

    D3DXMATRIX product, transposed;
    D3DXMatrixMultiply(&product, &identity, &projection);
    // A vertex shader forms each output coordinate as a dot product with one constant register, so
    // the matrix's columns have to be laid out as rows.
    D3DXMatrixTranspose(&transposed, &product);
    m_shader_matrix = fromD3DX(transposed);

    // The batcher gets the same numbers as m_screen_matrix; the two must change together or
    // sprites and other drawing would drift apart.
    m_batcher->setScreenMapping({m_scaled, m_scale_x, m_scale_y, m_offset_x, m_offset_y});
    initPyro();
    TRACE_END("void cGraphics::setupDevice()")
}

// Measures the design size with its frame, since the frame takes room in the work area too.
Bool cGraphics::windowFits() const
{
    Platform::RECT rect{0, 0, m_width, m_height};
    Platform::AdjustWindowRect(&rect, Platform::DWORD(m_window_style), false);
    return rect.right - rect.left <= m_work_width && rect.bottom - rect.top <= m_work_height;
}

// Leaves the four values untouched when the window cannot be queried, so callers must set them
// beforehand, as designToScreen does with zeros.
void cGraphics::getWindowRect(Float& _left, Float& _top, Float& _right, Float& _bottom)
{
    Platform::WINDOWINFO info;
    if (!Platform::GetWindowInfo(m_hwnd, &info))
        return;
    const Platform::RECT& r = m_fullscreen ? info.rcWindow : info.rcClient;
    _left = Float(r.left);
    _top = Float(r.top);
    _right = Float(r.right);
    _bottom = Float(r.bottom);
}

Vector2 cGraphics::backBufferPerWindowPixel() const
{
    // A window manager or the player may give the window another size than asked; the back buffer is
    // stretched over it, so the cursor's window pixels scale the same way.
    Platform::WINDOWINFO info;
    // A failed query or an empty window or back buffer gives a ratio of 1. designToScreen divides
    // by the ratio, so it must not be 0.
    if (!Platform::GetWindowInfo(m_hwnd, &info))
        return {1.0f, 1.0f};
    const Platform::RECT& r = m_fullscreen ? info.rcWindow : info.rcClient;
    const Float width = Float(r.right - r.left);
    const Float height = Float(r.bottom - r.top);
    if (width <= 0.0f || height <= 0.0f || m_present.BackBufferWidth == 0 || m_present.BackBufferHeight == 0)
        return {1.0f, 1.0f};
    // An 800-pixel back buffer shown 1000 pixels wide gives 0.8 back-buffer pixels for each window
    // pixel.
    return {Float(m_present.BackBufferWidth) / width, Float(m_present.BackBufferHeight) / height};
}

// Goes from design units to back-buffer pixels, then to window pixels, and last adds the window's
// position. In a full-screen window at 0, 0 with scale 1.8, offset 240, 0 and ratio 1, the point
// 400, 300 becomes 960, 540.
void cGraphics::designToScreen(const Vector2& _in, Vector2& _out)
{
    Float left = 0, top = 0, right = 0, bottom = 0;
    getWindowRect(left, top, right, bottom);
    _out = _in;
    if (m_scaled)
        _out = {_out.x * m_scale_x + m_offset_x, _out.y * m_scale_y + m_offset_y};
    const Vector2 ratio = backBufferPerWindowPixel();
    _out = {_out.x / ratio.x + left, _out.y / ratio.y + top};
}

// Undoes the ratio, then the offset, then the scale, the reverse order of designToScreen. No
// window position is subtracted, so _in has to be counted from the window's own corner. With the
// numbers above 960, 540 returns to 400, 300.
void cGraphics::screenToDesign(const Vector2& _in, Vector2& _out) const
{
    const Vector2 ratio = backBufferPerWindowPixel();
    _out = {_in.x * ratio.x, _in.y * ratio.y};
    if (m_scaled)
        _out = {(_out.x - m_offset_x) / m_scale_x, (_out.y - m_offset_y) / m_scale_y};
}

void cGraphics::getResource(UInt _count, Platform::IDirect3DIndexBuffer8*& _res, eResourceLoadType _load_type)
{
    TRACE_BEGIN
    _res = nullptr;
    Platform::HRESULT result = m_device->CreateIndexBuffer(
        _count * 2, Platform::D3DUSAGE_WRITEONLY, Platform::D3DFMT_INDEX16, Platform::D3DPOOL(_load_type), &_res);
    // When video memory is full the buffer goes to the managed pool instead, where Direct3D keeps
    // a system copy. Other failures, and a shortage in another pool, are thrown. The caller owns
    // the buffer and releases it.
    if (result == Platform::D3DERR_OUTOFVIDEOMEMORY && _load_type == RLT_VIDEOMEM)
        result = m_device->CreateIndexBuffer(_count * 2, Platform::D3DUSAGE_WRITEONLY, Platform::D3DFMT_INDEX16,
                                             Platform::D3DPOOL_MANAGED, &_res);
    if (Platform::FAILED(result) || !_res)
        throwDirect3DError("CreateIndexBuffer(count * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, pool, &res)", result);
    TRACE_END("void cGraphics::getResource(UInt count, IDirect3DIndexBuffer8*& res, eResourceLoadType load_type)")
}

void cGraphics::getResource(UInt _vertices_count, UInt _vertex_size, ULong _fvf,
                            Platform::IDirect3DVertexBuffer8*& _res, eResourceLoadType _load_type)
{
    TRACE_BEGIN
    _res = nullptr;
    const UInt length = _vertices_count * _vertex_size;
    Platform::HRESULT result = m_device->CreateVertexBuffer(length, Platform::D3DUSAGE_WRITEONLY, Platform::DWORD(_fvf),
                                                            Platform::D3DPOOL(_load_type), &_res);
    // Falls back to the managed pool under the same condition as the index buffer, so a caller
    // asking for video memory cannot count on getting it.
    if (result == Platform::D3DERR_OUTOFVIDEOMEMORY && _load_type == RLT_VIDEOMEM)
        result = m_device->CreateVertexBuffer(length, Platform::D3DUSAGE_WRITEONLY, Platform::DWORD(_fvf),
                                              Platform::D3DPOOL_MANAGED, &_res);
    if (Platform::FAILED(result) || !_res)
        throwDirect3DError("CreateVertexBuffer(vertices_count * vertex_size, D3DUSAGE_WRITEONLY, fvf, pool, &res)",
                           result);
    TRACE_END("void cGraphics::getResource(UInt vertices_count, UInt vertex_size, ULong fvf, "
              "IDirect3DVertexBuffer8*& res, eResourceLoadType load_type)")
}

void cGraphics::getResource(const void* _function, const ULong& _size, SHADER& _res)
{
    using namespace Platform;
    // Vertices drawn with the shader must follow this layout in stream 0: three position floats, a
    // packed colour and two texture floats, 12 + 4 + 8 = 24 bytes.
    const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
                                 D3DVSD_REG(D3DVSDE_TEXCOORD0, D3DVSDT_FLOAT2), D3DVSD_END()};
    DWORD handle = _res;
    // The function comes from a file: the device reads no more than its _size bytes.
    m_device->CreateVertexShaderFromTokens(declaration, static_cast<const DWORD*>(_function), UINT(_size / 4), &handle,
                                           0);
    _res = handle;
}

// The handle is taken as const and keeps its old number, so the caller must not use it afterwards.
void cGraphics::releaseResource(const SHADER& _shader)
{
    m_device->DeleteVertexShader(_shader);
}
} // namespace Engine
