/*
 * Turns clicks on three buttons into static callbacks, which find the menu again through the
 * button's parent, the singleton or a data pointer. The menu either closes or steps aside for the
 * options dialog or a yes/no question, and comes back when the options close or the answer is no.
 * A yes drops the saved level and starts the shop module.
 */
#include "src/Game/GameMenu.h"

#include "engine/base/Trace.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/YesNo.h"
#include "src/Common/Shell.h"
#include "src/Common/LayoutNodes.h"
#include "src/Game/Game.h"
#include "src/Common/Options.h"

using namespace Engine;

cGameMenu::cGameMenu(cView* _parent)
    : cDialog(_parent), m_resume(new cTextAnimButton(this)), m_options(new cTextAnimButton(this)),
      m_exit(new cTextAnimButton(this))
{
    TRACE_BEGIN
    for (cTextAnimButton* button : {m_resume, m_options, m_exit})
        button->setOnClick(&cGameMenu::onButton);
    // The buttons must exist by now, as loadXML() hands them to their layout nodes.
    loadXML(cResourceManager::getInstance()->getXML("Game/GameMenu.xml"));
    TRACE_END("cGameMenu::cGameMenu(cView* _parent)")
}

cGameMenu::~cGameMenu() noexcept(false)
{
    // A question still up when the game ends goes with the menu that asked it.
    if (cView::isValid(m_question))
        DISCARD(m_question);
}

void cGameMenu::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cDialog::loadXML(_xml);
    loadChildInto(_xml, "ResumeButton", m_resume);
    loadChildInto(_xml, "OptionsButton", m_options);
    loadChildInto(_xml, "ExitButton", m_exit);
    TRACE_END("void cGameMenu::loadXML(iXML* _xml)")
}

void cGameMenu::onButton(cView* _self)
{
    TRACE_BEGIN
    cGameMenu* menu = _self ? dynamic_cast<cGameMenu*>(_self->getParent()) : nullptr;
    // A null sender, or one whose parent is not this menu, is ignored.
    if (!menu)
        return;
    if (_self == menu->m_resume)
        menu->close();
    else if (_self == menu->m_options)
    {
        menu->hideTransparently();
        // onOptionsClose() enables the game again.
        if (cGame* game = cGame::getInstance())
            game->disable();
        if (cOptions* options = cOptions::getInstance())
            options->showModal(nullptr, &cGameMenu::onOptionsClose, menu);
    }
    else if (_self == menu->m_exit)
    {
        menu->hide();
        cYesNo* question = new cYesNo(nullptr, "Ui/YesNoReturn.xml");
        // Kept for the destructor: the question has no parent, so it would not go with the menu's
        // children.
        menu->m_question = question;
        question->setOnYes(&cGameMenu::onShopOk);
        question->setOnNo(&cGameMenu::onShopCancel);
        openFaded(question);
    }
    TRACE_END("void cGameMenu::onButton(cView* _self)")
}

void cGameMenu::onShopOk(cView* _self)
{
    TRACE_BEGIN
    if (_self)
        _self->discardTransparently();
    // Deleting also marks the running level as dropped, so a save asked for while the shop starts
    // cannot bring the file back.
    if (cGame::isSaveGameExist())
        cGame::deleteSaveGame();
    if (iShell* application = iShell::getInstance())
        application->startModule(eModuleId::Shop);
    TRACE_END("void cGameMenu::onShopOk(cView* _self)")
}

void cGameMenu::onShopCancel(cView* _self)
{
    TRACE_BEGIN
    if (_self)
        _self->discardTransparently();
    if (cGameMenu* menu = getInstance())
        menu->show();
    TRACE_END("void cGameMenu::onShopCancel(cView* _self)")
}

// _data is the menu pointer given to showModal(), cast back to that same type; isValid() covers a
// menu gone by then.
void cGameMenu::onOptionsClose(void* _data)
{
    TRACE_BEGIN
    if (cGameMenu* menu = static_cast<cGameMenu*>(_data); cView::isValid(menu))
        menu->showTransparently();
    if (cGame* game = cGame::getInstance())
        game->enable();
    TRACE_END("void cGameMenu::onOptionsClose(void* _data)")
}
