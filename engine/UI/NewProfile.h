#pragma once
#include "engine/base/Singleton.h"
#include "engine/UI/Back.h"

namespace Engine
{
class cTextAnimButton;
class cTextBox;

/// Characters a profile name may not hold: control characters, punctuation but the hyphen-minus, the
/// Latin-1 signs and a few others. Backspace is the callers' to take first.
Bool isRefusedInProfileName(wchar_t _c);

/// The screen on which the player types the name of a new profile ("UI/NewUser.xml"). Confirming it,
/// with the OK button or Enter, reopens the profile store under the typed name (an existing name opens
/// that profile), fades the screen out and calls the owner's continuation. The OK button stays
/// disabled while the name is empty.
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

    /// Set by the owner; runs after a confirmed name.
    fUserOk m_userOkCallback = nullptr;

private:
    cTextAnimButton* m_okButton; // children: the tree deletes them
    cTextBox* m_nameEdit;
};
} // namespace Engine
