// The system font of cGraphics, which prints the frame text (the overlays and textOut) over each frame.
#include "engine/graphics/Graphics.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace Engine
{
void cGraphics::createSysFont()
{
    TRACE_BEGIN
    if (m_sys_font)
        return;
    using namespace Platform;
    if (!m_sys_gdi_font)
        m_sys_gdi_font = CreateFontW(16, 0, 0, 0, FW_BOLD, false, false, false, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Curier New");
    ID3DXFont* font = nullptr;
    if (FAILED(D3DXCreateFont(m_device.get(), m_sys_gdi_font, &font)) || !font)
    {
        // The frame text is a debugging aid: without a face the game runs on and shows none.
        logToSyslog("System font: no font face can be found; the frame text is not shown");
        return;
    }
    m_sys_font.reset(font);
    TRACE_END("void createSysFont()")
}

void cGraphics::releaseSysFont()
{
    m_sys_font.reset();
}
} // namespace Engine
