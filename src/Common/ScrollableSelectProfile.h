#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Back.h"
#include "engine/UI/NewProfile.h"

namespace Engine
{
class iXML;
class cBorder;
class cButtonPrototype;
class cTextAnimButton;
class cTextBox;
class cTextLine;
} // namespace Engine
class cScrollableList;

/// The screen on which the player picks, creates or deletes a profile ("UI/SelectUser.xml"): the stored
/// names in a list, a name field, and OK, Cancel, Exit and Delete. Choosing a profile replaces the player:
/// the old one is deleted (writing its profile) and a new one made for the name. Its opener shows it,
/// sets the two callbacks and is called back when it closes; it is deleted when its fade-out ends.
class cScrollableSelectProfile : public Engine::cSingleton<cScrollableSelectProfile>, public Engine::cBack
{
public:
    using fCallback = void (*)();
    using Engine::cSingleton<cScrollableSelectProfile>::getInstance;

    cScrollableSelectProfile();
    ~cScrollableSelectProfile() noexcept(false) override;

    /// Reads "UI/SelectUser.xml" and lays the screen out from it.
    void loadXML();
    void loadXML(Engine::iXML* _xml_doc) override;
    /// One button per stored profile name, in name order.
    void updateList();
    void process() override;
    void enabled() override;
    void disabled() override;

    void setOnOk(fCallback _callback) { m_onOk = _callback; }
    void setOnCancel(fCallback _callback) { m_onCancel = _callback; }

    static void onOk(Engine::cView* _view);
    static void onCancel(Engine::cView* _view);
    static void onCancelForced(Engine::cView* _view);
    static void onDelete(Engine::cView* _view);
    static void onDeleteConfirm(Engine::cView* _panel);
    static void onDeleteCancel(Engine::cView* _panel);
    static void onNameSelect(Engine::cView* _entry);
    /// The name field's filter: false refuses the typed character.
    static Engine::Bool OnConfirmChar(wchar_t* _ch);
    static void onNameChanged(Engine::cView* _nameEdit);
    static void onNameRefused(Engine::cView* _nameEdit, wchar_t _ch);
    /// The name field holds a stored profile name (the spaces at its ends aside).
    Engine::Bool isNameInsideList() const;
    /// The name field's text as a profile name keeps it.
    Engine::WString getTypedName() const;
    const Engine::cNameMessages& getMessages() const { return m_messages; }

    cScrollableList* getList() const { return m_list; }
    Engine::cTextBox* getNameEdit() const { return m_nameEdit; }
    Engine::cTextAnimButton* getOkButton() const { return m_okButton; }
    Engine::cTextAnimButton* getExitButton() const { return m_exitButton; }
    Engine::cTextAnimButton* getDeleteButton() const { return m_deleteButton; }
    Engine::cTextAnimButton* getCancelButton() const { return m_cancelButton; }

private:
    /// Fades the screen out and calls the cancel callback, unless the list is empty.
    void closeCancelled();
    void bindKeys();
    void unbindKeys();
    /// The names the profile store holds; none without a store.
    static Engine::UInt storedCount();
    /// Draws the current player's entry in the layout's "color_current", the others in their own.
    void markCurrent();

    // Children: the tree deletes them.
    cScrollableList* m_list = nullptr;
    Engine::cTextBox* m_nameEdit = nullptr;
    Engine::cTextAnimButton* m_exitButton = nullptr;
    Engine::cView* m_deleteQuestion = nullptr; // a root view; may be gone
    Engine::cTextAnimButton* m_deleteButton = nullptr;
    Engine::cTextAnimButton* m_okButton = nullptr;
    Engine::cTextAnimButton* m_cancelButton = nullptr;
    Engine::cBorder* m_background = nullptr;
    Engine::cBorder* m_logo = nullptr;
    Engine::cBorder* m_namePlate = nullptr;
    Engine::cTextLine* m_prompt = nullptr;
    Engine::cTextLine* m_messageLine = nullptr;
    Engine::cNameMessages m_messages;
    Engine::DXColor m_currentColor{1.0f, 0.85f, 0.47f, 1.0f};
    Engine::cButtonPrototype* m_namePattern = nullptr;
    fCallback m_onOk = nullptr;
    fCallback m_onCancel = nullptr;
    Engine::WString m_stringOk;      // OK's text for a stored name
    Engine::WString m_stringNew;     // ... for a new one
    Engine::WString m_stringConfirm; // the delete question
    Engine::Bool m_loaded = false;
    Engine::Int m_maxProfiles = 50;   // no new profile is offered once the store holds this many
    Engine::iXML* m_layout = nullptr; // kept by the resource manager
};
