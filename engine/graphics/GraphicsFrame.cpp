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
#include "platform/pyro/Emitter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

namespace Engine
{
namespace
{
using tBox = std::array<Float, 4>; // left, top, right, bottom

Float area(const tBox& _b)
{
    return (_b[2] - _b[0]) * (_b[3] - _b[1]);
}

tBox join(const tBox& _a, const tBox& _b)
{
    return {std::min(_a[0], _b[0]), std::min(_a[1], _b[1]), std::max(_a[2], _b[2]), std::max(_a[3], _b[3])};
}

/// The boxes a frame's changes are gathered in, each one pass of the scene under a scissor rectangle.
/// A pass costs about as much as filling PASS_COST pixels (the scene is walked and the draws that meet
/// the box set up again), so two boxes are joined when the join covers no more than that beyond the two:
/// touching changes share a box, others (a bar at one side, an item at the other, the pointers round an
/// item) keep their own. A pixel of a box is filled through every layer under it (background, board,
/// items, blockers), which a software renderer feels far more than another pass: a thousandth of the back
/// buffer (768 pixels at 1024 x 768) measured cheapest, where a thirty-second joined a level's glints and
/// pointers into boxes of ten times their area. Changes wholly outside the back buffer take no box.
template <UInt MOST_BOXES> struct sChangedBoxes
{
    std::array<tBox, MOST_BOXES> boxes{};
    UInt count = 0;
    Bool finite = true;
    tBox bounds{};     // the back buffer, a pixel wider on each side
    Float pass_cost{}; // in pixels

    sChangedBoxes(Float _width, Float _height)
        : bounds{-1.0f, -1.0f, _width + 1.0f, _height + 1.0f}, pass_cost(_width * _height / 1024.0f)
    {
    }

    Bool worthJoining(const tBox& _a, const tBox& _b) const
    {
        return area(join(_a, _b)) <= area(_a) + area(_b) + pass_cost;
    }

    void add(tBox _box)
    {
        if (!std::all_of(_box.begin(), _box.end(), [](Float _v) { return std::isfinite(_v); }))
        {
            finite = false;
            return;
        }
        if (_box[2] < bounds[0] || _box[0] > bounds[2] || _box[3] < bounds[1] || _box[1] > bounds[3])
            return;
        _box = {std::max(_box[0], bounds[0]), std::max(_box[1], bounds[1]), std::min(_box[2], bounds[2]),
                std::min(_box[3], bounds[3])};
        for (UInt i = 0; i < count;)
        {
            if (worthJoining(boxes[i], _box))
            {
                _box = join(_box, boxes[i]);
                boxes[i] = boxes[--count];
                i = 0; // the grown box may now be worth joining to one already passed
            }
            else
                ++i;
        }
        if (count < boxes.size())
        {
            boxes[count++] = _box;
            return;
        }
        UInt best = 0;
        for (UInt i = 1; i < count; ++i)
            if (area(join(boxes[i], _box)) - area(boxes[i]) < area(join(boxes[best], _box)) - area(boxes[best]))
                best = i;
        const tBox joined = join(boxes[best], _box);
        boxes[best] = boxes[--count];
        add(joined);
    }
};

Bool sameState(const sChunk& _a, const sChunk& _b)
{
    return _a.texture == _b.texture && _a.render_type == _b.render_type && _a.alpha_ref == _b.alpha_ref &&
           _a.draw_type == _b.draw_type && _a.pyro == _b.pyro && _a.shader == _b.shader &&
           _a.constants == _b.constants && _a.unit == _b.unit;
}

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
    const Platform::RECT* part = m_present_part ? &*m_present_part : nullptr;
    const Platform::HRESULT presented = m_device->Present(part, part, nullptr, nullptr);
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
    m_present_part.reset();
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
    const sDamage damage = findDamage(vertices, vertex_count, indices, index_count);
    if (m_vertices)
        m_vertices->Unlock();
    if (m_indices)
        m_indices->Unlock();
    m_batcher->setBuffers(nullptr, 0, nullptr, 0);
    m_in_frame = false;

    m_frame_skipped = damage.kind == sDamage::eKind::None;
    if (damage.kind != sDamage::eKind::None)
        drawFrame(m_frame_text, damage.kind == sDamage::eKind::Part ? &damage : nullptr);
    m_frame_text.clear();
    TRACE_END("void cGraphics::endRender()")
}

void cGraphics::drawFrame(const WString& _text, const sDamage* _part)
{
    // Each rectangle limits a whole pass, its clear too; a device that keeps no back buffer refuses the
    // limit and the frame is drawn whole.
    const Bool limited =
        _part && _part->rect_count > 0 && Platform::SUCCEEDED(m_device->SetScissorRect(&_part->rects[0]));
    const UInt passes = limited ? _part->rect_count : 1;
    WString text;
    for (UInt pass = 0; pass < passes; ++pass)
    {
        if (pass > 0)
            m_device->SetScissorRect(&_part->rects[pass]);
        m_pass_rect = limited ? &_part->rects[pass] : nullptr;
        const DXColor clear = m_show_triangles ? DXColor(0, 0, 0, 1) : m_back_color;
        m_device->Clear(0, nullptr,
                        Platform::D3DCLEAR_TARGET | Platform::D3DCLEAR_ZBUFFER | Platform::D3DCLEAR_STENCIL,
                        clear.toARGB(), 0.0f, 0);
        m_device->BeginScene();
        // Letterboxed full screen: the scene stays inside the picture, whatever spills past its edges
        // (particles, a zoomed comic), and the bars keep their clear colour.
        const Bool barred = m_scaled && (m_offset_x >= 0.5f || m_offset_y >= 0.5f);
        if (barred)
        {
            Platform::RECT inside{Platform::LONG(m_offset_x + 0.5f), Platform::LONG(m_offset_y + 0.5f),
                                  Platform::LONG(m_offset_x + Float(m_fullscreen_width) + 0.5f),
                                  Platform::LONG(m_offset_y + Float(m_fullscreen_height) + 0.5f)};
            if (m_pass_rect)
            {
                inside.left = std::max(inside.left, m_pass_rect->left);
                inside.top = std::max(inside.top, m_pass_rect->top);
                inside.right = std::max(inside.left, std::min(inside.right, m_pass_rect->right));
                inside.bottom = std::max(inside.top, std::min(inside.bottom, m_pass_rect->bottom));
            }
            m_device->SetScissorRect(&inside);
        }
        renderScene();
        if (barred)
            m_device->SetScissorRect(limited ? &_part->rects[pass] : nullptr);
        m_states->setRenderState(Platform::D3DRS_STENCILENABLE, 0);
        if (pass == 0)
        {
            text = _text + composeOverlay() + L'\n';
            m_triangles = 0;
            if (!m_sys_font_wanted && text.find_first_not_of(L'\n') != WString::npos)
            {
                m_sys_font_wanted = true;
                createSysFont();
            }
        }
        if (m_sys_font)
        {
            Platform::RECT area{0, 0, m_width, m_height};
            m_sys_font->DrawTextW(text.c_str(), Int(text.size()), &area, Platform::DT_LEFT,
                                  m_sys_font_color.toARGB());
        }
        m_device->EndScene();
    }
    m_pass_rect = nullptr;
    if (limited)
        m_device->SetScissorRect(nullptr);
    m_particles_stale = false;
    m_triangles = 0;
    m_shown_text = std::move(text);
    // The window is shown only what changed: the rectangle round this frame's boxes, joined with that of a
    // frame drawn but not yet shown (a whole one stays whole).
    const auto join = [](const Platform::RECT& _a, const Platform::RECT& _b) {
        return Platform::RECT{std::min(_a.left, _b.left), std::min(_a.top, _b.top), std::max(_a.right, _b.right),
                              std::max(_a.bottom, _b.bottom)};
    };
    if (!limited)
        m_present_part.reset();
    else if (!m_present_pending || m_present_part)
    {
        Platform::RECT around = m_present_pending ? *m_present_part : _part->rects[0];
        for (UInt box = 0; box < _part->rect_count; ++box)
            around = join(around, _part->rects[box]);
        m_present_part = around;
    }
    m_present_pending = true;
    m_frame_skipped = false;
    m_last_drawn_ms = Platform::timeGetTime();
}

cGraphics::sDamage cGraphics::findDamage(const sFrameVertex* _vertices, UInt _vertex_count, const UInt16* _indices,
                                         UInt _index_count)
{
    // A frame that would draw exactly what the window already shows is not drawn again: an idle screen then
    // costs the frame step, not the filling of every pixel 60 times a second (which a software renderer
    // feels). A frame that changes a few quads or particles redraws only the box around them, on a device
    // that keeps its back buffer. Anything that cannot be compared (meshes, shaders, the overlays), a new
    // texture, a reset, another window size, and a redraw now and then (a window uncovered by another)
    // draw the whole frame.
    Platform::RECT client{};
    Platform::GetClientRect(m_hwnd, &client);
    const std::vector<sChunk>& chunks = m_batcher->getChunks();
    const Bool comparable = m_skip_unchanged_frames && !m_show_fps && !m_show_triangles && !m_show_cursor_pos &&
                            !m_show_texture_memory && _vertex_count > 0 && _vertices && _indices &&
                            std::none_of(chunks.begin(), chunks.end(),
                                         [](const sChunk& _c) { return _c.unit || _c.shader; });
    constexpr Float NO_BOX = std::numeric_limits<Float>::infinity();
    m_pyro_boxes.assign(chunks.size(), {NO_BOX, NO_BOX, -NO_BOX, -NO_BOX});
    if (comparable)
        for (std::size_t c = 0; c < chunks.size(); ++c)
            if (sPyroData* pyro = chunks[c].pyro; pyro && pyro->effect)
            {
                placePyroChunk(*pyro);
                Float box[4];
                if (pyro->effect->getBounds(box))
                    m_pyro_boxes[c] = {box[0], box[1], box[2], box[3]};
            }
    // The frame as a list of what it draws, in order: a quad of a quad chunk, or a whole chunk.
    const auto itemsOf = [](const std::vector<sChunk>& _chunks, UInt _vertex_total, UInt _index_total,
                            std::vector<sDrawItem>& _items)
    {
        _items.clear();
        for (UInt c = 0; c < UInt(_chunks.size()); ++c)
        {
            const sChunk& chunk = _chunks[c];
            if (chunk.pyro)
            {
                _items.push_back({c, 0, 0, 0, 0});
                continue;
            }
            const UInt index_end = c + 1 < UInt(_chunks.size()) ? _chunks[c + 1].start_index : _index_total;
            if (std::uint64_t(chunk.start_vertex) + chunk.vertex_count > _vertex_total ||
                chunk.start_index > index_end || index_end > _index_total)
                return false;
            if (isQuadChunk(chunk))
                for (UInt k = 0; k < chunk.vertex_count; k += 4)
                    _items.push_back({c, chunk.start_vertex + k, 4, 0, 0});
            else
                _items.push_back({c, chunk.start_vertex, chunk.vertex_count, chunk.start_index,
                                  index_end - chunk.start_index});
        }
        return true;
    };
    sShownFrame& shown = m_shown_frame;
    const Bool listed = comparable && itemsOf(chunks, _vertex_count, _index_count, m_frame_items);
    const Bool comparedWhole =
        listed && shown.valid && shown.texture_generation == m_texture_generation &&
        shown.wireframe == m_wireframe && shown.back_color == m_back_color.toARGB() &&
        shown.client_width == client.right - client.left && shown.client_height == client.bottom - client.top &&
        shown.text == m_frame_text;

    sDamage damage;
    if (comparedWhole)
    {
        const Float width = Float(m_present.BackBufferWidth);
        const Float height = Float(m_present.BackBufferHeight);
        sChangedBoxes<sDamage::MOST_RECTS> changed(width, height);
        const auto sameItem = [&](const sDrawItem& _was, const sDrawItem& _now)
        {
            const sChunk& a = shown.chunks[_was.chunk];
            const sChunk& b = chunks[_now.chunk];
            if (!sameState(a, b) || _was.vertex_count != _now.vertex_count || _was.index_count != _now.index_count)
                return false;
            if (a.pyro) // its particles are boxed below, whatever else changed
                return true;
            if (!isQuadChunk(b) && a.primitive_count != b.primitive_count)
                return false;
            if (std::memcmp(shown.vertices.data() + _was.first_vertex, _vertices + _now.first_vertex,
                            _now.vertex_count * sizeof(sFrameVertex)) != 0)
                return false;
            for (UInt k = 0; k < _now.index_count; ++k)
                if (Int(shown.indices[_was.first_index + k]) - Int(a.start_vertex) !=
                    Int(_indices[_now.first_index + k]) - Int(b.start_vertex))
                    return false;
            return true;
        };
        const auto addItem = [&changed](const sDrawItem& _item, const sFrameVertex* _frame)
        {
            if (_item.vertex_count == 0)
                return;
            tBox box{NO_BOX, NO_BOX, -NO_BOX, -NO_BOX};
            for (UInt k = 0; k < _item.vertex_count; ++k)
            {
                const sFrameVertex& v = _frame[_item.first_vertex + k];
                box = join(box, {v.x, v.y, v.x, v.y});
            }
            // A quad without width or height covers no pixel, whatever its colour or texture (a part faded
            // out by shrinking, a bar at zero): its changes show nothing.
            if (_item.index_count == 0 && (box[0] == box[2] || box[1] == box[3]))
                return;
            changed.add(box);
        };
        // The two lists are walked side by side: what both draw alike, in the same order, is left as it
        // is, and every other item of either is redrawn (only the order of what stays matters to a pixel).
        // Where they part, the nearest place where they meet again is sought a few items ahead: one item
        // changed, or some shown or hidden in between.
        constexpr std::size_t LOOK_AHEAD = 32;
        const std::vector<sDrawItem>& was = shown.items;
        const std::vector<sDrawItem>& now = m_frame_items;
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < was.size() && j < now.size())
        {
            if (sameItem(was[i], now[j]))
            {
                ++i, ++j;
                continue;
            }
            std::size_t skip_was = 1;
            std::size_t skip_now = 1;
            for (std::size_t d = 1; d <= LOOK_AHEAD; ++d)
            {
                const Bool was_left = i + d < was.size();
                const Bool now_left = j + d < now.size();
                if (was_left && now_left && sameItem(was[i + d], now[j + d]))
                {
                    skip_was = skip_now = d;
                    break;
                }
                if (was_left && sameItem(was[i + d], now[j]))
                {
                    skip_was = d, skip_now = 0;
                    break;
                }
                if (now_left && sameItem(was[i], now[j + d]))
                {
                    skip_was = 0, skip_now = d;
                    break;
                }
            }
            for (; skip_was > 0; --skip_was)
                addItem(was[i++], shown.vertices.data());
            for (; skip_now > 0; --skip_now)
                addItem(now[j++], _vertices);
        }
        for (; i < was.size(); ++i)
            addItem(was[i], shown.vertices.data());
        for (; j < now.size(); ++j)
            addItem(now[j], _vertices);
        // Live particles change every frame: the boxes of their last and their new places.
        for (const auto* boxes : {&shown.pyro_boxes, &m_pyro_boxes})
            for (const tBox& box : *boxes)
                if (box[0] <= box[2])
                    changed.add(box);
        const Bool bounded = changed.finite;
        if (bounded && changed.count == 0 && !m_present_pending &&
            Platform::timeGetTime() - m_last_drawn_ms < UNCHANGED_REDRAW_MS)
            damage.kind = sDamage::eKind::None;
        else if (bounded && changed.count > 0)
        {
            // A pixel is drawn when its centre is covered: one more pixel on each side holds every pixel
            // the changed quads touch, however they are rounded.
            Float covered = 0.0f;
            for (UInt i = 0; i < changed.count; ++i)
            {
                const tBox& box = changed.boxes[i];
                const Float left = std::clamp(std::floor(box[0]) - 1.0f, 0.0f, width);
                const Float top = std::clamp(std::floor(box[1]) - 1.0f, 0.0f, height);
                const Float right = std::clamp(std::ceil(box[2]) + 1.0f, left, width);
                const Float bottom = std::clamp(std::ceil(box[3]) + 1.0f, top, height);
                covered += (right - left) * (bottom - top);
                damage.rects[i] = {Platform::LONG(left), Platform::LONG(top), Platform::LONG(right),
                                   Platform::LONG(bottom)};
            }
            // Beyond half the back buffer the whole frame costs about the same.
            if (covered * 2.0f < width * height)
            {
                damage.kind = sDamage::eKind::Part;
                damage.rect_count = changed.count;
            }
        }
        if (damage.kind == sDamage::eKind::None)
            return damage;
    }
    shown.valid = listed;
    if (!shown.valid)
        return damage;
    shown.texture_generation = m_texture_generation;
    shown.wireframe = m_wireframe;
    shown.back_color = m_back_color.toARGB();
    shown.client_width = client.right - client.left;
    shown.client_height = client.bottom - client.top;
    shown.text = m_frame_text;
    shown.chunks = chunks;
    shown.vertices.assign(_vertices, _vertices + _vertex_count);
    shown.indices.assign(_indices, _indices + _index_count);
    shown.pyro_boxes = m_pyro_boxes;
    shown.items.swap(m_frame_items);
    return damage;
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
