/*
 * Keeps a list of calls as text and a copy of what each recorded draw read, paints clears into a
 * back buffer in memory, and answers with failures or device loss on demand. Fault counts live in
 * the setup shared with the adapter and are read at each call, so a change reaches a device that
 * already exists. Loss goes from None to Lost to NotReset, and a successful reset returns it to
 * None. A clear of the whole buffer stays pending, so paintPendingClear must run before pixels are
 * read or partly painted.
 */
#include "platform/d3d8/recording/RecordingDevice.h"

#include "platform/d3d8/detail/MemoryBuffer.h"
#include "platform/d3d8/detail/MemoryTexture.h"
#include "platform/d3dx8/Errors.h"

#include <algorithm>
#include <cstring>

namespace Platform
{
const std::uint8_t* sRecordedDraw::vertex(UINT _k) const
{
    // The copy in vertices begins at the lowest index, so min_index is taken off: index 12 with
    // min_index 10 is position 2, which is byte 64 at a stride of 32. An indexed _k past the end
    // throws from at().
    const UINT position = indexed ? indices.at(_k) - min_index : _k;
    return vertices.data() + std::size_t{position} * stride;
}

cRecordingDevice::cRecordingDevice(std::shared_ptr<recording::sShared> _shared,
                                   const D3DPRESENT_PARAMETERS& _parameters)
    : cDeviceBase(_parameters), m_shared(std::move(_shared))
{
    m_shared->device = this;
    resizeBackBuffer();
}

cRecordingDevice::~cRecordingDevice()
{
    // A newer device may have registered itself since; its pointer must survive the end of an
    // older one.
    if (m_shared->device == this)
        m_shared->device = nullptr;
}

void cRecordingDevice::loseDevice()
{
    m_loss = eLoss::Lost;
}

void cRecordingDevice::makeResettable()
{
    // Only a lost device moves on, so calling this on a working device does not make it need a
    // reset.
    if (m_loss == eLoss::Lost)
        m_loss = eLoss::NotReset;
}

std::size_t cRecordingDevice::countCalls(std::string_view _prefix) const
{
    // substr stops at the end of a call shorter than the prefix, which then simply does not match.
    // An empty prefix counts every call.
    return static_cast<std::size_t>(std::count_if(
        m_calls.begin(), m_calls.end(),
        [&](const std::string& _call) { return std::string_view(_call).substr(0, _prefix.size()) == _prefix; }));
}

void cRecordingDevice::clearRecord()
{
    // Object names and the creation, present and reset counters stay, so numbering goes on after
    // the record is emptied.
    m_calls.clear();
    m_draws.clear();
}

void cRecordingDevice::list(HRESULT _result, std::string _text)
{
    if (FAILED(_result))
        _text += std::string(" -> ") + DXGetErrorString8(_result);
    m_calls.push_back(std::move(_text));
}

std::string cRecordingDevice::nameOf(const IUnknown* _object) const
{
    if (_object == nullptr)
        return "null";
    // The map is keyed by the cDeviceResource address, hence the cast from the interface pointer.
    const auto found = m_names.find(dynamic_cast<const detail::cDeviceResource*>(_object));
    return found == m_names.end() ? "unknown" : found->second;
}

void cRecordingDevice::nameCreated(const IUnknown* _object, const char* _kind)
{
    // One counter serves all kinds: a first texture is "texture 1" and a vertex buffer made next
    // ends in 2, not 1.
    if (_object != nullptr)
        m_names[dynamic_cast<const detail::cDeviceResource*>(_object)] =
            std::string(_kind) + " " + std::to_string(++m_created);
}

void cRecordingDevice::forgetResource(detail::cDeviceResource& _resource)
{
    // Names are keyed by address, which a later object may be given, so the entry must not outlive
    // its resource.
    m_names.erase(&_resource);
    cDeviceBase::forgetResource(_resource);
}

HRESULT cRecordingDevice::TestCooperativeLevel()
{
    switch (m_loss)
    {
    case eLoss::None:
        return D3D_OK;
    case eLoss::Lost:
        return D3DERR_DEVICELOST;
    case eLoss::NotReset:
        return D3DERR_DEVICENOTRESET;
    }
    return D3D_OK;
}

HRESULT cRecordingDevice::admitCreation(D3DRESOURCETYPE, D3DPOOL _pool)
{
    sRecordingSetup& setup = m_shared->setup;
    // General failures come first and do not use up the video memory count. With both counts at 1,
    // three creations in D3DPOOL_DEFAULT answer creation_failure, D3DERR_OUTOFVIDEOMEMORY and
    // D3D_OK.
    if (setup.creation_failures > 0)
    {
        if (setup.creation_failures != sRecordingSetup::ALWAYS)
            --setup.creation_failures;
        return setup.creation_failure;
    }
    if (_pool == D3DPOOL_DEFAULT && setup.video_memory_failures > 0)
    {
        if (setup.video_memory_failures != sRecordingSetup::ALWAYS)
            --setup.video_memory_failures;
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    return D3D_OK;
}

HRESULT cRecordingDevice::resetBackend(const D3DPRESENT_PARAMETERS&)
{
    sRecordingSetup& setup = m_shared->setup;
    // A planned failure is answered, and counted down, even while the device is lost. Neither
    // failure path changes m_loss, so the reset can be tried again.
    if (setup.reset_failures > 0)
    {
        if (setup.reset_failures != sRecordingSetup::ALWAYS)
            --setup.reset_failures;
        return setup.reset_failure;
    }
    if (m_loss == eLoss::Lost)
        return D3DERR_DEVICELOST;
    m_loss = eLoss::None;
    ++m_resets;
    return D3D_OK;
}

HRESULT cRecordingDevice::presentBackend(const RECT* _part)
{
    // NotReset also answers D3DERR_DEVICELOST here; only TestCooperativeLevel tells the two states
    // apart. A failed present changes neither the count nor the part.
    if (m_loss != eLoss::None)
        return D3DERR_DEVICELOST;
    ++m_presents;
    m_presented_part = _part ? std::optional<RECT>(*_part) : std::nullopt;
    return D3D_OK;
}

void cRecordingDevice::resizeBackBuffer()
{
    // A clear still waiting belongs to the old contents and would otherwise be painted over the
    // new buffer.
    m_pending_clear.reset();
    m_back_buffer.width = parameters().BackBufferWidth;
    m_back_buffer.height = parameters().BackBufferHeight;
    m_back_buffer.pixels.assign(std::size_t{m_back_buffer.width} * m_back_buffer.height * 4, 0);
    // Every fourth byte, starting at 3, is set to 0xFF, so the new buffer is black with its last
    // channel full.
    for (std::size_t i = 3; i < m_back_buffer.pixels.size(); i += 4)
        m_back_buffer.pixels[i] = 0xFF;
}

void cRecordingDevice::paint(LONG _x1, LONG _y1, LONG _x2, LONG _y2, const std::array<std::uint8_t, 4>& _bgrx)
{
    // One row is painted, the others are copies of it.
    const std::size_t width = m_back_buffer.width;
    const std::size_t rowBytes = std::size_t(_x2 - _x1) * 4;
    // The first row is written whatever _y2 is, so callers must pass a rectangle that is not
    // empty. In a buffer 640 wide, the point (10, 2) starts at byte (2 * 640 + 10) * 4 = 5160.
    std::uint8_t* const first = m_back_buffer.pixels.data() + (std::size_t(_y1) * width + std::size_t(_x1)) * 4;
    for (std::size_t offset = 0; offset < rowBytes; offset += 4)
        std::memcpy(first + offset, _bgrx.data(), 4);
    for (LONG y = _y1 + 1; y < _y2; ++y)
        std::memcpy(first + std::size_t(y - _y1) * width * 4, first, rowBytes);
}

void cRecordingDevice::paintPendingClear()
{
    if (!m_pending_clear)
        return;
    const std::array<std::uint8_t, 4> bgrx = *m_pending_clear;
    m_pending_clear.reset();
    // A buffer without pixels has no first row for paint to write.
    if (m_back_buffer.width > 0 && m_back_buffer.height > 0)
        paint(0, 0, LONG(m_back_buffer.width), LONG(m_back_buffer.height), bgrx);
}

void cRecordingDevice::clearBackend(DWORD _count, const D3DRECT* _rects, DWORD _flags, D3DCOLOR _color, float, DWORD)
{
    if ((_flags & D3DCLEAR_TARGET) == 0)
        return;
    const LONG width = static_cast<LONG>(m_back_buffer.width);
    const LONG height = static_cast<LONG>(m_back_buffer.height);
    const D3DRECT whole{0, 0, width, height};
    // The lowest byte of the colour goes first and its alpha is replaced: 0x80336699 becomes 99 66
    // 33 FF.
    const std::array<std::uint8_t, 4> bgrx = {static_cast<std::uint8_t>(_color), static_cast<std::uint8_t>(_color >> 8),
                                              static_cast<std::uint8_t>(_color >> 16), 0xFF};
    // A count of 0 still makes one pass, with the whole buffer as its rectangle.
    for (DWORD r = 0; r < std::max<DWORD>(_count, 1); ++r)
    {
        D3DRECT rect = _count == 0 ? whole : _rects[r];
        if (m_scissor)
        {
            rect.x1 = std::max<LONG>(rect.x1, m_scissor->left);
            rect.y1 = std::max<LONG>(rect.y1, m_scissor->top);
            rect.x2 = std::min<LONG>(rect.x2, m_scissor->right);
            rect.y2 = std::min<LONG>(rect.y2, m_scissor->bottom);
        }
        // Cutting to the buffer after the scissor keeps paint in bounds; what ends up empty or
        // inverted is skipped.
        const LONG x1 = std::max<LONG>(0, rect.x1), x2 = std::min(width, rect.x2);
        const LONG y1 = std::max<LONG>(0, rect.y1), y2 = std::min(height, rect.y2);
        if (x1 >= x2 || y1 >= y2)
            continue;
        if (x1 == 0 && y1 == 0 && x2 == width && y2 == height)
        {
            // This replaces an earlier pending clear, which it would cover completely anyway.
            m_pending_clear = bgrx;
            continue;
        }
        // The older full clear has to reach the pixels first, or it would later wipe out this
        // rectangle.
        paintPendingClear();
        paint(x1, y1, x2, y2, bgrx);
    }
}

void cRecordingDevice::scissorBackend(const RECT* _rect)
{
    if (_rect)
        m_scissor = *_rect;
    else
        m_scissor.reset();
}

void cRecordingDevice::drawBackend(const detail::sDrawCall& _call)
{
    if (!m_recording)
        return;
    sRecordedDraw draw;
    draw.call = m_pending_draw;
    draw.type = _call.type;
    draw.indexed = _call.indexed;
    draw.primitive_count = _call.primitive_count;
    draw.start_vertex = _call.start_vertex;
    draw.min_index = _call.min_index;
    // A draw without indices reads its vertices in sequence, so its element count is also its
    // vertex count.
    draw.vertex_count = _call.indexed ? _call.vertex_count : _call.element_count;
    draw.start_index = _call.start_index;
    draw.base_vertex = _call.base_vertex;
    draw.texture = state().textures[0];
    draw.vertex_shader = state().vertex_shader;
    draw.render = state().render;
    draw.stage0 = state().stage[0];
    draw.world = state().transform(D3DTS_WORLD);
    draw.view = state().transform(D3DTS_VIEW);
    draw.projection = state().transform(D3DTS_PROJECTION);
    draw.stride = _call.stride;
    // With base_vertex 100 and min_index 10 the copy starts at vertex 110. The indices are kept
    // without the base, which is why vertex() subtracts only min_index.
    const UINT first = _call.indexed ? _call.base_vertex + _call.min_index : _call.start_vertex;
    const std::uint8_t* from = _call.stream->store().data() + std::size_t{first} * _call.stride;
    // The last vertex is read only up to its layout size, as the buffer may end there. Three
    // vertices of 24 bytes at stride 32 copy 88 bytes, then grow to 96.
    draw.vertices.assign(from, from + std::size_t{draw.vertex_count - 1} * _call.stride + _call.layout.size);
    draw.vertices.resize(std::size_t{draw.vertex_count} * _call.stride); // the last vertex's padding reads as 0
    if (_call.indexed)
        for (UINT i = 0; i < _call.element_count; ++i)
            draw.indices.push_back(_call.indices->indexAt(_call.start_index + i));
    if (_call.processed != nullptr)
    {
        draw.processed = _call.processed->vertices;
        draw.clip_space = _call.processed->clip_space;
    }
    m_draws.push_back(std::move(draw));
}
} // namespace Platform
