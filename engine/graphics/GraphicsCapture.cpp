// Screenshots of cGraphics: a rectangle of the back buffer saved as a JPEG file in the per-user folder.
#include "engine/graphics/Graphics.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/graphics/Screenshot.h"

#include <algorithm>
#include <vector>

namespace Engine
{
void cGraphics::screenshot(const WString& _file_name, Float _left, Float _top, Float _right, Float _bottom)
{
    TRACE_BEGIN
    using namespace Platform;
    cFileManager* files = cFileManager::getInstance();
    if (_file_name.empty() || !files)
        return;
    if (_left == 0 && _top == 0 && _right == 0 && _bottom == 0)
        _right = Float(m_width), _bottom = Float(m_height);
    // The file manager keeps per-user files under their lower-cased names; the picture goes there too.
    String name = toNarrow(_file_name);
    makeLower(name);
    std::replace(name.begin(), name.end(), '\\', '/');
    const WString path = files->getCommonFolder() + toWide(name);

    if (m_frame_skipped && !m_in_frame)
        drawFrame(m_shown_frame.text); // the back buffer after a Present holds nothing to rely on
    if (!m_backbuff_surface)
    {
        IDirect3DSurface8* surface = nullptr;
        m_device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface);
        m_backbuff_surface.reset(surface);
    }
    if (!m_backbuff_surface)
        return;

    Float x = _left, y = _top, w = _right - _left, h = _bottom - _top;
    if (m_scaled)
        x = _left * m_scale_x + m_offset_x, y = _top * m_scale_y + m_offset_y, w *= m_scale_x, h *= m_scale_y;
    // The capture is clipped to the back buffer; nothing is left of an empty or outside rectangle.
    D3DSURFACE_DESC desc;
    m_backbuff_surface->GetDesc(&desc);
    const Int left = std::max(Int(x), 0);
    const Int top = std::max(Int(y), 0);
    const Int right = std::min(Int(x) + Int(w), Int(desc.Width));
    const Int bottom = std::min(Int(y) + Int(h), Int(desc.Height));
    if (Int(w) <= 0 || Int(h) <= 0 || right <= left || bottom <= top)
        return;
    const Int width = right - left;
    const Int height = bottom - top;

    D3DLOCKED_RECT locked;
    const RECT area{left, top, right, bottom};
    if (FAILED(m_backbuff_surface->LockRect(&locked, &area, D3DLOCK_READONLY)) || !locked.pBits)
        return;
    // The surface is A8R8G8B8 top row first; the bitmap is 24-bit bottom-up with padded rows.
    BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const UInt stride = paddedRowBytes24(width);
    info.bmiHeader.biSizeImage = stride * UInt(height);
    std::vector<Byte> bits(info.bmiHeader.biSizeImage);
    for (Int row = 0; row < height; ++row)
    {
        const Byte* in = static_cast<const Byte*>(locked.pBits) + std::size_t(row) * locked.Pitch;
        Byte* out = bits.data() + std::size_t(height - 1 - row) * stride;
        for (Int col = 0; col < width; ++col)
            std::copy_n(in + col * 4, 3, out + col * 3);
    }
    m_backbuff_surface->UnlockRect();

    files->create(name, true);
    WString error;
    saveBitmapToJpeg(&info, &error, bits.data(), path);
    TRACE_END("void cGraphics::screenshot(const WString& file_name, Float left, Float top, Float right, Float bottom)")
}
} // namespace Engine
