// The frame cycle of cGraphics: frame buffers, presentation with device loss and reset, the render
// queue and the overlays.
#include "engine/graphics/Graphics.h"

#include "engine/base/LogicState.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/Settings.h"
#include "engine/graphics/DirectXError.h"
#include "engine/graphics/SpriteBatcher.h"
#include "engine/graphics/StateFilter.h"
#include "engine/graphics/TextureBinding.h"
#include "engine/resources/ResourceManager.h"

#include "platform/mmtimer/Timer.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <sstream>

namespace Engine
{
namespace
{
constexpr Platform::DWORD FRAME_FVF = Platform::D3DFVF_XYZ | Platform::D3DFVF_DIFFUSE | Platform::D3DFVF_TEX1;
constexpr UInt MAX_FRAME_QUADS = cSpriteBatcher::MAX_FRAME_VERTICES / 4;
} // namespace

void cGraphics::releaseFrameBuffers()
{
    if (m_in_frame)
    {
        if (m_vertices)
            m_vertices->Unlock();
        if (m_indices)
            m_indices->Unlock();
        m_batcher->setBuffers(nullptr, 0, nullptr, 0);
    }
    m_vertices.reset();
    m_indices.reset();
}

void cGraphics::createFrameBuffers(UInt _quads)
{
    TRACE_BEGIN
    using namespace Platform;
    const DWORD usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    IDirect3DVertexBuffer8* vertices = nullptr;
    HRESULT result =
        m_device->CreateVertexBuffer(4 * _quads * sizeof(sFrameVertex), usage, FRAME_FVF, D3DPOOL_DEFAULT, &vertices);
    if (FAILED(result))
        result = m_device->CreateVertexBuffer(4 * _quads * sizeof(sFrameVertex), usage, FRAME_FVF, D3DPOOL_MANAGED,
                                              &vertices);
    std::unique_ptr<IDirect3DVertexBuffer8> new_vertices(vertices);
    if (FAILED(result) || !new_vertices)
        throwDirect3DError("CreateVertexBuffer(4 * n * 24, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, FVF, pool, &vb)",
                           FAILED(result) ? result : E_FAIL);

    IDirect3DIndexBuffer8* indices = nullptr;
    result = m_device->CreateIndexBuffer(6 * _quads * 2, usage, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices);
    if (FAILED(result))
        result = m_device->CreateIndexBuffer(6 * _quads * 2, usage, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices);
    std::unique_ptr<IDirect3DIndexBuffer8> new_indices(indices);
    if (FAILED(result) || !new_indices)
        throwDirect3DError("CreateIndexBuffer(6 * n * 2, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, "
                           "pool, &ib)",
                           FAILED(result) ? result : E_FAIL);

    if (m_in_frame)
    {
        // Carry the frame's quads over: the chunks already point at their offsets.
        std::uint8_t* vertex_data = nullptr;
        std::uint8_t* index_data = nullptr;
        if (SUCCEEDED(new_vertices->Lock(0, 0, &vertex_data, D3DLOCK_DISCARD)) &&
            SUCCEEDED(new_indices->Lock(0, 0, &index_data, D3DLOCK_DISCARD)) && vertex_data && index_data)
        {
            if (m_batcher->getVertexData())
                std::memcpy(vertex_data, m_batcher->getVertexData(),
                            m_batcher->getVertexCount() * sizeof(sFrameVertex));
            if (m_batcher->getIndexData())
                std::memcpy(index_data, m_batcher->getIndexData(), m_batcher->getIndexCount() * sizeof(UInt16));
            releaseFrameBuffers();
            m_batcher->setBuffers(reinterpret_cast<sFrameVertex*>(vertex_data), 4 * _quads,
                                  reinterpret_cast<UInt16*>(index_data), 6 * _quads);
        }
        else
        {
            releaseFrameBuffers();
        }
    }
    else
    {
        releaseFrameBuffers();
    }
    m_vertices = std::move(new_vertices);
    m_indices = std::move(new_indices);
    m_buffer_quads = _quads;
    TRACE_END("void cGraphics::createFrameBuffers(UInt _quads)")
}

void cGraphics::resizeBuffers(UInt _count)
{
    TRACE_BEGIN
    m_backbuff_surface.reset();
    m_reserve_sprite_count = std::clamp(_count, 1u, MAX_FRAME_QUADS);
    UInt quads = m_reserve_sprite_count;
    if (m_in_frame) // never below what the frame already holds
        quads = std::max({quads, (m_batcher->getVertexCount() + 3) / 4, (m_batcher->getIndexCount() + 5) / 6});
    createFrameBuffers(quads);
    TRACE_END("void cGraphics::resizeBuffers(UInt _count)")
}

Bool cGraphics::growFrameBuffers(UInt _vertices, UInt _indices)
{
    const UInt needed = std::max((_vertices + 3) / 4, (_indices + 5) / 6);
    const UInt quads = std::min(std::max(needed, 2 * m_buffer_quads), MAX_FRAME_QUADS);
    if (quads < needed)
        return false;
    createFrameBuffers(quads);
    return true;
}

void cGraphics::lockFrameBuffers()
{
    std::uint8_t* vertex_data = nullptr;
    std::uint8_t* index_data = nullptr;
    const Bool locked = m_vertices && m_indices &&
                        Platform::SUCCEEDED(m_vertices->Lock(0, 0, &vertex_data, Platform::D3DLOCK_DISCARD)) &&
                        Platform::SUCCEEDED(m_indices->Lock(0, 0, &index_data, Platform::D3DLOCK_DISCARD));
    // Without locked buffers the frame draws units and particles only: quads find no room.
    if (locked)
        m_batcher->setBuffers(reinterpret_cast<sFrameVertex*>(vertex_data), 4 * m_buffer_quads,
                              reinterpret_cast<UInt16*>(index_data), 6 * m_buffer_quads);
    else
        m_batcher->setBuffers(nullptr, 0, nullptr, 0);
}

Bool cGraphics::tryReset()
{
    for (Int attempt = 0; attempt < RESET_ATTEMPTS; ++attempt)
    {
        prepareD3DParameters();
        if (Platform::SUCCEEDED(m_device->Reset(&m_present)))
            return true;
        Platform::Sleep(100);
    }
    return false;
}

void cGraphics::reset()
{
    TRACE_BEGIN
    m_particles_stale = true;
    m_backbuff_surface.reset();
    releaseFrameBuffers();
    releaseSysFont();

    Bool done = tryReset();
    if (!done && m_fullscreen)
    {
        // A full-screen mode the device keeps refusing: fall back to the window.
        if (cSettings* settings = cSettings::getInstance())
            settings->setPropertyT("graphics", "fullscreen", false);
        done = tryReset();
    }
    if (!done)
        throwDirect3DError("Reset(&present_parameters)", Platform::D3DERR_DEVICELOST);

    setupDevice();
    createFrameBuffers(m_reserve_sprite_count);
    if (m_sys_font_wanted)
        createSysFont();
    m_need_reset = false;
    m_shown_frame.valid = false;
    Platform::ShowWindow(m_hwnd, Platform::SW_RESTORE);
    Platform::UpdateWindow(m_hwnd);
    Platform::SetForegroundWindow(m_hwnd);
    Platform::SetActiveWindow(m_hwnd);
    TRACE_END("void cGraphics::reset()")
}

Bool cGraphics::presentPendingFrame()
{
    if (!m_present_pending)
        return true;
    const Platform::HRESULT presented = m_device->Present(nullptr, nullptr, nullptr, nullptr);
    if (presented == Platform::D3DERR_DEVICELOST)
    {
        if (m_device->TestCooperativeLevel() == Platform::D3DERR_DEVICENOTRESET)
            reset();
        else
        {
            iLogicState* logic = iLogicState::getInstance();
            Bool fullscreen = false;
            cSettings* settings = cSettings::getInstance();
            if (settings)
                settings->getPropertyT("graphics", "fullscreen", fullscreen);
            if (logic && logic->isKeepRunning() && fullscreen)
            {
                settings->setPropertyT("graphics", "fullscreen", false);
                setNeedReset(true);
                Platform::Sleep(200);
                Platform::SendMessage(m_hwnd, Platform::WM_SYSCOMMAND, Platform::SC_RESTORE, 0);
            }
            else
                Platform::Sleep(10);
            return false;
        }
    }
    m_present_pending = false;
    return true;
}

void cGraphics::sampleFrameRate()
{
    cTimer* timer = cTimer::getInstance();
    if (!timer)
        return;
    const Float t = timer->getTime();
    if (t - m_fps_sample_time > 0.2f)
    {
        m_fps = Float(m_fps_frames) / (t - m_fps_sample_time);
        m_fps_sample_time = t;
        m_fps_frames = 0;
    }
    else
        ++m_fps_frames;
}

void cGraphics::beginRender()
{
    TRACE_BEGIN
    if (!presentPendingFrame())
        return;
    if (m_need_reset && (!m_fullscreen || windowFits()))
        reset();
    lockFrameBuffers();
    m_batcher->beginFrame();
    m_in_frame = true;
    sampleFrameRate();
    TRACE_END("void cGraphics::beginRender()")
}

void cGraphics::endRender()
{
    TRACE_BEGIN
    if (!m_in_frame)
        return;
    const sFrameVertex* vertices = m_batcher->getVertexData();
    const UInt16* indices = m_batcher->getIndexData();
    const UInt vertex_count = m_batcher->getVertexCount();
    const UInt index_count = m_batcher->getIndexCount();
    m_batcher->endFrame();
    const Bool unchanged = isFrameUnchanged(vertices, vertex_count, indices, index_count);
    if (m_vertices)
        m_vertices->Unlock();
    if (m_indices)
        m_indices->Unlock();
    m_batcher->setBuffers(nullptr, 0, nullptr, 0);
    m_in_frame = false;

    m_frame_skipped = unchanged;
    if (!unchanged)
        drawFrame(m_frame_text);
    m_frame_text.clear();
    TRACE_END("void cGraphics::endRender()")
}

void cGraphics::drawFrame(const WString& _text)
{
    const DXColor clear = m_show_triangles ? DXColor(0, 0, 0, 1) : m_back_color;
    m_device->Clear(0, nullptr, Platform::D3DCLEAR_TARGET | Platform::D3DCLEAR_ZBUFFER | Platform::D3DCLEAR_STENCIL,
                    clear.toARGB(), 0.0f, 0);
    m_device->BeginScene();
    renderScene();
    m_particles_stale = false;
    m_states->setRenderState(Platform::D3DRS_STENCILENABLE, 0);

    WString text = _text + composeOverlay() + L'\n';
    m_triangles = 0;
    if (!m_sys_font_wanted && text.find_first_not_of(L'\n') != WString::npos)
    {
        m_sys_font_wanted = true;
        createSysFont();
    }
    if (m_sys_font)
    {
        Platform::RECT area{0, 0, m_width, m_height};
        m_sys_font->DrawTextW(text.c_str(), Int(text.size()), &area, Platform::DT_LEFT, m_sys_font_color.toARGB());
    }
    m_shown_text = std::move(text);
    m_device->EndScene();
    m_present_pending = true;
    m_frame_skipped = false;
    m_last_drawn_ms = Platform::timeGetTime();
}

Bool cGraphics::isFrameUnchanged(const sFrameVertex* _vertices, UInt _vertex_count, const UInt16* _indices,
                                 UInt _index_count)
{
    // A frame that would draw exactly what the window already shows is not drawn again: an idle screen then
    // costs the frame step, not the filling of every pixel 60 times a second (which a software renderer
    // feels). Anything that cannot be compared (meshes, particles, shaders, the overlays), a new texture, a
    // reset, another window size, and a redraw now and then (a window uncovered by another) draw as usual.
    Platform::RECT client{};
    Platform::GetClientRect(m_hwnd, &client);
    const Bool comparable = m_skip_unchanged_frames && !m_show_fps && !m_show_triangles && !m_show_cursor_pos &&
                            !m_show_texture_memory && _vertex_count > 0 &&
                            std::none_of(m_batcher->getChunks().begin(), m_batcher->getChunks().end(),
                                         [](const sChunk& _c) { return _c.unit || _c.pyro || _c.shader; });
    const auto sameChunk = [](const sChunk& _a, const sChunk& _b)
    {
        return _a.texture == _b.texture && _a.start_index == _b.start_index &&
               _a.primitive_count == _b.primitive_count && _a.vertex_count == _b.vertex_count &&
               _a.render_type == _b.render_type && _a.start_vertex == _b.start_vertex &&
               _a.alpha_ref == _b.alpha_ref && _a.draw_type == _b.draw_type;
    };
    const std::vector<sChunk>& chunks = m_batcher->getChunks();
    sShownFrame& shown = m_shown_frame;
    const Bool same =
        comparable && shown.valid && !m_present_pending && shown.texture_generation == m_texture_generation &&
        shown.wireframe == m_wireframe && shown.back_color == m_back_color.toARGB() &&
        shown.client_width == client.right - client.left && shown.client_height == client.bottom - client.top &&
        Platform::timeGetTime() - m_last_drawn_ms < UNCHANGED_REDRAW_MS && shown.text == m_frame_text &&
        std::equal(chunks.begin(), chunks.end(), shown.chunks.begin(), shown.chunks.end(), sameChunk) &&
        shown.vertices.size() == _vertex_count && shown.indices.size() == _index_count && _vertices && _indices &&
        std::memcmp(shown.vertices.data(), _vertices, _vertex_count * sizeof(sFrameVertex)) == 0 &&
        std::memcmp(shown.indices.data(), _indices, _index_count * sizeof(UInt16)) == 0;
    if (same)
        return true;
    shown.valid = comparable && _vertices && _indices;
    if (!shown.valid)
        return false;
    shown.texture_generation = m_texture_generation;
    shown.wireframe = m_wireframe;
    shown.back_color = m_back_color.toARGB();
    shown.client_width = client.right - client.left;
    shown.client_height = client.bottom - client.top;
    shown.text = m_frame_text;
    shown.chunks = chunks;
    shown.vertices.assign(_vertices, _vertices + _vertex_count);
    shown.indices.assign(_indices, _indices + _index_count);
    return false;
}

WString cGraphics::composeOverlay() const
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    if (m_show_texture_memory)
    {
        const UInt v = m_texture_memory;
        text << L"Tex mem: ";
        if (v < 1024u)
            text << v << L" Bytes\n";
        else if (v < 1048576u)
            text << v / 1024u << L" KBytes\n";
        else if (v < 1073741824u)
            text << v / 1048576u << L" MBytes\n";
        else
            text << v / 1073741824u << L" GBytes\n";
    }
    if (m_show_fps)
    {
        const iLogicState* logic = iLogicState::getInstance();
        const cTimer* timer = cTimer::getInstance();
        text << L"FPS: " << m_fps << L"\n";
        text << L"PPS: " << (logic ? logic->getFps() : 0.0f) << L"\n";
        text << L"TPS: " << (timer ? timer->getFps() : 0.0f) << L"\n";
    }
    if (m_show_triangles)
        text << L"Triangles: " << m_triangles << L"\nChunks: " << getChunkCount() << L"\n";
    if (m_show_cursor_pos)
        if (const iLogicState* logic = iLogicState::getInstance())
            text << L"X: " << logic->getCursorPos().x << L"\nY: " << logic->getCursorPos().y << L"\n";
    return text.str();
}

UInt cGraphics::getChunkCount() const
{
    return UInt(m_batcher->getChunks().size());
}

void cGraphics::textOut(const WString& _text)
{
    m_frame_text += _text;
    m_frame_text += L'\n';
}

void cGraphics::showTriangles(Bool _show)
{
    m_states->setRenderState(Platform::D3DRS_FILLMODE, _show ? Platform::D3DFILL_WIREFRAME : Platform::D3DFILL_SOLID);
    m_wireframe = _show;
}

void cGraphics::setParticlesDirty()
{
    for (const sChunk& chunk : m_batcher->getChunks())
        if (chunk.pyro)
            chunk.pyro->dirty = true;
}

void cGraphics::render(const sSprite& _p, cTexture* _texture, ULong _render_type, Byte _alpha_ref)
{
    m_batcher->addSprite(_p, getTextureRef(_texture), _render_type, _alpha_ref);
}

void cGraphics::render(const sSprite& _p, const String& _texture, ULong _render_type, Byte _alpha_ref)
{
    TRACE_BEGIN
    if (_texture.empty())
    {
        render(_p, static_cast<cTexture*>(nullptr), _render_type, _alpha_ref);
        return;
    }
    cResourceManager* resources = cResourceManager::getInstance();
    if (!resources)
        return;
    iResource* texture = resources->getTexture(_texture);
    // A texture drawn by name always tests alpha against 0.
    render(_p, toTexture(texture), _render_type, 0);
    if (texture)
        texture->release();
    TRACE_END("void cGraphics::render(const sSprite& p, const String& texture, ULong render_type, Byte alpha_ref)")
}

void cGraphics::render(const sElement& _e, cTexture* _texture, ULong _render_type, ULong _draw_type, Byte _alpha_ref)
{
    m_batcher->addElement(_e, getTextureRef(_texture), _render_type, _draw_type, _alpha_ref);
}

void cGraphics::render(const sUnit& _u, ULong _render_type, Byte _alpha_ref)
{
    m_batcher->addUnit(_u, _render_type, _alpha_ref);
}

void cGraphics::render(sPyroData& _d, ULong _render_type)
{
    m_batcher->addPyro(_d, _render_type);
}
} // namespace Engine
