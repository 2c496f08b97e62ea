/*
 * Shows a text as a stack of cTextLine controls, each copied from a hidden prototype line that
 * carries the look and measures the text. A changed text is either laid out at once or left for
 * process to handle. The layout in makeLines replaces the old lines, prepares and splits the text,
 * stacks the new lines from the box's position, and then shifts and turns them as a block.
 */
#include "engine/UI/MultilineTextBox.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextLayout.h"
#include "engine/UI/TextLine.h"

#include <cmath>

namespace Engine
{
cMultilineText::cMultilineText(cView* _parent) : cControl(_parent), m_prototypeLine(new cTextLine(this))
{
    takePrototypeColor();
}

cMultilineText::cMultilineText(const cMultilineText& _source)
    : cControl(_source), m_interlinear(_source.m_interlinear), m_localized(_source.m_localized),
      m_verticalAlign(_source.m_verticalAlign), m_wrapText(_source.m_wrapText), m_wrapStyle(_source.m_wrapStyle)
{
    TRACE_BEGIN
    m_prototypeLine = new cTextLine(*_source.m_prototypeLine);
    // The prototype must belong to this box before setText runs, because makeLines measures with
    // it and copies it for each line.
    m_prototypeLine->setParent(this);
    takePrototypeColor();
    setText(_source.m_text, true);
    TRACE_END("cMultilineText::cMultilineText(const cMultilineText& _source)")
}

cMultilineText::~cMultilineText() noexcept(false)
{
    m_lines.clear();
}

void cMultilineText::takePrototypeColor()
{
    // The lines get the prototype's colour at 8 bits a channel.
    m_color = DXColor::fromARGB(m_prototypeLine->getColor().toARGB());
}

void cMultilineText::process()
{
    TRACE_BEGIN
    cControl::process();
    // Several deferred changes before this point cost a single rebuild.
    if (m_linesDirty)
        makeLines();
    TRACE_END("void cMultilineText::process()")
}

void cMultilineText::showed()
{
    // Goes straight to cView, so cControl's own handling of showing is skipped for the box; the
    // text is drawn by the lines, which are controls themselves.
    cView::showed();
}

void cMultilineText::hid()
{
    cView::hid();
}

void cMultilineText::setAlpha(Float _alpha)
{
    cControl::setAlpha(_alpha);
    // Lines hold their own alpha, so existing ones must be told; newLine gives the value to later
    // ones.
    for (cTextLine* line : m_lines)
        line->setAlpha(_alpha);
}

void cMultilineText::setText(const WString& _text, Bool _rebuildNow)
{
    TRACE_BEGIN
    if (_text == m_text)
        return;
    m_text = _text;
    if (_rebuildNow)
        makeLines();
    else
        invalidateLines();
    TRACE_END("void cMultilineText::setText(const WString& _text, Bool _rebuildNow)")
}

void cMultilineText::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cView::loadXML(_xml);
    m_prototypeLine->loadXML(_xml);
    // The box sits where the prototype was placed; the prototype itself must not move with it.
    const Vector2 position = m_prototypeLine->getPosition();
    setPosition(position);
    m_prototypeLine->setPosition(position);
    // The prototype has loaded the same node, so its own text is emptied and hidden. Its
    // localization is turned off because makeLines translates the text as a whole, before
    // splitting it.
    m_prototypeLine->setText(L"");
    m_prototypeLine->hide();
    m_prototypeLine->setLocalized(false);
    if (!_xml->getNode("Text", m_text))
        m_text = (*_xml)[L"String"];
    Vector2 size = getSize();
    readAttribute(_xml, L"size", size);
    setSize(size);
    readAttribute(_xml, L"Localized", m_localized);
    readAttribute(_xml, L"Interlinear", m_interlinear);
    readAttribute(_xml, L"WrapText", m_wrapText);
    // The value 3 matches no case in makeLines, so the shift stays 0 and the first line is placed
    // at the box's position.
    m_verticalAlign = 3;
    readAttribute(_xml, L"VerticalAlign", m_verticalAlign);
    m_wrapStyle = 0;
    readAttribute(_xml, L"WrapStyle", m_wrapStyle);
    takePrototypeColor();
    makeLines();
    TRACE_END("void cMultilineText::loadXML(iXML* _xml)")
}

cTextLine* cMultilineText::newLine(UInt _index)
{
    auto* line = new cTextLine(*m_prototypeLine);
    line->setParent(this);
    const Vector2& position = getPosition();
    line->setPosition({position.x, position.y + m_interlinear * Float(_index)});
    line->show();
    line->enable();
    line->setColor(m_color);
    // Set after the colour, which brings an alpha of its own.
    line->setAlpha(getAlpha());
    m_lines.push_back(line);
    return line;
}

void cMultilineText::makeLines()
{
    TRACE_BEGIN
    for (cTextLine* line : m_lines)
        DISCARD(line);
    m_lines.clear();
    m_prototypeLine->setSize(getSize());
    unescapeLineBreaks(m_text);
    if (m_localized)
    {
        m_text = translateText(m_text);
        // The translation may contain escaped line breaks too, and they must be resolved before
        // the split.
        unescapeLineBreaks(m_text);
    }

    // Counts across all pieces, so wrapped lines and explicit breaks get the same spacing.
    UInt k = 0;
    std::vector<WString> wrapped;
    for (const WString& piece : splitLines(m_text))
    {
        wrapped.clear();
        if (m_wrapText)
            wrapLine(piece, m_wrapStyle, getSize().x, m_prototypeLine->measureParts(piece), wrapped);
        else
            wrapped.push_back(piece);
        for (const WString& text : wrapped)
            newLine(k++)->setText(text);
    }

    // Line positions are centres. With 3 lines, spacing 20 and height 100, mode 0 shifts by 10 -
    // 30 = -20 and puts them at -20, 0 and 20 around the box's centre. Mode 1 shifts by -40, half
    // a spacing below the top edge; mode 2 shifts by 50 - 60 + 10 = 0, so the last line at 40 ends
    // half a spacing above the bottom.
    const Float n = Float(m_lines.size());
    const Float I = m_interlinear;
    const Float H = getSize().y;
    Float dy = 0.0f;
    if (m_verticalAlign == 0)
        dy = I / 2.0f - n * I / 2.0f;
    else if (m_verticalAlign == 1)
        dy = -H / 2.0f + I / 2.0f;
    else if (m_verticalAlign == 2)
        dy = H / 2.0f - n * I + I / 2.0f;
    const Vector2& c = getPosition();
    const Float angle = m_prototypeLine->getAngle();
    const Float a = angle * RADIANS_PER_DEGREE;
    for (cTextLine* line : m_lines)
    {
        Vector2 p = line->getPosition();
        p.y += dy;
        if (angle != 0.0f)
        {
            const Vector2 d = p - c;
            p = {c.x + d.x * std::cos(a) + d.y * std::sin(a), c.y + d.y * std::cos(a) - d.x * std::sin(a)};
        }
        line->setPosition(p);
    }
    // An immediate rebuild also settles a deferred one, so process does not repeat it.
    m_linesDirty = false;
    TRACE_END("void cMultilineText::makeLines()")
}
} // namespace Engine
