/*
 * Draws text through a Direct3D 8 device with installed fonts: fontconfig turns a face name into a
 * font file, FreeType renders the glyphs, and the device draws them as textured quads. A font
 * handle holds just the wanted description; the search and the loading happen when D3DXCreateFont
 * builds a cFont from it. DrawTextW works in two passes over the text: the first brings the
 * missing glyphs into the page, the second builds quads from the places recorded for them. The
 * passes must stay apart, because clearing a full page moves glyphs that quads built earlier would
 * still point at.
 */
#include "platform/d3dx8/Font.h"

#include "platform/d3dx8/Math.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Glyphs live in one texture page of PAGE x PAGE texels, white with the coverage as alpha, packed in rows.
// A page that fills up is cleared and filled again with the glyphs of the text being drawn.

namespace Platform
{
struct sSystemFont
{
    // Pixels, kept positive whatever the sign given to CreateFontW.
    int height = 16;
    int weight = FW_NORMAL;
    bool italic = false;
    std::string face;
};

namespace
{
constexpr UINT PAGE = 512;
constexpr const char* FALLBACK_FACE = "DejaVu Sans";

std::string narrowFace(const wchar_t* _face)
{
    std::string face;
    for (; _face != nullptr && *_face != 0; ++_face)
        face += *_face < 0x80 ? char(*_face) : '?';
    return face;
}

// Ignores case, so that "ARIAL" finds "Arial" and a file ending in ".TTF" counts as a font.
bool sameName(const std::string& _a, const char* _b)
{
    return strcasecmp(_a.c_str(), _b) == 0;
}

/// fontconfig's view of the installed fonts, built here from the font files of the usual folders rather than
/// read from the system's configuration (file by file: a folder would want a cache folder, which only the
/// configuration names).
FcConfig* fontConfig()
{
    // Built by the first call and kept until the program ends. The folder walk is thus paid for
    // once, and a font installed later is not seen by a running program.
    static const std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(
        []
        {
            FcConfig* made = FcConfigCreate();
            std::vector<std::string> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
            if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != 0)
                folders.push_back(std::string(data) + "/fonts");
            else if (const char* home = std::getenv("HOME"); home != nullptr)
                folders.push_back(std::string(home) + "/.local/share/fonts");
            // Reports failures without exceptions. A folder that does not exist leaves the
            // iterator's error set, so its loop body never runs and the next folder is tried;
            // constructing the next iterator sets the error anew.
            std::error_code error;
            for (const std::string& folder : folders)
                for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
                     !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
                {
                    const std::string extension = entry->path().extension().string();
                    // Checks the extension as well as the file type, since font folders also hold
                    // other things, such as compressed fonts and index files.
                    if (entry->is_regular_file(error) &&
                        (sameName(extension, ".ttf") || sameName(extension, ".otf") || sameName(extension, ".ttc")))
                        FcConfigAppFontAddFile(made, reinterpret_cast<const FcChar8*>(entry->path().c_str()));
                }
            return made;
        }(),
        FcConfigDestroy);
    return config.get();
}

/// The file and face index fontconfig gives for _family; false when it has none.
bool findFace(const std::string& _family, const sSystemFont& _font, std::string& _file, int& _index,
              std::string& _found_family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(_family.c_str()));
    // Two weights are asked for: 600 still gives regular, 700 and above give bold.
    FcPatternAddInteger(pattern, FC_WEIGHT, _font.weight >= FW_BOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, _font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(fontConfig(), pattern, FcMatchPattern);
    // FcFontMatch expects a pattern that has been through both substitutions; this one fills in
    // the properties the pattern leaves open.
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fontConfig(), pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    // Both strings belong to match, so they are copied into the caller's strings before match is
    // destroyed.
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found)
    {
        _file = reinterpret_cast<const char*>(file);
        // A collection file holds several faces, and the index says which one to open. Without an
        // index the first face is taken.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &_index) != FcResultMatch)
            _index = 0;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
            _found_family = reinterpret_cast<const char*>(family);
    }
    FcPatternDestroy(match);
    return found;
}

struct sGlyph
{
    int left = 0, top = 0; // bitmap offset from the pen, top above the baseline
    int width = 0, height = 0;
    // Whole pixels from this glyph's pen position to the next one's.
    int advance = 0;
    UINT u = 0, v = 0; // place in the page
};

// Laid out in the order VERTEX_FVF declares: position, colour, one pair of texture coordinates.
// That makes 12 + 4 + 8 = 24 bytes, which is also the stream's stride; change the two together.
struct sVertex
{
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD VERTEX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Lets a unique_ptr give a device object back through Release, as it is reference counted and must
// not be deleted.
template <class T> struct sReleaser
{
    void operator()(T* _object) const { _object->Release(); }
};

/// Every state DrawTextW changes, read before and written back after.
class cSavedStates
{
public:
    // Must be built before the first state is changed, as it reads the values the destructor will
    // write back.
    explicit cSavedStates(IDirect3DDevice8& _device) : m_device(_device)
    {
        for (D3DRENDERSTATETYPE state : RENDER)
            _device.GetRenderState(state, &m_render[state]);
        for (D3DTEXTURESTAGESTATETYPE state : STAGE)
            _device.GetTextureStageState(0, state, &m_stage[state]);
        for (D3DTRANSFORMSTATETYPE state : TRANSFORM)
            _device.GetTransform(state, &m_transform[state]);
    }
    // Runs when the scope in draw ends, after the draw call, and so also on a return added in
    // between.
    ~cSavedStates()
    {
        for (const auto& [state, value] : m_render)
            m_device.SetRenderState(state, value);
        for (const auto& [state, value] : m_stage)
            m_device.SetTextureStageState(0, state, value);
        for (const auto& [state, matrix] : m_transform)
            m_device.SetTransform(state, &matrix);
    }

    // A state that draw sets has to be in one of these three lists, or it keeps the text's value
    // after the call.
    static constexpr D3DRENDERSTATETYPE RENDER[] = {
        D3DRS_ZENABLE,   D3DRS_FILLMODE,         D3DRS_ZWRITEENABLE,  D3DRS_ALPHATESTENABLE, D3DRS_SRCBLEND,
        D3DRS_DESTBLEND, D3DRS_CULLMODE,         D3DRS_ALPHAREF,      D3DRS_ALPHAFUNC,       D3DRS_ALPHABLENDENABLE,
        D3DRS_LIGHTING,  D3DRS_STENCILENABLE,    D3DRS_BLENDOP,       D3DRS_VERTEXBLEND};
    static constexpr D3DTEXTURESTAGESTATETYPE STAGE[] = {
        D3DTSS_COLOROP,  D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP,   D3DTSS_ALPHAARG1,
        D3DTSS_ALPHAARG2, D3DTSS_ADDRESSU, D3DTSS_ADDRESSV,  D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER,
        D3DTSS_TEXCOORDINDEX};
    static constexpr D3DTRANSFORMSTATETYPE TRANSFORM[] = {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION};

private:
    IDirect3DDevice8& m_device;
    std::map<D3DRENDERSTATETYPE, DWORD> m_render;
    std::map<D3DTEXTURESTAGESTATETYPE, DWORD> m_stage;
    std::map<D3DTRANSFORMSTATETYPE, D3DMATRIX> m_transform;
};

// A loaded face with its glyph page and vertex buffer. It owns the FreeType library handle and the
// face handed to it, while the device is only referred to.
class cFont final : public ID3DXFont
{
public:
    cFont(IDirect3DDevice8& _device, FT_Library _library, FT_Face _face, std::string _file)
        : m_device(_device), m_library(_library), m_face(_face), m_file(std::move(_file))
    {
    }
    // The face goes before the library it was opened from. The page and the vertex buffer are
    // released after this body, by their own pointers.
    ~cFont() override
    {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }

    const char* GetFaceFile() const override { return m_file.c_str(); }

    // Walks the text with a pen that starts at the rectangle's left edge, one ascender below its
    // top. A line feed returns the pen to the left and moves it one line down; there is no
    // wrapping at the right edge, where glyphs are just cut. The result counts lines, not ink: two
    // lines of 19 pixels return 38.
    int DrawTextW(const wchar_t* _text, int _count, RECT* _rect, DWORD, D3DCOLOR _color) override
    {
        if (_text == nullptr || _rect == nullptr)
            return 0;
        const std::size_t length = _count < 0 ? std::wcslen(_text) : std::size_t(_count);
        if (!preparePage() || !placeGlyphs(_text, length))
            return 0;
        // FreeType gives these metrics in 1/64 pixel, so a height of 1216 becomes 1216 >> 6 = 19
        // pixels.
        const int line_height = int(m_face->size->metrics.height >> 6);
        const int ascender = int(m_face->size->metrics.ascender >> 6);
        std::vector<sVertex> vertices;
        int pen_x = _rect->left;
        int baseline = _rect->top + ascender;
        int lines = 1;
        for (std::size_t i = 0; i < length; ++i)
        {
            if (_text[i] == L'\n')
            {
                pen_x = _rect->left;
                baseline += line_height;
                ++lines;
                continue;
            }
            // The entry exists, since placeGlyphs succeeded for this same text and nothing has
            // cleared the page since.
            const sGlyph& glyph = m_glyphs[_text[i]];
            addQuad(vertices, glyph, pen_x, baseline, *_rect, _color);
            pen_x += glyph.advance;
        }
        if (!vertices.empty())
            draw(vertices, *_rect);
        return lines * line_height;
    }

private:
    // Creates the page on the first draw rather than with the font. After a failure m_page stays
    // empty, so the next draw tries again.
    bool preparePage()
    {
        if (m_page)
            return true;
        IDirect3DTexture8* page = nullptr;
        if (FAILED(m_device.CreateTexture(PAGE, PAGE, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &page)))
            return false;
        m_page.reset(page);
        clearPage();
        return true;
    }

    // Empties the texels, the glyph table and the packing position together. The table must not
    // outlive the texels, or later text would be drawn from places that now hold something else.
    void clearPage()
    {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(m_page->LockRect(0, &locked, nullptr, 0)))
        {
            // Goes row by row because the pitch may be larger than the PAGE * 4 = 2048 bytes that
            // a row's texels take.
            for (UINT y = 0; y < PAGE; ++y)
                std::memset(static_cast<std::uint8_t*>(locked.pBits) + std::size_t(y) * locked.Pitch, 0, PAGE * 4);
            m_page->UnlockRect(0);
        }
        m_glyphs.clear();
        m_next_u = m_next_v = m_row_height = 0;
    }

    /// Renders every glyph of the text not yet in the page; a full page starts over once.
    bool placeGlyphs(const wchar_t* _text, std::size_t _length)
    {
        // The first attempt adds to what the page holds. If that overflows, the page is cleared
        // and the whole text is placed again from its first character, since its earlier glyphs
        // went too. A second overflow means the text does not fit even an empty page, and
        // DrawTextW then draws nothing.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            bool fits = true;
            for (std::size_t i = 0; i < _length && fits; ++i)
                if (_text[i] != L'\n' && m_glyphs.find(_text[i]) == m_glyphs.end())
                    fits = renderGlyph(_text[i]);
            if (fits)
                return true;
            clearPage();
        }
        return false;
    }

    // Renders one character and records it in m_glyphs. False means only that the page has no
    // room; a character FreeType cannot load counts as done.
    bool renderGlyph(wchar_t _character)
    {
        sGlyph glyph;
        if (FT_Load_Char(m_face, FT_ULong(_character), FT_LOAD_RENDER) != 0)
        {
            m_glyphs[_character] = glyph; // drawn as nothing
            return true;
        }
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = int(bitmap.width);
        glyph.height = int(bitmap.rows);
        // Also in 1/64 pixel: 640 becomes 10.
        glyph.advance = int(slot->advance.x >> 6);
        // A space has no bitmap and takes no room in the page, but it is still recorded for its
        // advance.
        if (glyph.width > 0 && glyph.height > 0)
        {
            // Starts a new row below the tallest glyph of the current one. With a width of 10, a
            // glyph at u = 500 still fits (500 + 11 = 511), while at u = 502 it would need 513 and
            // moves down. The extra texel keeps neighbours apart.
            if (m_next_u + UINT(glyph.width) + 1 > PAGE)
                m_next_u = 0, m_next_v += m_row_height + 1, m_row_height = 0;
            // Tested after the row change, because that is what settles the final v. The position
            // may already have moved when this returns false, which does no harm as placeGlyphs
            // then clears the page.
            if (UINT(glyph.width) + 1 > PAGE || m_next_v + UINT(glyph.height) + 1 > PAGE)
                return false;
            glyph.u = m_next_u;
            glyph.v = m_next_v;
            m_next_u += UINT(glyph.width) + 1;
            m_row_height = std::max(m_row_height, UINT(glyph.height));
            copyBitmap(bitmap, glyph);
        }
        m_glyphs[_character] = glyph;
        return true;
    }

    // Writes white with the coverage as alpha into the glyph's own area. The locked pointer starts
    // at that area's top-left texel, so x and y count from the glyph and not from the page.
    void copyBitmap(const FT_Bitmap& _bitmap, const sGlyph& _glyph)
    {
        RECT area{LONG(_glyph.u), LONG(_glyph.v), LONG(_glyph.u) + _glyph.width, LONG(_glyph.v) + _glyph.height};
        D3DLOCKED_RECT locked;
        if (FAILED(m_page->LockRect(0, &locked, &area, 0)))
            return;
        for (int y = 0; y < _glyph.height; ++y)
        {
            const unsigned char* source = _bitmap.buffer + std::ptrdiff_t(y) * _bitmap.pitch;
            std::uint8_t* row = static_cast<std::uint8_t*>(locked.pBits) + std::ptrdiff_t(y) * locked.Pitch;
            for (int x = 0; x < _glyph.width; ++x)
            {
                // Bitmap strikes in a font can come with one bit per pixel, the leftmost in the
                // highest bit: x = 10 reads byte 1, bit 7 - 2 = 5, and gives 0 or 255. Otherwise a
                // byte is one pixel's coverage.
                const std::uint8_t coverage = _bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                                  ? ((source[x / 8] >> (7 - x % 8)) & 1) * 255
                                                  : source[x];
                std::uint8_t* texel = row + x * 4;
                // White leaves the text colour unchanged when the texture stage multiplies the
                // two.
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = coverage;
            }
        }
        m_page->UnlockRect(0);
    }

    // Appends two triangles for one glyph, or nothing when it has no bitmap or lies wholly outside
    // the clip rectangle.
    static void addQuad(std::vector<sVertex>& _out, const sGlyph& _glyph, int _pen_x, int _baseline,
                        const RECT& _clip, D3DCOLOR _colour)
    {
        if (_glyph.width == 0)
            return;
        // _glyph.top counts upwards from the baseline while y grows downwards, hence the
        // subtraction: baseline 115 with top 12 starts at y = 103.
        float left = float(_pen_x + _glyph.left), top = float(_baseline - _glyph.top);
        float right = left + float(_glyph.width), bottom = top + float(_glyph.height);
        float u0 = float(_glyph.u), v0 = float(_glyph.v);
        float u1 = u0 + float(_glyph.width), v1 = v0 + float(_glyph.height);
        // Clip to the rectangle, cutting the texture coordinates alike.
        const auto cut = [](float& _a, float& _b, float& _ta, float& _tb, float _low, float _high)
        {
            // One texel covers one pixel, so both ends move by the same amount. With _low = 10, a
            // quad from 7 to 15 whose texels start at 20 becomes 10 to 15 starting at 23.
            if (_a < _low)
                _ta += _low - _a, _a = _low;
            if (_b > _high)
                _tb -= _b - _high, _b = _high;
            // An interval wholly outside comes out reversed or empty: 20 to 25 cut at 18 leaves 20
            // to 18, and the quad is dropped.
            return _a < _b;
        };
        if (!cut(left, right, u0, u1, float(_clip.left), float(_clip.right)) ||
            !cut(top, bottom, v0, v1, float(_clip.top), float(_clip.bottom)))
            return;
        const float page = float(PAGE);
        const sVertex corners[4] = {{left, top, 0, _colour, u0 / page, v0 / page},
                                    {right, top, 0, _colour, u1 / page, v0 / page},
                                    {left, bottom, 0, _colour, u0 / page, v1 / page},
                                    {right, bottom, 0, _colour, u1 / page, v1 / page}};
        // The triangles share the diagonal from top right to bottom left. Their winding does not
        // matter, as draw turns culling off.
        for (int index : {0, 1, 2, 2, 1, 3})
            _out.push_back(corners[index]);
    }

    // Uploads the quads, then sets the states for flat, blended drawing in back-buffer pixels and
    // draws them in one call. The upload comes first so that its failures return before a state
    // has been touched.
    void draw(const std::vector<sVertex>& _vertices, const RECT&)
    {
        const UINT bytes = UINT(_vertices.size() * sizeof(sVertex));
        // The buffer is kept between draws and replaced only when too small. Ten visible glyphs
        // need 60 vertices of 24 bytes, 1440 bytes.
        if (!m_vertices || m_vertex_capacity < bytes)
        {
            IDirect3DVertexBuffer8* buffer = nullptr;
            if (FAILED(m_device.CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, VERTEX_FVF, D3DPOOL_MANAGED, &buffer)))
                return;
            m_vertices.reset(buffer);
            m_vertex_capacity = bytes;
        }
        std::uint8_t* data = nullptr;
        if (FAILED(m_vertices->Lock(0, bytes, &data, 0)))
            return;
        std::memcpy(data, _vertices.data(), bytes);
        m_vertices->Unlock();

        // Lives to the end of the function, so it restores the states after the draw call.
        const cSavedStates saved(m_device);
        D3DXMATRIX identity, projection;
        D3DXMatrixIdentity(&identity);
        // The back buffer's pixels, y downwards; the device puts pixel centres on whole coordinates.
        D3DSURFACE_DESC back{};
        IDirect3DSurface8* surface = nullptr;
        if (SUCCEEDED(m_device.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface)))
        {
            surface->GetDesc(&back);
            surface->Release();
        }
        D3DXMatrixOrthoOffCenterLH(&projection, -0.5f, float(back.Width) - 0.5f, float(back.Height) - 0.5f, -0.5f,
                                   0.0f, 1.0f);
        m_device.SetTransform(D3DTS_WORLD, &identity);
        m_device.SetTransform(D3DTS_VIEW, &identity);
        m_device.SetTransform(D3DTS_PROJECTION, &projection);
        // Text ignores depth, stencil, lighting and culling, and is mixed with what is behind it
        // by its alpha.
        const std::pair<D3DRENDERSTATETYPE, DWORD> render[] = {
            {D3DRS_ZENABLE, 0},          {D3DRS_ZWRITEENABLE, 0},        {D3DRS_FILLMODE, D3DFILL_SOLID},
            {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_LIGHTING, 0},         {D3DRS_STENCILENABLE, 0},
            {D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
            {D3DRS_BLENDOP, D3DBLENDOP_ADD}, {D3DRS_ALPHATESTENABLE, 0}, {D3DRS_VERTEXBLEND, D3DVBF_DISABLE}};
        for (const auto& [state, value] : render)
            m_device.SetRenderState(state, value);
        // Multiplies the texel by the vertex colour, alpha included: coverage 128 under an opaque
        // colour gives alpha 128. Point filtering suits quads that map one texel to one pixel.
        const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> stage[] = {
            {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_DIFFUSE},
            {D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
            {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP}, {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
            {D3DTSS_MAGFILTER, D3DTEXF_POINT}, {D3DTSS_MINFILTER, D3DTEXF_POINT}, {D3DTSS_MIPFILTER, D3DTEXF_NONE},
            {D3DTSS_TEXCOORDINDEX, 0}};
        for (const auto& [state, value] : stage)
            m_device.SetTextureStageState(0, state, value);
        m_device.SetTexture(0, m_page.get());
        m_device.SetVertexShader(VERTEX_FVF);
        m_device.SetStreamSource(0, m_vertices.get(), sizeof(sVertex));
        m_device.DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(_vertices.size() / 3));
        m_device.SetTexture(0, nullptr);
        m_device.SetStreamSource(0, nullptr, 0);
    }

    IDirect3DDevice8& m_device;
    FT_Library m_library;
    FT_Face m_face;
    std::string m_file;
    std::unique_ptr<IDirect3DTexture8, sReleaser<IDirect3DTexture8>> m_page;
    std::unique_ptr<IDirect3DVertexBuffer8, sReleaser<IDirect3DVertexBuffer8>> m_vertices;
    // Size of m_vertices in bytes, not in vertices.
    UINT m_vertex_capacity = 0;
    // An entry means the character needs no more rendering, also when it has no bitmap or could
    // not be loaded.
    std::map<wchar_t, sGlyph> m_glyphs;
    // Where the next glyph goes, and the height of the tallest glyph so far in the current row.
    UINT m_next_u = 0, m_next_v = 0, m_row_height = 0;
};
} // namespace

// Only height, weight, italic and face are kept; the unnamed parameters have no effect.
HFONT CreateFontW(int _height, int, int, int, int _weight, DWORD _italic, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, const wchar_t* _face)
{
    auto* font = new sSystemFont;
    // The sign makes no difference here: -20 and 20 both store 20, and 0 stands for a default of
    // 16.
    font->height = _height < 0 ? -_height : _height == 0 ? 16 : _height;
    font->weight = _weight;
    font->italic = _italic != 0;
    font->face = narrowFace(_face);
    return font;
}

// Null is accepted and answered with false. A D3DX font made from the handle keeps working, as it
// took what it needed when it was created.
bool DeleteObject(HFONT _font)
{
    delete _font;
    return _font != nullptr;
}

// Finds the font file, opens it with a FreeType library of its own and hands both to a new cFont,
// which closes them later. Until that last step this function has to close them itself on failure.
HRESULT D3DXCreateFont(IDirect3DDevice8* _device, HFONT _font, ID3DXFont** _out)
{
    if (_out == nullptr)
        return D3DERR_INVALIDCALL;
    *_out = nullptr;
    if (_device == nullptr || _font == nullptr)
        return D3DERR_INVALIDCALL;
    std::string file, family;
    int index = 0;
    // fontconfig answers every name with its best guess; a guess of another family means the face is not
    // installed, and the system font is then DejaVu Sans.
    if (!findFace(_font->face, *_font, file, index, family) || !sameName(family, _font->face.c_str()))
        if (!findFace(FALLBACK_FACE, *_font, file, index, family))
            return E_FAIL;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return E_FAIL;
    FT_Face face = nullptr;
    // A pixel width of 0 tells FreeType to use the height for both. The size stays set on the
    // face, and the metrics and glyphs read later depend on it.
    if (FT_New_Face(library, file.c_str(), index, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(_font->height)) != 0)
    {
        // Null when opening the face failed, set when only the size was refused.
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return E_FAIL;
    }
    *_out = new cFont(*_device, library, face, file);
    return D3D_OK;
}
} // namespace Platform
