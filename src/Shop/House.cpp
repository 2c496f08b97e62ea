/*
 * Runs the village houses of the shop and the yes/no panel that sells them. A click on a build
 * button makes its house the shop's selected one, starts the pulse and opens the panel; yes takes
 * the stars and builds, no drops the selection. The shop holds the selection, while the built and
 * grouped flags live both in the house and in the player, so a change has to reach both. A house's
 * look is derived from these flags in update(), which has to run again after a change. loadXML()
 * must come before the first update(), since type, colour and prerequisite steer it.
 */
#include "src/Shop/House.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/Picture.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"
#include "src/Common/Balance.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Shop/Shop.h"

using namespace Engine;

namespace
{
void ignoreClick(cView*) {}

Bool isColourOpen(UInt _colour)
{
    // A colour is open once the player has its level 0 item. Without a player it counts as closed,
    // so no build button appears.
    const cPlayer* player = cPlayer::getInstance();
    return player && player->getItemAvailable(_colour, 0);
}
} // namespace

cHouse::cHouse(cView* _parent, UInt _index)
    : cControl(_parent), m_buildButton(new cTextAnimButton(this)), m_index(_index)
{
    TRACE_BEGIN
    m_buildButton->setOnClick(&cHouse::onBuildClick);
    // These flags depend on the index alone, so they can be read before loadXML() supplies type,
    // colour and price.
    updateHouseBuilded();
    TRACE_END("cHouse::cHouse(cView* _parent, UInt _index)")
}

void cHouse::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cControl::loadXML(_xml);
    iXML* group = nullptr;
    iXML* node = nullptr;
    // The effects are just created here; update() starts them once the house is built.
    if (_xml->get("BackPyro", group) && group)
        for (UInt i = 0; group->get(i, node); ++i)
        {
            auto* effect = new cPyroEffect(this, String());
            effect->loadXML(node);
            m_effects.push_back(effect);
        }
    readAttribute(_xml, L"HouseType", m_type);
    readAttribute(_xml, L"HouseColor", m_colour);
    readAttribute(_xml, L"HouseLevel", m_level);
    readAttribute(_xml, L"HouseUpgrade", m_upgrade);
    readAttribute(_xml, L"HouseStarsCost", m_starsCost);
    readAttribute(_xml, L"HouseNeedHouse", m_needHouse);
    // The layout counts houses from 1 and uses 0 for none, while the list counts from 0. A value
    // of 3 becomes position 2, 0 becomes NoHouse, and NoHouse itself is left alone so that it is
    // not decremented into a position.
    if (m_needHouse == 0)
        m_needHouse = NoHouse;
    else if (m_needHouse != NoHouse)
        --m_needHouse;
    readAttribute(_xml, L"ButtonBuildPosition", m_buildButtonPosition);
    if (const WString& number = (*_xml)[L"numberString"]; !number.empty())
        m_numberString = number;
    // The look comes from a prototype shared by the houses of one colour, so the colour must be
    // read first: colour 2 loads "ButtonBuildProtoColor2". Position and number belong to the
    // single house and are set after the prototype is loaded.
    if (iXML* shop = cResourceManager::getInstance()->getXML("Shop/Shop.xml"))
        if (shop->get("ButtonBuildProtoColor" + toString(m_colour), node) && node)
        {
            m_buildButton->loadXML(node);
            m_buildButton->hide();
            m_buildButton->setPosition(m_buildButtonPosition);
            m_buildButton->setText(m_numberString);
        }
    if (_xml->get("Pictures", group) && group)
        for (UInt i = 0; group->get(i, node); ++i)
        {
            auto* picture = new cButtonPrototype(this);
            picture->loadXML(node);
            picture->hide();
            picture->setOnClick(&ignoreClick);
            m_pictures.push_back(picture);
        }
    TRACE_END("virtual void cHouse::loadXML(iXML* _xml)")
}

Bool cHouse::isNeedHouseBuilt() const
{
    if (m_needHouse == NoHouse)
        return true;
    const cShop* shop = cShop::getInstance();
    // With no shop the lookup also gives null, so the house is then treated as having no
    // prerequisite.
    const cHouse* needed = shop ? shop->getHouse(m_needHouse) : nullptr;
    if (!needed)
    {
        // A layout naming a house the list does not hold: no prerequisite.
        logToSyslog("House " + toString(m_index + 1) + " needs house " + toString(m_needHouse + 1) +
                    ", which the shop does not have");
        return true;
    }
    return needed->isBuilt();
}

Bool cHouse::isOffered() const
{
    // This reads the button as the last update() left it, so the answer is only as fresh as that
    // call.
    return !m_built && m_buildButton->isVisible();
}

// Works through the cases in order: built house, covered site (type 0) while the shop still has an
// unbuilt one, then type 1 houses. Until the shop has no unbuilt site left, an unbuilt type 1
// house stays blank.
void cHouse::update(Bool _showButton)
{
    TRACE_BEGIN
    if (m_built)
    {
        // The pulse must stop before showPictures(), which restores full alpha only when no pulse
        // runs; otherwise a type 1 house could stay half faded.
        setPulse(false);
        if (m_type == 0)
            hidePictures();
        else if (m_type == 1)
            showPictures();
        m_buildButton->hide();
        // The running check keeps repeated updates from restarting an effect.
        for (cPyroEffect* effect : m_effects)
            if (!effect->isRunning())
                effect->start(0.0f, false, nullptr, nullptr);
        return;
    }
    for (cPyroEffect* effect : m_effects)
        effect->setRunning(false);
    // Everything is hidden first, so a branch that returns early leaves the house blank and the
    // others show just what they need.
    m_buildButton->hide();
    hidePictures();
    const cShop* shop = cShop::getInstance();
    if (shop && shop->hasUnbuiltSite())
    {
        if (m_type != 0)
            return;
        if (!isColourOpen(m_colour) || !isNeedHouseBuilt())
        {
            // A site that cannot be bought yet keeps its cover but gets no button.
            showPictures();
            return;
        }
        if (_showButton)
        {
            m_buildButton->show();
            setGroupped(true);
            // The pulse is set before showPictures() below, which reads it to decide whether to
            // reset the alpha.
            setPulse(m_selected);
        }
        showPictures();
        return;
    }
    if (m_type != 1 || !isColourOpen(m_colour) || !isNeedHouseBuilt() || !_showButton)
        return;
    m_buildButton->show();
    setGroupped(true);
    setPulse(m_selected);
    // An unselected type 1 house shows its button alone; the pictures appear as a pulsing preview
    // while it is selected.
    if (m_selected)
        showPictures();
    TRACE_END("void cHouse::update(Bool _showButton)")
}

void cHouse::updateHouseBuilded()
{
    // Without a player both flags keep their present values.
    if (const cPlayer* player = cPlayer::getInstance())
    {
        m_built = player->getHouseBuilded(m_index);
        m_grouped = player->getHouseGrupped(m_index);
    }
}

void cHouse::hovered()
{
    m_selected = true;
    update(true);
}

void cHouse::unhovered()
{
    m_selected = false;
    // Passing true keeps the build button on a deselected house, as long as the house still meets
    // the other conditions.
    update(true);
}

void cHouse::showPictures()
{
    for (cButtonPrototype* picture : m_pictures)
    {
        picture->show();
        // While the pulse runs, process() owns the alpha, and a reset here would make the picture
        // flash.
        if (!m_pulsing)
            picture->setAlpha(1.0f);
    }
}

void cHouse::hidePictures()
{
    for (cButtonPrototype* picture : m_pictures)
        picture->hide();
}

void cHouse::setPulse(Bool _on)
{
    m_pulsing = _on;
    // A type 0 cover is already visible, so its pulse begins by fading out; a type 1 house was
    // hidden, so it begins by fading in.
    if (m_type == 0)
        m_rising = false;
    else if (m_type == 1)
        m_rising = true;
}

void cHouse::setGroupped(Bool _grouped)
{
    m_grouped = _grouped;
    if (cPlayer* player = cPlayer::getInstance())
        player->setHouseGrupped(m_index, _grouped);
}

void cHouse::process()
{
    if (!m_pulsing)
        return;
    m_elapsed += cTimer::getInstance()->getFrameTime();
    // Each half period turns the direction around. On the turning frame the alpha keeps its last
    // value.
    if (m_elapsed > m_halfPeriod)
    {
        m_elapsed = 0.0f;
        m_rising = !m_rising;
    }
    else
    {
        // The alpha moves in a straight line between the limits. With limits 0 and 1, a half
        // period of 1 second and 0.25 seconds elapsed, it is 0.25 when rising and 0.75 when
        // falling.
        const Float part = (m_high - m_low) * m_elapsed / m_halfPeriod;
        m_alpha = m_rising ? m_low + part : m_high - part;
    }
    for (cButtonPrototype* picture : m_pictures)
        picture->setAlpha(m_alpha);
}

// Sets m_built first because unhovered() further down calls update(), which then takes the built
// branch and so ends the pulse, removes the button and starts the effects. Payment is the caller's
// job.
void cHouse::build()
{
    TRACE_BEGIN
    m_built = true;
    setGroupped(false);
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("BuildHouse");
    cShop* shop = cShop::getInstance();
    if (shop)
    {
        if (cHouse* selected = shop->getSelectedHouse())
            selected->unhovered();
        shop->clearSelectedHouse();
    }
    if (cHousePanel* panel = cHousePanel::getInstance())
        panel->hidePanel();
    if (cPlayer* player = cPlayer::getInstance())
        player->setHouseBuilded(m_index, true);
    const cBalance* balance = cBalance::getInstance();
    // The step must lie within the balance's range before its entry is read.
    if (!shop || !balance || m_upgrade > balance->getMaxUpgrade(m_colour, m_level))
        return;
    const UInt need = balance->getUpgrade(m_colour, m_level, m_upgrade).NeedHouseCount;
    // The test is for equality, so the panel appears for the house that completes the step: with 3
    // needed, the third house shows it and a fourth does not. A need of 0 shows nothing.
    if (need != 0 && shop->countBuiltHouses(m_colour, m_level, m_upgrade) == need)
        shop->showUnlockUpgradePanel(m_colour);
    TRACE_END("void cHouse::build()")
}

void cHouse::onBuildClick(cView* _sender)
{
    // The handler is static, so the house is found as the parent of the clicked button.
    TRACE_BEGIN
    auto* house = dynamic_cast<cHouse*>(_sender ? _sender->getParent() : nullptr);
    cShop* shop = cShop::getInstance();
    if (!house || !shop || house->m_built)
        return;
    if (cHouse* selected = shop->getSelectedHouse())
        selected->unhovered();
    // The panel's yes acts on the shop's selected house and not on the panel's index, so the
    // selection is made before the panel opens.
    shop->selectHouse(house->m_index);
    house->hovered();
    if (cHousePanel* panel = cHousePanel::getInstance())
        panel->showPanel(house->m_index);
    TRACE_END("static void cHouse::onBuildClick(cView* _sender)")
}

// The house panel.

cHousePanel::cHousePanel(cView* _parent)
    : cBorder(_parent), m_yes(new cTextAnimButton(this)), m_no(new cAnimButton(this)), m_textType0(nullptr),
      m_textType1(nullptr)
{
    setOverlay(eOverlay::Blocking);
    m_yes->setOnClick(&cHousePanel::onYes);
    m_no->setOnClick(&cHousePanel::onNo);
    m_textType0 = new cTextLine(this);
    m_textType1 = new cTextLine(this);
}

void cHousePanel::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBorder::loadXML(_xml);
    iXML* node = nullptr;
    if (_xml->get("YesButton", node) && node)
    {
        m_yes->loadXML(node);
        m_priceLook.loadXML(node, m_yes);
    }
    if (_xml->get("NoButton", node) && node)
        m_no->loadXML(node);
    if (_xml->get("TextType0", node) && node)
        m_textType0->loadXML(node);
    if (_xml->get("TextType1", node) && node)
        m_textType1->loadXML(node);
    m_textType0->hide();
    m_textType1->hide();
    iXML* faces = nullptr;
    if (_xml->get("ElementFaces", faces) && faces)
    {
        const UInt count = faces->getChildCount();
        // Names are tried up to the child count and gaps are skipped, so a face's place in the
        // list can differ from its number: without FaceColor1, FaceColor2 lands at position 1.
        for (UInt i = 0; i < count; ++i)
            if (faces->get("FaceColor" + toString(i), node) && node)
            {
                auto* face = new cPicture(this);
                face->loadXML(node);
                face->hide();
                m_faces.push_back(face);
            }
    }
    TRACE_END("virtual void cHousePanel::loadXML(iXML* _xml)")
}

// Fills in the house before showing the panel, then binds the answer keys; hidePanel() is the
// counterpart that releases them.
void cHousePanel::showPanel(UInt _index)
{
    TRACE_BEGIN
    setHouse(_index);
    show();
    cButtonPrototype::bindAnswerKeys(m_yes, m_no);
    TRACE_END("void cHousePanel::showPanel(UInt _index)")
}

void cHousePanel::hidePanel()
{
    cButtonPrototype::unbindAnswerKeys(m_yes, m_no);
    hide();
}

cHousePanel::~cHousePanel() noexcept(false)
{
    // The panel can be destroyed while open, and the keys must not go on pointing to its buttons.
    cButtonPrototype::unbindAnswerKeys(m_yes, m_no);
}

void cHousePanel::setHouse(UInt _index)
{
    TRACE_BEGIN
    const cShop* shop = cShop::getInstance();
    const cHouse* house = shop ? shop->getHouse(_index) : nullptr;
    if (!house)
        return;
    // This copy of the price is what onYes() charges.
    m_cost = house->getStarsCost();
    m_colour = house->getColour();
    m_level = house->getLevel();
    m_upgrade = house->getUpgrade();
    if (house->getHouseType() == 0)
    {
        m_textType0->show();
        m_textType1->hide();
    }
    else
    {
        m_textType0->hide();
        m_textType1->show();
    }
    const cPlayer* player = cPlayer::getInstance();
    // Without a player the price is shown as for someone with 0 stars.
    m_priceLook.show(m_yes, m_cost, player ? player->getStars() : 0);
    for (cPicture* face : m_faces)
        face->hide();
    TRACE_END("void cHousePanel::setHouse(UInt _index)")
}

void cHousePanel::onYes(cView* _sender)
{
    TRACE_BEGIN(void) _sender;
    cHousePanel* panel = getInstance();
    cShop* shop = cShop::getInstance();
    cPlayer* player = cPlayer::getInstance();
    cHouse* house = shop ? shop->getSelectedHouse() : nullptr;
    if (!panel || !house || !player)
        return;
    const ULong stars = player->getStars();
    // The amounts are unsigned, so 3 minus 5 would wrap to a huge number; the check has to come
    // before the subtraction. Having exactly the price is enough. On a shortage the panel stays
    // open.
    if (stars < panel->m_cost)
    {
        shop->playNotEnoughStarsAnimation();
        return;
    }
    player->setStars(stars - panel->m_cost);
    // build() clears the selection and hides the panel; the group and the shop are refreshed
    // afterwards so that they see the new house.
    house->build();
    shop->updateHouseGroup();
    shop->update();
    TRACE_END("static void cHousePanel::onYes(cView* _sender)")
}

void cHousePanel::onNo(cView* _sender)
{
    TRACE_BEGIN(void) _sender;
    cShop* shop = cShop::getInstance();
    if (shop)
    {
        // The house has to be deselected before the shop forgets which one it was.
        if (cHouse* selected = shop->getSelectedHouse())
            selected->unhovered();
        shop->clearSelectedHouse();
    }
    if (cHousePanel* panel = getInstance())
        panel->hidePanel();
    TRACE_END("static void cHousePanel::onNo(cView* _sender)")
}
