#pragma once
#include "engine/UI/Control.h"

#include <vector>

namespace Engine
{
class cTextLine;

/// A text of several lines: "/n" escapes and line feeds break it, the string table translates it, and
/// each piece may be wrapped to the control's width; every resulting line is a text line, a copy of a
/// hidden prototype line that carries the look (font, colour, alignment, scale, angle). The lines are
/// stacked Interlinear apart, aligned vertically in the control's box and turned with the prototype's
/// angle about the control's position. The control draws nothing itself.
class cMultilineText : public cControl
{
public:
    explicit cMultilineText(cView* _parent = nullptr);
    cMultilineText(const cMultilineText& _source);
    ~cMultilineText() noexcept(false) override;

    void process() override;
    void loadXML(iXML* _xml) override;
    void showed() override;
    void hid() override;
    /// Reaches every line, also when the control's alpha does not change.
    void setAlpha(Float _alpha) override;

    virtual const WString& getText() const { return m_text; }
    /// An equal text changes nothing; otherwise the lines are rebuilt now or at the next process.
    virtual void setText(const WString& _text, Bool _rebuildNow = false);
    // These take effect at the next rebuild.
    virtual Bool getLocalized() const { return m_localized; }
    virtual void setLocalized(Bool _localized) { m_localized = _localized; }
    virtual Bool getWrapText() const { return m_wrapText; }
    virtual void setWrapText(Bool _wrap) { m_wrapText = _wrap; }
    virtual UInt getWrapStyle() const { return m_wrapStyle; }
    virtual void setWrapStyle(UInt _style) { m_wrapStyle = _style; }
    virtual UInt getVerticalAlign() const { return m_verticalAlign; }
    virtual void setVerticalAlign(UInt _align) { m_verticalAlign = _align; }

    void invalidateLines() { m_linesDirty = true; }
    const std::vector<cTextLine*>& getLines() const { return m_lines; }
    cTextLine* getPrototype() const { return m_prototypeLine; }
    Float getInterlinear() const { return m_interlinear; }
    void setInterlinear(Float _interlinear) { m_interlinear = _interlinear; }

    /// Discards the old lines and builds the new ones.
    void makeLines();

private:
    cTextLine* newLine(UInt _index);
    void takePrototypeColor();

    std::vector<cTextLine*> m_lines; // children, deleted with the tree or discarded at a rebuild
    cTextLine* m_prototypeLine;      // a hidden child
    WString m_text;
    Bool m_linesDirty = true;
    Float m_interlinear = 40.0f;
    Bool m_localized = true;
    UInt m_verticalAlign = 3; // 0 centre, 1 top, 2 bottom, others none
    DXColor m_color;
    Bool m_wrapText = false;
    UInt m_wrapStyle = 0; // 0 by words, others with the character fallback
};
} // namespace Engine
