/*
 * Turns one text into drawn glyphs by handing it to a cTextLayout and placing the result as quads
 * or as cLetter children. Setters such as setText() and setAlign() store a value and mark the
 * control dirty; rebuild() does the work later, from process(), showed() or a size query. It runs
 * makeLetters(), which in sprite mode reaches makeSprites() through getSprites(). Both paths go
 * through layOut(), which refreshes m_layout and the stored size. In letter mode setText() has to
 * create the letters beforehand, because makeLetters() only fills existing ones.
 */
#include "engine/UI/TextLine.h"

#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Font.h"
#include "engine/UI/Letter.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
Bool readGameConstant(const char* _name)
{
    Bool value = false;
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("game", _name, value);
    return value;
}

// The characters the letter layout draws a glyph for.
Bool drawsGlyph(wchar_t _c, const cFont* _font)
{
    // Line feed, carriage return, space and no-break space take no letter. A tab is not listed,
    // because the letter layout looks it up in the font like other characters. Without a font,
    // everything else counts.
    if (_c == 10 || _c == 13 || _c == 32 || _c == 160)
        return false;
    return !_font || _font->isCharAvail(_c);
}
} // namespace

cTextLine::cTextLine(cView* _parent) : cControl(_parent)
{
    readModeConstants();
}

// The letters are not copied, since they are children of the source; setText() at the end creates
// this line's own. It compares against a still empty m_text, so a non-empty source text always
// gets through.
cTextLine::cTextLine(const cTextLine& _source)
    : cControl(_source), m_fontName(_source.m_fontName), m_textureName(_source.m_textureName), m_style(_source.m_style),
      m_width(_source.m_width), m_height(_source.m_height), m_arcDistance(_source.m_arcDistance),
      m_arcLength(_source.m_arcLength), m_align(_source.m_align), m_localized(_source.m_localized),
      m_ignoreRightToLeft(_source.m_ignoreRightToLeft), m_ttf(_source.m_ttf), m_baseOffset(_source.m_baseOffset)
{
    TRACE_BEGIN
    readModeConstants();
    if (!m_ttf)
    {
        // The destructor releases both pointers, so the copy needs a reference of its own to each.
        if (_source.m_font)
            m_font = static_cast<cFont*>(_source.m_font->addRef());
        if (_source.m_texture)
            m_texture = _source.m_texture->addRef();
    }
    setText(_source.m_text);
    TRACE_END("cTextLine::cTextLine(const cTextLine& _source)")
}

cTextLine::~cTextLine() noexcept(false)
{
    TRACE_BEGIN
    if (m_font)
        m_font->release();
    if (m_texture)
        m_texture->release();
    // Only the pointers are dropped here. The letters are children, and the cView destructor
    // deletes those.
    m_letters.clear();
    TRACE_END_UNLESS_UNWINDING("cTextLine::~cTextLine()")
}

// m_ignoreRightToLeft must have its value before this runs, as it overrides the game constant; the
// copy constructor therefore copies it first.
void cTextLine::readModeConstants()
{
    m_rightToLeft = readGameConstant("RightToLeftEnable") && !m_ignoreRightToLeft;
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("game", "TTFUsage", m_ttf);
}

Vector2 cTextLine::getImageSize() const
{
    const iTextureInfo* info = iTextureInfo::of(m_texture);
    if (!info)
        return {};
    const sTexturePlacement placement = info->getPlacement();
    return {placement.source_width, placement.source_height};
}

Bool cTextLine::isCharAvail(wchar_t _chr) const
{
    if (m_ttf)
        return true;
    return m_font && m_font->isCharAvail(_chr);
}

void cTextLine::setText(const WString& _text)
{
    TRACE_BEGIN
    const WString text = m_localized ? translateText(_text) : _text;
    // The comparison is between translated texts, as m_text holds the translation. An equal text
    // leaves the layout and the dirty flag alone.
    if (text == m_text)
        return;
    if (!m_ttf && !isSpriteMode())
    {
        // One letter per drawn character: "a b" needs two when the font has both characters, as
        // the space gets none.
        const std::size_t needed =
            std::size_t(std::count_if(text.begin(), text.end(), [this](wchar_t _c) { return drawsGlyph(_c, m_font); }));
        while (m_letters.size() > needed)
        {
            // Deleting a letter also takes it out of this view's children, so nothing is left
            // there to be deleted twice.
            delete m_letters.back();
            m_letters.pop_back();
        }
        m_text = text;
        while (m_letters.size() < needed)
            m_letters.push_back(new cLetter(this));
    }
    else
        m_text = text;
    setDirty();
    // A shown line that gets no process would keep its old look.
    if (isShown() && !isEnabled())
        rebuild();
    TRACE_END("void cTextLine::setText(const WString& _text)")
}

void cTextLine::layOut()
{
    WString text = m_localized ? translateText(m_text) : m_text;
    // Reversal follows translation, so the string table is asked for the text in its stored order.
    if (m_rightToLeft)
        text = rotateString(text);
    configure(m_layout);
    m_layout.setText(text);
    m_layout.update();
    m_width = m_layout.getWidth();
    m_height = std::max(m_height, m_layout.getHeight());
}

void cTextLine::configure(cTextLayout& _layout) const
{
    sTextStyle style = m_style;
    // The mode decides how tabs are treated, whatever m_style says, which keeps the letter layout
    // in step with the count in setText().
    style.tabIsSpace = isSpriteMode();
    const Vector2 image = getImageSize();
    _layout.setFont(m_font, image.x, image.y);
    _layout.setStyle(style);
}

// Works on a temporary layout, so m_layout and the stored size stay as they are. The result keeps
// its own tables and outlives that layout. The text is measured as given, neither translated nor
// reversed.
cTextMeasure cTextLine::measureParts(const WString& _text) const
{
    cTextLayout layout;
    configure(layout);
    return cTextMeasure(layout, _text);
}

void cTextLine::rebuild()
{
    if (m_ttf)
        makeTTFLetters();
    else
        makeLetters();
}

void cTextLine::makeLetters()
{
    TRACE_BEGIN
    if (!isDirty())
        return;
    if (isSpriteMode())
    {
        getSprites(); // the control's own rebuild lays the quads out and clears the flag
        return;
    }
    // Returning here leaves the dirty flag set, so the line is tried again once it has both names.
    if (m_textureName.empty() || m_fontName.empty())
        return;
    layOut();
    const Float m = m_style.multiplier;
    const Vector2& position = getPosition();
    const UInt color = getColor().toARGB();
    const Float dx = cTextLayout::alignShift(m_align, m_width);
    std::size_t next = 0;
    for (const sGlyphPlace& glyph : m_layout.getGlyphs())
    {
        // The text translated again may draw more glyphs than the stored text counted.
        if (next >= m_letters.size())
            break;
        cLetter* letter = m_letters[next++];
        letter->setTextureRect(glyph.tex_left, glyph.tex_top, glyph.tex_right, glyph.tex_bottom);
        letter->setPicture(m_textureName);
        letter->setSize(glyph.size);
        // The pen is still unscaled, while the glyph size and m_width, and so dx, already include
        // the multiplier. With multiplier 2, a pen of 30 lies 60 units from the shifted start.
        letter->setPosition({position.x + m * glyph.pen + dx, position.y});
        // The index counts undrawn characters too: in "a b" the second letter has index 2 and lies
        // 0.02 deeper than the line.
        letter->setDeep(getDeep() + 0.01f * Float(glyph.index));
        letter->setAlpha(getAlpha());
        letter->setLetterColor(color);
        letter->setRenderType(getRenderType());
        letter->show();
        letter->enable();
    }
    clearDirty();
    TRACE_END("void cTextLine::makeLetters()")
}

void cTextLine::makeSprites(std::vector<sSprite>& _sprites, UInt, Float _alpha)
{
    // Cleared before the checks, so a line that cannot be laid out draws nothing instead of its
    // old quads.
    _sprites.clear();
    if (m_textureName.empty() || m_fontName.empty() || m_ttf)
        return;
    layOut();
    sQuadPlacement placement;
    placement.position = getPosition();
    placement.origin = getPosition() + m_baseOffset;
    placement.arc_radius = m_arcDistance * m_style.multiplier;
    placement.arc_length = m_arcLength;
    placement.align = m_align;
    placement.angle = getAngle();
    placement.color = getCornerColor(_alpha);
    m_layout.appendQuads(_sprites, placement);
    // Stored after the quads are made, so an arc bends on the width of the layout before. A newly
    // constructed line has 0 here, and its first layout is straight.
    m_arcLength = m_width;
}

void cTextLine::makeSprite(sSprite& _sprite, UInt _frame, Float _alpha)
{
    if (!m_ttf)
    {
        cControl::makeSprite(_sprite, _frame, _alpha);
        return;
    }
    // The system-font quad: the control's rectangle, aligned on the position, on whole units.
    const Vector2& size = getSize();
    // The quad is centred on x, so half a width moves its left edge (1) or right edge (2) onto the
    // position. With width 101 at position 50, align 1 gives x = 100.5 and a left edge of 50.
    Float x = getPosition().x;
    if (m_align == 1)
        x += size.x / 2.0f;
    else if (m_align == 2)
        x -= size.x / 2.0f;
    // Truncation goes towards zero: a left edge of -0.5 becomes 0, not -1.
    const Vector2 topLeft{std::trunc(x - size.x / 2.0f), std::trunc(getPosition().y - size.y / 2.0f)};
    _sprite.tex_left = 0.0f;
    _sprite.tex_top = 0.0f;
    _sprite.tex_right = 1.0f;
    _sprite.tex_bottom = 1.0f;
    _sprite.corners[0].position = topLeft;
    _sprite.corners[1].position = topLeft + Vector2(size.x, 0.0f);
    _sprite.corners[2].position = topLeft + Vector2(0.0f, size.y);
    _sprite.corners[3].position = topLeft + size;
    const UInt color = getCornerColor(_alpha);
    for (sCorner& corner : _sprite.corners)
        corner.color = color;
}

void cTextLine::process()
{
    TRACE_BEGIN
    cControl::process();
    // However many setters ran since the last call, one rebuild covers them.
    if (isDirty())
        rebuild();
    TRACE_END("void cTextLine::process()")
}

void cTextLine::showed()
{
    TRACE_BEGIN
    if (m_ttf || isSpriteMode())
    {
        rebuild();
        cControl::showed();
        return;
    }
    // Letter mode: the letters are drawn, the line itself never joins the draw list.
    rebuild();
    // Goes past cControl::showed() straight to the base, which still enables the line and shows
    // its letters.
    cView::showed();
    TRACE_END("void cTextLine::showed()")
}

void cTextLine::disabled()
{
    TRACE_BEGIN
    if (isDirty() && isSpriteMode() && !m_ttf)
    {
        // The quads are refreshed for the frames without process; the layout stays due.
        getSprites();
        // getSprites() has just cleared the flag; setting it again makes process() lay the line
        // out once it is enabled.
        setDirty();
    }
    else if (m_ttf)
        makeTTFLetters();
    cControl::disabled();
    TRACE_END("void cTextLine::disabled()")
}

void cTextLine::setAlpha(Float _alpha)
{
    cControl::setAlpha(_alpha);
    // Letters hold a copy of the alpha taken in makeLetters(), so a change has to be passed on to
    // them between layouts.
    if (!m_ttf && !isSpriteMode())
        for (cLetter* letter : m_letters)
            letter->setAlpha(_alpha);
}

void cTextLine::setColor(const DXColor& _color)
{
    if (_color.toARGB() == getColor().toARGB())
        return;
    cControl::setColor(_color);
}

iResource* cTextLine::getFirstPicture() const
{
    if (m_ttf || isSpriteMode())
        return m_texture;
    return getPicture(0);
}

void cTextLine::setTexture(const String& _name)
{
    TRACE_BEGIN
    if (m_ttf || _name == m_textureName)
        return;
    m_textureName = _name;
    iResource* texture = _name.empty() ? nullptr : cResourceManager::getInstance()->getTexture(_name);
    if (m_texture)
        m_texture->release();
    m_texture = texture;
    setDirty();
    TRACE_END("void cTextLine::setTexture(const String& _name)")
}

void cTextLine::setFontName(const String& _name)
{
    m_fontName = _name;
    cFont* font = nullptr;
    if (!_name.empty())
    {
        iResource* resource = cResourceManager::getInstance()->getFont(_name);
        font = dynamic_cast<cFont*>(resource);
        if (!font)
        {
            // The resource is given back before throwing, and m_font still holds the previous
            // font.
            resource->release();
            throw cString("Wrong resource type.");
        }
    }
    if (m_font)
        m_font->release();
    m_font = font;
}

void cTextLine::setArc(Float _arcDistance)
{
    m_arcDistance = _arcDistance;
    setDirty();
    makeLetters();
}

void cTextLine::setMultiplier(Float _multiplier)
{
    if (_multiplier == m_style.multiplier)
        return;
    m_style.multiplier = _multiplier;
    setDirty();
}

void cTextLine::setAlign(Int _align)
{
    if (_align == m_align)
        return;
    m_align = _align;
    // Alignment is applied when glyphs are placed, so the next rebuild reuses the measured pens.
    setDirty();
}

Float cTextLine::getWidth()
{
    // If the rebuild cannot lay out, for instance without a font name, the last stored width is
    // returned.
    if (isDirty())
        rebuild();
    return m_width;
}

Float cTextLine::getHeight()
{
    if (isDirty())
        rebuild();
    return m_height;
}

void cTextLine::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cControl::loadXML(_xml);
    WString text = (*_xml)[L"String"]; // the whole text, spaces and all
    String textureName = m_textureName;
    String fontName = m_fontName;
    readAttribute(_xml, L"Texture", textureName);
    readAttribute(_xml, L"Font", fontName);
    readAttribute(_xml, L"SpaceWidth", m_style.spaceWidth);
    readAttribute(_xml, L"Multiplier", m_style.multiplier);
    readAttribute(_xml, L"Localized", m_localized);
    readAttribute(_xml, L"Intersymbol", m_style.intersymbol);
    readAttribute(_xml, L"ArcDistance", m_arcDistance);
    readAttribute(_xml, L"LetterDistance", m_style.letterDistance);
    readAttribute(_xml, L"BaseOffset", m_baseOffset);
    m_ignoreRightToLeft = false;
    readAttribute(_xml, L"IgnoreRightToLeft", m_ignoreRightToLeft);
    if (m_ignoreRightToLeft)
        m_rightToLeft = false;
    // Done before setText(), so the translation sees real line feeds: "A/nB" becomes three
    // characters.
    unescapeLineBreaks(text);
    if (!m_ttf)
    {
        // Fetched again, even under the same name; no name holds no texture.
        if (m_texture)
            m_texture->release();
        m_texture = nullptr;
        // setTexture() ignores a name equal to the stored one, so the name is cleared to force the
        // fetch.
        m_textureName.clear();
        setTexture(textureName);
        setFontName(fontName);
    }
    else
        m_textureName = textureName;
    m_align = 0;
    readAttribute(_xml, L"Align", m_align);
    DXColor color = getColor();
    readAttribute(_xml, L"Color", color);
    cControl::setColor(color);
    if (m_ttf)
    {
        setText(text);
        makeTTFLetters();
    }
    else
    {
        // Has to come before setText(), which would otherwise create letters that sprite mode does
        // not use.
        setMultiSprites(true);
        setText(text);
        // setText() returns early on an unchanged text, yet the font, texture or spacing may be
        // new.
        setDirty();
        makeLetters();
        // Runs showed() with text and sprite mode in place, provided the parent is visible; show()
        // also sets the alpha to 1.
        if (isVisible())
            show();
    }
    // Comes last because the layout above has stored the width that this second one bends on.
    if (m_arcDistance != 0.0f)
        setArc(m_arcDistance);
    TRACE_END("void cTextLine::loadXML(iXML* _xml)")
}
} // namespace Engine
