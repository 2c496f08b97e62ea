/*
 * Edits one line of text from typed characters and keeps a blinking caret beside it. Enabling the
 * box binds the static onChar() to the input with the box as its view; disabling or destroying it
 * unbinds the pair. onChar() runs the filter, notes the typing direction and lets typeCharacter()
 * work out the new text, which goes to setText(). The caret's place depends on the laid-out width,
 * so both makeLetters() and makeSprites() end by placing it again.
 */
#include "engine/UI/TextBox.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/UI/Font.h"
#include "engine/UI/Letter.h"

namespace Engine
{
std::optional<WString> typeCharacter(const WString& _text, wchar_t _ch, const sTypingRoom& _room)
{
    // Backspace on an empty text still returns a text, so the caller does not treat it as refused.
    if (_ch == 8)
        return _text.empty() ? _text : _text.substr(0, _text.size() - 1);
    if (_ch == 10 || _ch == 13)
        return std::nullopt;
    Float advance = 0.0f;
    if (_ch == 32 || _ch == 160)
    {
        if (!_room.font)
            return std::nullopt;
        advance = _room.space_advance;
    }
    else
    {
        const cFont::COORD* glyph = _room.font ? _room.font->getCharCoord(_ch) : nullptr;
        if (!glyph)
            return std::nullopt;
        advance = glyph->advance * _room.image_width;
    }
    // The limit itself is already too long: caret 8, text 80 and glyph 12 make 100, which a
    // maximum of 100 refuses and 101 takes.
    if (!(_room.caret_advance + _room.text_width + advance < _room.max_length))
        return std::nullopt;
    return _text + _ch;
}

cTextBox::cTextBox(cView* _parent) : cTextLine(_parent)
{
    // Typed text stays as typed unless the layout asks for translation.
    setLocalized(false);
}

cTextBox::~cTextBox() noexcept(false)
{
    TRACE_BEGIN
    cView::disabled();
    // The binding holds this object's address, so it has to go before the object does.
    if (cInput* input = cInput::getInstance())
        input->unbindKeyboard(onChar, this);
    TRACE_END_UNLESS_UNWINDING("cTextBox::~cTextBox()")
}

void cTextBox::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cTextLine::loadXML(_xml);
    readAttribute(_xml, L"MaxLength", m_maxLength);
    readAttribute(_xml, L"BlinkingPeriod", m_blinkingPeriod);
    // A second load reuses the caret made by the first.
    if (!m_caret)
        m_caret = new cLetter(this);
    const cFont::COORD* underscore = getFont() ? getFont()->getCharCoord(L'_') : nullptr;
    // Without a font or an underscore the caret keeps its earlier look and advance; after a first
    // load that advance is 0.
    if (!underscore)
        return;
    const Vector2 image = getImageSize();
    const Float m = getMultiplier();
    // Glyph coordinates count upwards and texture coordinates downwards, hence the 1 - v.
    m_caret->setTextureRect(underscore->left, 1.0f - underscore->upper, underscore->right, 1.0f - underscore->lower);
    m_caretAdvance = image.x * underscore->advance;
    m_caret->setPicture(getTextureName());
    m_caret->setSize(
        {(underscore->right - underscore->left) * image.x * m, (underscore->upper - underscore->lower) * image.y * m});
    m_caret->setDeep(getDeep() + 20.0f);
    m_caret->setAlpha(getAlpha());
    m_caret->setLetterColor(getColor().toARGB());
    m_caret->setRenderType(getRenderType());
    m_caret->show();
    m_caret->enable();
    placeCaret();
    TRACE_END("void cTextBox::loadXML(iXML* _xml)")
}

void cTextBox::process()
{
    TRACE_BEGIN
    m_blinkTimer += cTimer::getInstance()->getFrameTime();
    if (m_blinkingPeriod < m_blinkTimer)
    {
        // Restarting from 0 drops the excess, so a long frame flips the caret once and not several
        // times.
        m_blinkTimer = 0.0f;
        m_caretVisible = !m_caretVisible;
        if (m_caret)
        {
            if (m_caretVisible)
                m_caret->show();
            else
                m_caret->hide();
        }
    }
    cTextLine::process();
    TRACE_END("void cTextBox::process()")
}

void cTextBox::parentTransparenty()
{
    setDirty();
    cTextLine::parentTransparenty();
    if (m_caret)
        m_caret->setDirty();
}

void cTextBox::enabled()
{
    TRACE_BEGIN
    cTextLine::enabled();
    if (cInput* input = cInput::getInstance())
        input->bindKeyboard(onChar, this);
    TRACE_END("void cTextBox::enabled()")
}

void cTextBox::disabled()
{
    TRACE_BEGIN
    cTextLine::disabled();
    if (cInput* input = cInput::getInstance())
        input->unbindKeyboard(onChar, this);
    TRACE_END("void cTextBox::disabled()")
}

void cTextBox::makeLetters()
{
    TRACE_BEGIN
    cTextLine::makeLetters();
    placeCaret();
    TRACE_END("void cTextBox::makeLetters()")
}

void cTextBox::makeSprites(std::vector<sSprite>& _sprites, UInt _frame, Float _alpha)
{
    cTextLine::makeSprites(_sprites, _frame, _alpha);
    placeCaret();
}

void cTextBox::placeCaret()
{
    // A layout can run before loadXML() has made the caret.
    if (!m_caret)
        return;
    const Vector2& p = getPosition();
    const Float w = getLaidOutWidth();
    const Float c = m_caretAdvance;
    const Bool rtl = m_rightToLeftTyping;
    Float x = 0.0f;
    // Positions are centres, hence half the caret's advance. With p.x 100, width 40 and advance
    // 10, the caret goes to 125, 145 or 105 for alignments 0, 1 and 2, and to 75, 95 or 55 when
    // typing right to left.
    switch (getAlign())
    {
    case 0:
        x = rtl ? p.x - w / 2.0f - c / 2.0f : p.x + w / 2.0f + c / 2.0f;
        break;
    case 1:
        x = rtl ? p.x - c / 2.0f : p.x + w + c / 2.0f;
        break;
    case 2:
        x = rtl ? p.x - w - c / 2.0f : p.x + c / 2.0f;
        break;
    default:
        return;
    }
    m_caret->setPosition({x, p.y});
}

void cTextBox::onChar(wchar_t _ch, cView* _view)
{
    TRACE_BEGIN
    auto* box = dynamic_cast<cTextBox*>(_view);
    if (!box)
        return;
    // The filter gets the character's address, so it may replace it; everything below uses the
    // replaced one.
    if (box->m_confirmChar && !box->m_confirmChar(&_ch))
        return;
    // The keyboard layout's language is not known here, so the character itself tells: a Hebrew letter is
    // typed right to left, anything else left to right, and a backspace keeps the direction it found.
    const Bool wasRightToLeft = box->m_rightToLeftTyping;
    box->m_rightToLeftTyping = false;
    if (box->isRightToLeft())
    {
        if (_ch == 8)
            box->m_rightToLeftTyping = wasRightToLeft;
        else if (_ch >= 0x0590 && _ch <= 0x05FF)
            box->m_rightToLeftTyping = true;
    }
    sTypingRoom room;
    // A box without a texture name measures with no font, which leaves backspace as the only key
    // that edits.
    room.font = box->getTextureName().empty() ? nullptr : box->getFont();
    room.image_width = box->getImageSize().x;
    room.max_length = box->m_maxLength;
    room.caret_advance = box->m_caretAdvance;
    room.text_width = box->getLaidOutWidth();
    room.space_advance = box->getSpaceWidth() * box->getMultiplier();
    if (const std::optional<WString> text = typeCharacter(box->getText(), _ch, room))
        box->setText(*text);
    else if (box->m_refused && _ch != 10 && _ch != 13)
    {
        box->m_refused(box, _ch);
        // The callback may have deleted the box, so it is checked before its members are touched
        // again.
        if (!isValid(box))
            return;
    }
    if (box->m_changed)
        box->m_changed(box);
    TRACE_END("void cTextBox::onChar(wchar_t _ch, cView* _view)")
}
} // namespace Engine
