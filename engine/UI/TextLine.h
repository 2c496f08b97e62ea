#pragma once
#include "engine/UI/Control.h"
#include "engine/UI/TextLayout.h"

#include <vector>

namespace Engine
{
class cFont;
class cLetter;

/// One line of bitmap-font text: translated through the string table, laid out left to right with
/// its spacing and scale, aligned on its position, optionally reversed for right-to-left scripts and
/// bent on an arc. It draws its glyphs either as its own quad list (sprite mode, the MultiSprites
/// flag, which loading always selects) or as one letter child per glyph (letter mode). A line in
/// system-font mode (constant "TTFUsage") holds no font and draws no text.
///
/// A layout is due while the control's dirty flag is set; it runs in process, when shown, when the
/// size is asked for, and at once for a shown line that gets no process.
class cTextLine : public cControl
{
public:
    explicit cTextLine(cView* _parent = nullptr);
    cTextLine(const cTextLine& _source);
    ~cTextLine() noexcept(false) override;

    void process() override;
    void loadXML(iXML* _xml) override;
    void showed() override;
    void disabled() override;
    void setAlpha(Float _alpha) override;
    /// Ignored when the packed colour stays the same.
    void setColor(const DXColor& _color) override;
    /// In sprite mode the line's own texture; in letter mode the first frame.
    iResource* getFirstPicture() const override;

    virtual const String& getTextureName() const { return m_textureName; }
    virtual void setTexture(const String& _name);
    /// The arc distance; lays out at once.
    virtual void setArc(Float _arcDistance);
    virtual Float getMultiplier() const { return m_style.multiplier; }
    virtual void setMultiplier(Float _multiplier);
    virtual Int getAlign() const { return m_align; }
    virtual void setAlign(Int _align);
    virtual Float getWidth();
    /// The tallest glyph laid out since construction.
    virtual Float getHeight();
    virtual Bool isLocalized() const { return m_localized; }
    /// Takes effect at the next setText.
    virtual void setLocalized(Bool _localized) { m_localized = _localized; }
    virtual void makeLetters();
    virtual void makeTTFLetters() {}

    void setText(const WString& _text);
    const WString& getText() const { return m_text; }
    Float getSpaceWidth() const { return m_style.spaceWidth; }
    /// Whether the font can draw the character (always in system-font mode).
    Bool isCharAvail(wchar_t _chr) const;
    const cFont* getFont() const { return m_font; }
    const String& getFontName() const { return m_fontName; }
    /// The pixel size of the font's image, which the font's fractions measure.
    Vector2 getImageSize() const;
    Bool isRightToLeft() const { return m_rightToLeft; }
    Bool isTTF() const { return m_ttf; }
    const sTextStyle& getStyle() const { return m_style; }
    const std::vector<cLetter*>& getLetters() const { return m_letters; }
    /// Measures parts of _text as this line would lay them out.
    cTextMeasure measureParts(const WString& _text) const;

protected:
    /// The width as the last layout left it, without laying out again.
    Float getLaidOutWidth() const { return m_width; }
    void makeSprite(sSprite& _sprite, UInt _frame, Float _alpha) override;
    void makeSprites(std::vector<sSprite>& _sprites, UInt _frame, Float _alpha) override;

private:
    Bool isSpriteMode() const { return getMultiSprites(); }
    /// Lays the stored text out (translated again, reversed for right to left) into m_layout.
    void layOut();
    /// The layout settings of the line's current font, image and style.
    void configure(cTextLayout& _layout) const;
    /// The rebuild the current mode runs.
    void rebuild();
    void setFontName(const String& _name);
    void readModeConstants();

    std::vector<cLetter*> m_letters; // children: the tree deletes them
    WString m_text;
    String m_fontName;
    String m_textureName;
    sTextStyle m_style;
    Float m_width = 0.0f;
    Float m_height = 0.0f;
    Float m_arcDistance = 0.0f;
    Float m_arcLength = 0.0f; // the width of the previous quad layout, which an arc is laid out on
    Int m_align = 0;
    Bool m_localized = true;
    cFont* m_font = nullptr;        // one reference held
    iResource* m_texture = nullptr; // one reference held
    Bool m_rightToLeft = false;
    Bool m_ignoreRightToLeft = false;
    Bool m_ttf = false;
    Vector2 m_baseOffset{};
    cTextLayout m_layout;
};
} // namespace Engine
