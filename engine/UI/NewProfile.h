#pragma once
#include "engine/base/Singleton.h"
#include "engine/UI/Back.h"

namespace Engine
{
class cTextAnimButton;
class cTextBox;
class cTextLine;

/// Characters a profile name may not hold: control characters, punctuation but the hyphen-minus, the
/// Latin-1 signs and a few others. Backspace is the callers' to take first.
Bool isRefusedInProfileName(wchar_t _c);

/// A typed profile name as it is kept: without the spaces at its ends ("Anna " is "Anna").
WString trimProfileName(const WString& _typed);

/// What every name field tells the player: a name of nothing but spaces is no name, and a character
/// the field refuses (one a name may not hold, one the font cannot draw, one past the field's width) is
/// refused with a word, never dropped silently. The texts are the layout's "StringBlank", "StringLetter"
/// and "StringLong", shown in its "Message" line; a new key or a good name clears it.
class cNameMessages
{
public:
    /// Reads the texts of the screen's root node and the "Message" line into _line (the screen's child).
    void loadXML(iXML* _screen, cTextLine* _line);
    /// The name field's filter: backspace passes; a refused or undrawable character says why.
    Bool confirmChar(wchar_t _ch, const cTextBox* _field);
    /// After the text changed: a blank name says so, anything else clears the message.
    void nameChanged(const cTextBox* _field);
    /// The field refused a character the filter let through: it would run out of the field.
    void refused(wchar_t _ch);
    /// A confirm of a blank name: says so.
    void blankConfirmed();
    cTextLine* getLine() const { return m_line; }

private:
    void say(const WString& _text);

    cTextLine* m_line = nullptr; // the screen's child
    WString m_blank;
    WString m_letter;
    WString m_long;
};

/// The screen on which the player types the name of a new profile ("UI/NewUser.xml"). Confirming it,
/// with the OK button or Enter, reopens the profile store under the typed name (an existing name opens
/// that profile), fades the screen out and calls the owner's continuation. The OK button stays
/// disabled while the name is blank; the name is kept without the spaces at its ends.
class cNewProfile : public cSingleton<cNewProfile>, public cBack
{
public:
    using fUserOk = void (*)();

    /// Hidden and disabled like every new view; the owner shows it.
    cNewProfile();
    ~cNewProfile() noexcept(false) override;

    void loadXML(iXML* _xml) override;
    void enabled() override;
    void disabled() override;

    /// The name field's filter: backspace, and the characters the font draws except punctuation,
    /// symbols and the Latin-1 signs.
    static Bool OnConfirmChar(wchar_t* _ch);
    static void onNameChanged(cView* _nameEdit);
    /// The OK button's click and the Enter key: opens the profile of the typed name.
    static void onOk(cView* _unused);
    static void callUserOk();
    static WString getName();
    static Bool isNameEmpty();

    cTextAnimButton* getOkButton() const { return m_okButton; }
    cTextBox* getNameEdit() const { return m_nameEdit; }
    const cNameMessages& getMessages() const { return m_messages; }

    /// Set by the owner; runs after a confirmed name.
    fUserOk m_userOkCallback = nullptr;

private:
    static void onNameRefused(cView* _nameEdit, wchar_t _ch);

    cTextAnimButton* m_okButton; // children: the tree deletes them
    cTextBox* m_nameEdit;
    cNameMessages m_messages;
};
} // namespace Engine
