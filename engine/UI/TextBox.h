#pragma once
#include "engine/base/Types.h"
#include "engine/UI/TextLine.h"

#include <optional>

namespace Engine
{
class cFont;

/// What a text box measures a typed character against. Widths are image pixels; the text width and
/// the space advance carry the multiplier, the caret and glyph advances do not.
struct sTypingRoom
{
    const cFont* font = nullptr; // none: only backspace is taken
    Float image_width = 0.0f;    // the font image's width in pixels
    Float max_length = 10.0f;    // text plus caret must stay below this
    Float caret_advance = 0.0f;
    Float text_width = 0.0f;     // the text's width at its last layout
    Float space_advance = 10.0f; // space width times multiplier
};

/// The text after one typed character, or nothing when the key changes nothing: backspace drops
/// the last character, line feed and carriage return are ignored, a character the font cannot draw
/// or one that would make the text reach the maximum length is refused.
std::optional<WString> typeCharacter(const WString& _text, wchar_t _ch, const sTypingRoom& _room);

/// An editable one-line text field: while enabled it takes typed characters, appends what fits below
/// its maximum width and the font can draw, deletes with backspace, and shows a blinking caret drawn
/// with the font's underscore just after the text. Screens install a character filter and a callback
/// for every change.
class cTextBox : public cTextLine
{
public:
    /// Asked first for every typed character; false drops it.
    using fConfirmChar = Bool (*)(wchar_t*);
    using fChanged = void (*)(cView*);
    /// Told of a character the filter let through that the box still refuses: one the font cannot
    /// draw, or one that would make the text too long.
    using fRefused = void (*)(cView*, wchar_t);

    explicit cTextBox(cView* _parent = nullptr);
    ~cTextBox() noexcept(false) override;

    void process() override;
    void loadXML(iXML* _xml) override;
    void parentTransparenty() override;
    void enabled() override;
    void disabled() override;
    void makeLetters() override;

    /// The character handler bound while the text box is enabled; _view is the text box.
    static void onChar(wchar_t _ch, cView* _view);

    void setConfirmCharCallback(fConfirmChar _callback) { m_confirmChar = _callback; }
    void setChangedCallback(fChanged _callback) { m_changed = _callback; }
    void setRefusedCallback(fRefused _callback) { m_refused = _callback; }
    cLetter* getCaret() const { return m_caret; }
    Float getMaxLength() const { return m_maxLength; }
    void setMaxLength(Float _maxLength) { m_maxLength = _maxLength; }

protected:
    void makeSprites(std::vector<sSprite>& _sprites, UInt _frame, Float _alpha) override;

private:
    /// Puts the caret just after the text (before it when the last key typed right to left).
    void placeCaret();

    Bool m_rightToLeftTyping = false;
    fConfirmChar m_confirmChar = nullptr;
    fChanged m_changed = nullptr;
    fRefused m_refused = nullptr;
    Float m_maxLength = 10.0f;
    Float m_blinkingPeriod = 0.7f;
    Bool m_caretVisible = true;
    Float m_blinkTimer = 0.0f;
    cLetter* m_caret = nullptr; // a child made by loadXML: the tree deletes it
    Float m_caretAdvance = 0.0f;
};
} // namespace Engine
