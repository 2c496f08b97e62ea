/*
 * Fills a back button and a version line from the layout, then writes the program's file version
 * into the line's text. While enabled, the screen is registered for processing and holds the
 * Escape key; disabled undoes both. The button and the key share one handler, which swaps this
 * screen for the main menu.
 */
#include "src/MainMenu/Credits.h"

#include "engine/base/ErrorReport.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/Registry.h"
#include "engine/UI/TextLine.h"
#include "src/Common/AchievementManager.h"
#include "src/MainMenu/MainMenu.h"

using namespace Engine;

namespace
{
const eControl ESCAPE = eControl(1);
}

cCredits::cCredits(cView* _parent) : cBack(_parent), m_backButton(new cAnimButton(this)), m_version(new cTextLine(this))
{
    TRACE_BEGIN
    setOverlay(eOverlay::Blocking);
    m_backButton->setOnClick(&cCredits::onButton);
    loadXML(cResourceManager::getInstance()->getXML("MainMenu/Credits.xml"));
    TRACE_END("cCredits::cCredits(cView* _parents)")
}

void cCredits::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    iXML* node = nullptr;
    if (_xml->get("BackButton", node) && node)
        m_backButton->loadXML(node);
    // Cleared so that the check below cannot pass on the back button's node.
    node = nullptr;
    if (_xml->get("Version", node) && node)
        m_version->loadXML(node);
    // Runs after the layout is read, because the placeholder comes from there. With version 1.2,
    // "v. %ver%" becomes "v. 1.2"; a text without the placeholder is set back unchanged.
    WString text = m_version->getText();
    replaceAll(text, L"%ver%", getFileVersion());
    m_version->setText(text);
    TRACE_END("void cCredits::loadXML(iXML* _xml)")
}

void cCredits::enabled()
{
    TRACE_BEGIN
    UI::addToProcess(this);
    if (cInput* input = cInput::getInstance())
        input->bind(ESCAPE, &cCredits::onButton, this);
    if (cAchievementManager* achievements = cAchievementManager::getInstance())
        achievements->hideAchievements();
    TRACE_END("void cCredits::enabled()")
}

void cCredits::disabled()
{
    TRACE_BEGIN
    if (cInput* input = cInput::getInstance())
        input->unbind(ESCAPE, {&cCredits::onButton, this});
    UI::removeFromProcess(this);
    TRACE_END("void cCredits::disabled()")
}

// The sender is ignored, since a click and the key pass different views; the screen is found
// through its singleton instead.
void cCredits::onButton(cView*)
{
    TRACE_BEGIN
    if (cCredits* credits = getInstance())
        credits->hide();
    if (cMainMenu* menu = cMainMenu::getInstance())
        menu->show();
    TRACE_END("void cCredits::onButton(cView* _self)")
}
