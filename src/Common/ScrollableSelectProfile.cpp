/*
 * Keeps a typed or picked profile name, the buttons, the marked row and the running player in
 * step. Clicks, text-field callbacks and the Enter and Escape keys arrive in static handlers,
 * which look the screen up through getInstance and skip their work when there is none. A typed
 * name takes effect only on OK, while a picked row replaces the player at once. Both ways of
 * closing disable the screen, start its fade-out and then call the owner's callback. Deletion is
 * asked in a separate root view while this screen stays disabled and hidden, so the name field
 * still holds the name when the answer comes.
 */
#include "src/Common/ScrollableSelectProfile.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Profile.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Border.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/NewProfile.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/Registry.h"
#include "engine/UI/TextBox.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/YesNo.h"
#include "src/Common/Player.h"
#include "src/Common/ScrollableList.h"
#include "src/Common/TipState.h"

#include <algorithm>

using namespace Engine;

namespace
{
constexpr eControl KEY_ENTER = eControl(28);
constexpr eControl KEY_ESCAPE = eControl(1);

/// Replaces the player by one for _name; none when _name is empty. The old player writes its profile.
void replacePlayer(const WString& _name)
{
    // The old player goes first, so its profile is written before the next player is constructed.
    // With no player running the delete does nothing. _name is read after it, so it must not refer
    // to a string the old player owns; the callers pass a temporary or a local copy.
    delete cPlayer::getInstance();
    if (!_name.empty())
        new cPlayer(_name);
}
} // namespace

cScrollableSelectProfile::cScrollableSelectProfile() : cBack(nullptr)
{
    TRACE_BEGIN
    setOverlay(eOverlay::Blocking);
    m_okButton = new cTextAnimButton(this);
    m_exitButton = new cTextAnimButton(this);
    m_deleteButton = new cTextAnimButton(this);
    m_cancelButton = new cTextAnimButton(this);
    m_nameEdit = new cTextBox(this);
    m_background = new cBorder(this);
    m_logo = new cBorder(this);
    m_namePlate = new cBorder(this);
    m_prompt = new cTextLine(this);
    m_messageLine = new cTextLine(this);
    m_list = new cScrollableList(this);
    m_namePattern = new cButtonPrototype(this);
    m_okButton->setOnClick(onOk);
    m_exitButton->setOnClick(onCancel);
    m_deleteButton->setOnClick(onDelete);
    m_cancelButton->setOnClick(onCancelForced);
    m_nameEdit->setConfirmCharCallback(OnConfirmChar);
    m_nameEdit->setChangedCallback(onNameChanged);
    m_nameEdit->setRefusedCallback(onNameRefused);
    // Comes after all the children are made, because loadXML hands their pointers to the layout
    // nodes and fills the list.
    loadXML();
    logToSyslog("Players list opened");
    TRACE_END("cScrollableSelectProfile::cScrollableSelectProfile()")
}

cScrollableSelectProfile::~cScrollableSelectProfile() noexcept(false)
{
    TRACE_BEGIN
    UI::removeFromProcess(this);
    // The key bindings carry this pointer, so they must go before the object does, whether or not
    // disabled() ran earlier.
    unbindKeys();
    // A question still up when the game ends goes with the list that asked it.
    if (cView::isValid(m_deleteQuestion))
        DISCARD(m_deleteQuestion);
    TRACE_END_UNLESS_UNWINDING("cScrollableSelectProfile::~cScrollableSelectProfile()")
}

void cScrollableSelectProfile::loadXML()
{
    TRACE_BEGIN
    m_layout = cResourceManager::getInstance()->getXML("UI/SelectUser.xml");
    // updateList and markCurrent read the entry pattern from m_layout and not from the argument,
    // so the member has to be set before this call.
    loadXML(m_layout);
    TRACE_END("void cScrollableSelectProfile::loadXML()")
}

void cScrollableSelectProfile::loadXML(iXML* _xml_doc)
{
    TRACE_BEGIN
    cBack::loadXML(_xml_doc);
    m_stringOk = (*_xml_doc)[L"StringOK"];
    m_stringNew = (*_xml_doc)[L"StringNew"];
    m_stringConfirm = (*_xml_doc)[L"StringConfirm"];
    readAttribute(_xml_doc, L"MaxProfiles", m_maxProfiles);
    m_messages.loadXML(_xml_doc, m_messageLine);
    if (iXML* pattern = nullptr; _xml_doc->get("UserNamePattern", pattern) && pattern)
        if (iXML* text = nullptr; pattern->get("Text", text) && text)
            readAttribute(text, L"color_current", m_currentColor);

    const std::pair<const char*, cView*> parts[] = {
        {"Background", m_background},     {"BigLogo", m_logo},          {"PodlogkaPodImia", m_namePlate},
        {"EnterNameText", m_prompt},      {"NameEdit", m_nameEdit},     {"UserNamePattern", m_namePattern},
        {"OkButton", m_okButton},         {"ExitButton", m_exitButton}, {"DeleteButton", m_deleteButton},
        {"CancelButton", m_cancelButton},
    };
    // A part without a node in the layout skips its loadXML but still gets the hiding or disabling
    // below, since those tests compare the view and not the node.
    for (const auto& [name, view] : parts)
    {
        iXML* node = nullptr;
        if (_xml_doc->get(name, node))
            view->loadXML(node);
        // The pattern only configures the list's entries; Delete and Cancel wait for a name.
        if (view == m_namePattern)
            m_namePattern->hide();
        else if (view == m_deleteButton || view == m_cancelButton)
            view->disable();
    }
    // Delete and Cancel were disabled above but are still shown, so they stand on the screen
    // inactive until a name decides which of them applies.
    m_cancelButton->show();
    m_deleteButton->show();
    m_exitButton->show();

    iXML* list = nullptr;
    if (_xml_doc->get("List", list))
    {
        m_list->loadXML(list);
        updateList();
    }
    // Until this is set, enabled() binds the keys but leaves the name field and the buttons alone.
    m_loaded = true;
    TRACE_END("void cScrollableSelectProfile::loadXML( iXML* xml_doc )")
}

// Builds the rows from nothing each time. Without a profile store it returns after the clear, so
// the list ends up empty, and closeCancelled then refuses to close the screen.
void cScrollableSelectProfile::updateList()
{
    TRACE_BEGIN
    m_list->clear();
    cProfile* store = cProfile::getInstance();
    if (!store)
        return;
    NAME_LIST names;
    store->getNames(names);
    iXML* pattern = nullptr;
    const Bool hasPattern = m_layout && m_layout->get("UserNamePattern", pattern);
    for (const WString& name : names)
    {
        auto* entry = new cTextAnimButton(this);
        if (hasPattern)
            entry->loadXML(pattern);
        entry->setText(name);
        // A name stored before names were held to the field's width still stays inside its entry.
        const Float room = entry->getSize().x - 24.0f, width = entry->getText()->getWidth();
        // Measured after the pattern and the text are set, since both decide the width. An entry
        // 224 wide leaves room for 200; a name 250 wide then has each state's multiplier scaled by
        // 200 / 250 = 0.8. An entry no wider than 24 leaves no room to scale to and keeps its
        // multipliers.
        if (room > 0.0f && width > room)
            for (Float& multiplier : entry->getText()->m_stateMultiplier)
                multiplier *= room / width;
        entry->getText()->setMultiplier(entry->getText()->m_stateMultiplier[1]);
        entry->setOnClick(onNameSelect);
        entry->show();
        m_list->addItem(entry);
    }
    // Fresh entries carry the pattern's colours, so the current player's row has to be marked
    // again after every rebuild.
    markCurrent();
    TRACE_END("void cScrollableSelectProfile::updateList()")
}

void cScrollableSelectProfile::markCurrent()
{
    TRACE_BEGIN
    const cProfile* store = cProfile::getInstance();
    iXML* pattern = nullptr;
    iXML* text = nullptr;
    // White stands in when the layout has no pattern or the pattern has no text node.
    DXColor own{1.0f, 1.0f, 1.0f, 1.0f};
    if (m_layout && m_layout->get("UserNamePattern", pattern) && pattern && pattern->get("Text", text) && text)
        readAttribute(text, L"color", own);
    for (UInt i = 0; i < m_list->getItemsCount(); ++i)
    {
        auto* entry = dynamic_cast<cTextAnimButton*>(m_list->getItem(i));
        if (!entry)
            continue;
        // The comparison is exact, without trimming. With no store no row counts as current, and
        // all of them get their own colour.
        const Bool current = store && entry->getText()->getText() == store->m_currentUser;
        auto& colours = entry->getText()->m_stateColor;
        // Starts at 1, so the colour of state 0 stays as the pattern set it.
        for (std::size_t state = 1; state < colours.size(); ++state)
            colours[state] = current ? m_currentColor : own;
        // The table holds one colour per state; the text is also given the colour of its present
        // state directly. With three colours, states 0 to 2 are applied, while -1 or 3 leaves the
        // text as it is.
        const Int state = static_cast<Int>(entry->getState());
        if (state >= 0 && state < static_cast<Int>(colours.size()))
            entry->getText()->setColor(colours[static_cast<std::size_t>(state)]);
    }
    TRACE_END("void cScrollableSelectProfile::markCurrent()")
}

// Checks OK against the field again on each pass, which also covers text set without
// onNameChanged, as onDeleteConfirm does. With a limit of 50 and 49 names stored a new name
// enables OK; with 50 stored only a name already in the list does. The rule must match the one in
// onNameChanged, or the two would switch the button back and forth.
void cScrollableSelectProfile::process()
{
    TRACE_BEGIN
    cBack::process();
    if (getTypedName().empty())
    {
        if (m_okButton->isEnabled())
            m_okButton->disable();
    }
    else if (!m_okButton->isEnabled() &&
             (isNameInsideList() || storedCount() < static_cast<UInt>(std::max(m_maxProfiles, 0))))
        m_okButton->enable();
    TRACE_END("void cScrollableSelectProfile::process()")
}

void cScrollableSelectProfile::enabled()
{
    TRACE_BEGIN
    cBack::enabled();
    bindKeys();
    if (cProfile* store = cProfile::getInstance(); store && m_loaded)
    {
        m_nameEdit->setText(store->m_currentUser);
        // Called directly so that the buttons fit the name just put in the field.
        onNameChanged(m_nameEdit);
        // Must follow onNameChanged, which disables Cancel for a stored name such as the current
        // user's. On opening, nothing has been picked yet, so leaving by Cancel stays possible.
        m_cancelButton->enable();
    }
    TRACE_END("void cScrollableSelectProfile::enabled()")
}

void cScrollableSelectProfile::disabled()
{
    TRACE_BEGIN
    cBack::disabled();
    // Keeps Enter and Escape from reaching this screen while the delete question is up or the
    // fade-out runs.
    unbindKeys();
    TRACE_END("void cScrollableSelectProfile::disabled()")
}

void cScrollableSelectProfile::bindKeys()
{
    if (cInput* input = cInput::getInstance())
    {
        input->bind(KEY_ENTER, onOk, this);
        input->bind(KEY_ESCAPE, onCancel, this);
    }
}

void cScrollableSelectProfile::unbindKeys()
{
    if (cInput* input = cInput::getInstance())
    {
        // Each pair must name the same handler and object that bindKeys passed.
        input->unbind(KEY_ENTER, {onOk, this});
        input->unbind(KEY_ESCAPE, {onCancel, this});
    }
}

UInt cScrollableSelectProfile::storedCount()
{
    const cProfile* store = cProfile::getInstance();
    return store ? static_cast<UInt>(store->m_profiles.size()) : 0;
}

Bool cScrollableSelectProfile::isNameInsideList() const
{
    const cProfile* store = cProfile::getInstance();
    return store && store->m_profiles.count(getTypedName()) > 0;
}

// The checks for a blank, stored or new name go through here, so spaces at the ends make no
// difference between them.
WString cScrollableSelectProfile::getTypedName() const
{
    return trimProfileName(m_nameEdit->getText());
}

void cScrollableSelectProfile::onOk(cView*)
{
    TRACE_BEGIN
    cScrollableSelectProfile* screen = getInstance();
    if (!screen)
        return;
    // Tested before the button's state: a blank name also disables OK, so the test below would
    // return first and the message would not be given.
    if (screen->getTypedName().empty())
    {
        screen->m_messages.blankConfirmed();
        return;
    }
    // Enter calls this handler without going through the button, so a disabled OK has to be
    // honoured here, for instance for a new name when the store is full.
    if (!screen->m_okButton->isEnabled())
        return;
    replacePlayer(screen->getTypedName());
    screen->disable();
    screen->discardTransparently();
    if (screen->m_onOk)
        screen->m_onOk();
    if (iTipState* tutorials = iTipState::getInstance())
        tutorials->updateTutorial();
    TRACE_END("void cScrollableSelectProfile::onOk(cView* _view)")
}

// Serves both the Exit button and Escape. It cancels only while Cancel itself could be clicked.
void cScrollableSelectProfile::onCancel(cView*)
{
    TRACE_BEGIN
    cScrollableSelectProfile* screen = getInstance();
    if (!screen)
        return;
    if (screen->m_cancelButton->isEnabled() && screen->m_cancelButton->isShown())
    {
        screen->closeCancelled();
        return;
    }
    // A name picked from the list already plays: Escape and Back leave the list with it, as OK does,
    // rather than keeping the player in a list nothing else closes.
    const cProfile* store = cProfile::getInstance();
    // Another stored name that was typed but not confirmed fails this test, so with Cancel
    // disabled Escape does nothing. onOk ignores its argument, hence the null.
    if (store && !screen->getTypedName().empty() && screen->getTypedName() == store->m_currentUser)
        onOk(nullptr);
    TRACE_END("void cScrollableSelectProfile::onCancel(cView* _view)")
}

// The Cancel button's own handler skips the state checks of onCancel, but closeCancelled still
// refuses while the list is empty.
void cScrollableSelectProfile::onCancelForced(cView*)
{
    TRACE_BEGIN
    if (cScrollableSelectProfile* screen = getInstance())
        screen->closeCancelled();
    TRACE_END("void cScrollableSelectProfile::onCancelForced(cView* _view)")
}

void cScrollableSelectProfile::closeCancelled()
{
    // With no profile at all the player has to make one first.
    if (m_list->getItemsCount() == 0)
        return;
    disable();
    discardTransparently();
    if (m_onCancel)
        m_onCancel();
}

void cScrollableSelectProfile::onDelete(cView*)
{
    TRACE_BEGIN
    cScrollableSelectProfile* screen = getInstance();
    if (!screen)
        return;
    screen->disable();
    screen->hide();
    // Made without a parent, so it does not share this screen's hidden state and is not deleted
    // with its children; the destructor discards it through m_deleteQuestion if it is still there.
    auto* panel = new cYesNo(nullptr, "Ui/YesNoDelete.xml");
    screen->m_deleteQuestion = panel;
    panel->setOnYes(onDeleteConfirm);
    panel->setOnNo(onDeleteCancel);
    panel->getMessage()->setText(screen->m_stringConfirm, true);
    panel->hide();
    panel->showTransparently();
    panel->enable();
    logToSyslog("Delete of player \"" + wideToUtf8(screen->m_nameEdit->getText().c_str(), static_cast<UInt>(screen->m_nameEdit->getText().size())) + "\" asked");
    TRACE_END("void cScrollableSelectProfile::onDelete(cView* _view)")
}

void cScrollableSelectProfile::onDeleteConfirm(cView* _panel)
{
    TRACE_BEGIN
    cScrollableSelectProfile* screen = getInstance();
    if (!screen)
        return;
    const WString name = screen->m_nameEdit->getText();
    if (cProfile::getInstance() && !name.empty())
    {
        // The first remaining profile in name order becomes the current one, whichever was deleted.
        cPlayer::deleteProfile(name);
        // Follows the deletion, so the rows are built from the names that remain.
        screen->updateList();
        screen->m_deleteButton->disable();
        screen->m_nameEdit->setText(L"");
        screen->m_exitButton->disable();
        screen->markCurrent();
    }
    if (_panel)
        _panel->discardTransparently();
    // enabled() fills the field blanked above with the store's current user and sets the buttons
    // for it.
    screen->enable();
    screen->show();
    if (screen->m_list->getItemsCount() == 0)
    {
        // Must come after enable(), because enabled() turns Cancel on. With no profile left there
        // is nothing to delete and nothing to go back to.
        screen->m_deleteButton->disable();
        screen->m_cancelButton->disable();
    }
    TRACE_END("void cScrollableSelectProfile::onDeleteConfirm(cView* _panel)")
}

// No profile changes, but enabled() puts the current user back in the field, so a different name
// typed before the question is replaced there.
void cScrollableSelectProfile::onDeleteCancel(cView* _panel)
{
    TRACE_BEGIN
    if (_panel)
        _panel->discardTransparently();
    if (cScrollableSelectProfile* screen = getInstance())
    {
        screen->enable();
        screen->show();
    }
    TRACE_END("void cScrollableSelectProfile::onDeleteCancel(cView* _panel)")
}

void cScrollableSelectProfile::onNameSelect(cView* _entry)
{
    TRACE_BEGIN
    cScrollableSelectProfile* screen = getInstance();
    auto* entry = dynamic_cast<cTextAnimButton*>(_entry);
    if (!screen || !entry)
        return;
    // A copy, because the row's text is read here once and the name is still needed while the
    // player is replaced.
    const WString name = entry->getText()->getText();
    screen->m_nameEdit->setText(name);
    replacePlayer(name);
    // Follows replacePlayer, since the marking depends on the store's current user.
    screen->markCurrent();
    screen->m_deleteButton->enable();
    screen->m_okButton->show();
    screen->m_okButton->setText(screen->m_stringOk);
    // The previous player is already gone, so there is nothing to cancel back to; onCancel then
    // treats Escape as OK for this name.
    screen->m_cancelButton->disable();
    TRACE_END("void cScrollableSelectProfile::onNameSelect(cView* _entry)")
}

// With no screen every character is refused, and _ch is not read.
Bool cScrollableSelectProfile::OnConfirmChar(wchar_t* _ch)
{
    cScrollableSelectProfile* screen = getInstance();
    return screen && screen->m_messages.confirmChar(*_ch, screen->m_nameEdit);
}

void cScrollableSelectProfile::onNameRefused(cView*, wchar_t _ch)
{
    if (cScrollableSelectProfile* screen = getInstance())
        screen->m_messages.refused(_ch);
}

// Sorts the name into three cases. Blank: OK and Delete off, Cancel on. Stored: OK and Delete on,
// Cancel off. New: OK carries the text for a new name, Delete is off and Cancel on.
void cScrollableSelectProfile::onNameChanged(cView*)
{
    TRACE_BEGIN
    cScrollableSelectProfile* screen = getInstance();
    if (!screen)
        return;
    screen->m_messages.nameChanged(screen->m_nameEdit);
    if (screen->getTypedName().empty())
    {
        screen->m_okButton->disable();
        screen->m_deleteButton->disable();
        screen->m_cancelButton->enable();
        return;
    }
    screen->m_okButton->show();
    screen->m_okButton->enable();
    if (screen->isNameInsideList())
    {
        screen->m_okButton->setText(screen->m_stringOk);
        screen->m_deleteButton->enable();
        screen->m_cancelButton->disable();
        return;
    }
    screen->m_okButton->setText(screen->m_stringNew);
    screen->m_deleteButton->disable();
    screen->m_cancelButton->enable();
    // Takes back the enable above when a new name would exceed the limit: with a limit of 50, 49
    // stored names leave OK on and 50 turn it off. A negative limit is raised to 0 before the
    // cast, as -1 would otherwise become a huge unsigned number.
    if (cProfile::getInstance() && storedCount() >= static_cast<UInt>(std::max(screen->m_maxProfiles, 0)))
        screen->m_okButton->disable();
    TRACE_END("void cScrollableSelectProfile::onNameChanged(cView* _nameEdit)")
}
