/*
 * Clones one hidden model panel per achievement record, fills the clone and hands it to a
 * scrolling list, so the layout describes a single panel. The constructor creates the child views
 * first and then calls loadXML, which fills them and builds the rows. openScreen is the way in: it
 * shows the screen and sets each row to opened or not from the player's flags. The Escape binding
 * is held only between enabled and disabled, and both Escape and the back button end in onClose.
 */
#include "src/MainMenu/Achivements.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/TextLine.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/Player.h"
#include "src/MainMenu/MainMenu.h"

using namespace Engine;

namespace
{
const eControl ESCAPE = eControl(1);
} // namespace

cAchivements::cAchivementPanel::cAchivementPanel(cView* _parent)
    : cListItem<cPicture>(_parent), m_icon(new cPicture(this)), m_description(new cMultilineText(this)),
      m_title(new cTextLine(this))
{
}

// Each child is cloned as well, so a text or picture set on the copy leaves the model untouched.
// m_backgrounds is missing from the initialiser list on purpose of the body below: it starts empty
// and takes only fresh copies, not the model's pointers.
cAchivements::cAchivementPanel::cAchivementPanel(const cAchivementPanel& _source)
    : cListItem<cPicture>(_source), m_id(_source.m_id), m_icon(new cPicture(*_source.m_icon)),
      m_description(new cMultilineText(*_source.m_description)), m_title(new cTextLine(*_source.m_title))
{
    TRACE_BEGIN
    // Copies start beside their models: they move under the new panel.
    m_icon->setParent(this);
    m_description->setParent(this);
    m_title->setParent(this);
    // The cast holds because loadXML and this constructor put nothing but cPicture objects into
    // the set.
    for (cView* background : _source.m_backgrounds)
    {
        auto* copy = new cPicture(*static_cast<cPicture*>(background));
        copy->setParent(this);
        m_backgrounds.insert(copy);
    }
    TRACE_END("cAchivements::cAchivementPanel::cAchivementPanel(const cAchivementPanel& _source)")
}

void cAchivements::cAchivementPanel::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    loadChildInto(_xml, "AchivIcon", m_icon);
    loadChildInto(_xml, "InfoText", m_description);
    loadChildInto(_xml, "CaptionText", m_title);
    forEachChildOf(_xml, "Background",
                   [this](iXML* _node)
                   {
                       auto* background = new cPicture(this);
                       background->loadXML(_node);
                       m_backgrounds.insert(background);
                   });
    update();
    TRACE_END("void cAchivements::cAchivementPanel::loadXML(iXML* _xml)")
}

void cAchivements::cAchivementPanel::setInfoText(const WString& _text)
{
    m_description->setText(_text, false);
}

void cAchivements::cAchivementPanel::setCaption(const WString& _text)
{
    m_title->setText(_text);
}

void cAchivements::cAchivementPanel::setIcon(const String& _picture)
{
    TRACE_BEGIN
    m_icon->setPicture(_picture);
    TRACE_END("void cAchivements::cAchivementPanel::setIcon(const String& _picture)")
}

// Only the frame and the icon change; the title and the description stay readable for an
// achievement not yet opened.
void cAchivements::cAchivementPanel::setOpened(Bool _opened)
{
    TRACE_BEGIN
    setAnimFrame(_opened ? 0 : 1);
    if (_opened)
        m_icon->show();
    else
        m_icon->hide();
    TRACE_END("void cAchivements::cAchivementPanel::setOpened(Bool _opened)")
}

cAchivements::cAchivements(cView* _parent)
    : cBack(_parent), m_backButton(new cAnimButton(this)), m_list(nullptr), m_prototype(new cAchivementPanel(this))
{
    TRACE_BEGIN
    setOverlay(eOverlay::Blocking);
    m_list = new cScrollableList(this);
    m_backButton->setOnClick(&cAchivements::onButtonClick);
    // Has to come last: loadXML writes into the button, the list and the model made above.
    loadXML(cResourceManager::getInstance()->getXML("MainMenu/Achivements.xml"));
    TRACE_END("cAchivements::cAchivements(cView* _parent)")
}

void cAchivements::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    loadChildInto(_xml, "BackButton", m_backButton);
    loadChildInto(_xml, "List", m_list);
    loadChildInto(_xml, "AchivementPanel", m_prototype);
    // The model is not a row itself, so it stays hidden while its copies are shown one by one.
    m_prototype->hide();
    const cAchievementManager* manager = cAchievementManager::getInstance();
    // Without a manager the condition fails at once and the list stays empty.
    for (Int id = 0; manager && id < ACHIEVEMENTS_COUNT; ++id)
    {
        const sAchievement record = manager->getAchievementInfo(eAchievement(id));
        // An id outside the range marks a record that gets no row. If only the record for id 2 is
        // skipped, the row for id 3 sits at position 2.
        if (record.id >= ACHIEVEMENTS_COUNT)
            continue;
        // Copied only after the model has read its layout, since the copy takes its look and
        // children from there.
        auto* panel = new cAchivementPanel(*m_prototype);
        panel->setId(record.id);
        panel->setInfoText(record.text);
        panel->setCaption(record.caption);
        panel->setIcon(record.icon);
        // Shown before the list takes it, so that the list hides it again when it lies outside the window.
        panel->show();
        m_list->addItem(panel);
        m_panels.insert(panel);
    }
    TRACE_END("void cAchivements::loadXML(iXML* _xml)")
}

// The panel's own update is empty; the call is virtual, so a derived panel can refresh itself
// here.
void cAchivements::update()
{
    TRACE_BEGIN
    for (cView* panel : m_panels)
        static_cast<cAchivementPanel*>(panel)->update();
    TRACE_END("void cAchivements::update()")
}

void cAchivements::openScreen()
{
    TRACE_BEGIN
    show();
    if (cAchievementManager* manager = cAchievementManager::getInstance())
        manager->hideAchievements();
    // With no player the rows keep the state they had before.
    const cPlayer* player = cPlayer::getInstance();
    if (player && m_list)
    {
        // Each panel shows its own achievement: after an id the file lacks, positions and ids differ.
        for (UInt i = 0; i < m_list->getItemsCount(); ++i)
            if (auto* panel = dynamic_cast<cAchivementPanel*>(m_list->getItem(i)))
                panel->setOpened(player->getAchieveTaked(UInt(panel->getId())));
    }
    update();
    TRACE_END("void cAchivements::openScreen()")
}

void cAchivements::enabled()
{
    TRACE_BEGIN
    cBack::enabled();
    if (cInput* input = cInput::getInstance())
        input->bind(ESCAPE, &cAchivements::onClose, this);
    TRACE_END("void cAchivements::enabled()")
}

// Unbinds the same handler and object that enabled bound, so Escape no longer reaches this screen
// once it is disabled.
void cAchivements::disabled()
{
    TRACE_BEGIN
    if (cInput* input = cInput::getInstance())
        input->unbind(ESCAPE, {&cAchivements::onClose, this});
    cBack::disabled();
    TRACE_END("void cAchivements::disabled()")
}

void cAchivements::onButtonClick(cView* _self)
{
    TRACE_BEGIN
    cAchivements* screen = getInstance();
    // Passes the screen and not the button, because onClose hides whatever view it is given.
    if (screen && _self == screen->m_backButton)
        onClose(screen);
    TRACE_END("void cAchivements::onButtonClick(cView* _self)")
}

// The view arrives as a plain pointer, so it is checked before use; the menu is shown even when
// the screen is already gone.
void cAchivements::onClose(cView* _self)
{
    TRACE_BEGIN
    if (cView::isValid(_self))
        _self->hide();
    if (cMainMenu* menu = cMainMenu::getInstance())
        menu->show();
    TRACE_END("void cAchivements::onButtonClick(cView* _self)")
}
