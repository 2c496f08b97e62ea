#pragma once
#include "platform/d3d8/Device.h"

#include <cstdint>

// A system font and the extension library's font that draws text with it through the device. The face is
// found by fontconfig and drawn by FreeType; a face name fontconfig does not have falls back to DejaVu Sans.
namespace Platform
{
struct sSystemFont;
using HFONT = sSystemFont*;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD FF_SWISS = 0x20;

/// Text formats of DrawTextW; 0 is left, top, a line per line feed.
constexpr DWORD DT_LEFT = 0;
constexpr DWORD DT_TOP = 0;

/// A font description: _height is the character cell's height in pixels. Never fails; the face is looked
/// up when a D3DX font is made from it. Give it back with DeleteObject.
HFONT CreateFontW(int _height, int _width, int _escapement, int _orientation, int _weight, DWORD _italic,
                  DWORD _underline, DWORD _strike_out, DWORD _char_set, DWORD _output_precision,
                  DWORD _clip_precision, DWORD _quality, DWORD _pitch_and_family, const wchar_t* _face);
bool DeleteObject(HFONT _font);

/// Text drawn through a device: glyphs are rendered once into a texture of the font's own and drawn as
/// alpha-blended quads. Every device state a draw changes is put back afterwards.
class ID3DXFont : public IUnknown
{
public:
    /// Draws _count characters of _text (-1: up to the terminating zero) from the top-left corner of _rect,
    /// in back-buffer pixels, clipped to it. Returns the height of the text drawn, 0 when nothing was.
    virtual int DrawTextW(const wchar_t* _text, int _count, RECT* _rect, DWORD _format, D3DCOLOR _color) = 0;
    /// The face file that was found ("/usr/share/fonts/.../DejaVuSans-Bold.ttf").
    virtual const char* GetFaceFile() const = 0;
};

/// E_FAIL when no face can be found or read. The font draws through _device, which must outlive it; it keeps
/// no reference to _font.
HRESULT D3DXCreateFont(IDirect3DDevice8* _device, HFONT _font, ID3DXFont** _out);
} // namespace Platform
