/*
 * Offers packs of extra budget for stars and sends a bought one flying to the level's time bar.
 * Loading the layout creates a button per pack and records its amount and price in a map, which a
 * click later uses to find what was bought. updatePacks sets the star count and each button's
 * state from the player, so it has to follow whatever changes the stars. The flight and the
 * landing are shared with cBuyStepsPanel.
 */
#include "src/Game/BuyTimeDialog.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/TextButton.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/CurrencyText.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/Player.h"
#include "src/Common/ScrollableList.h"
#include "src/Game/BuyStepsPanel.h"
#include "src/Game/Game.h"

using namespace Engine;

cBuyTimeDialog::cBuyTimeDialog(cView* _parent)
    : cDialog(_parent), m_backButton(new cTextAnimButton(this)), m_list(new cScrollableList(this)),
      m_starsText(new cCurrencyText(this))
{
    TRACE_BEGIN
    m_backButton->setOnClick(&cBuyTimeDialog::onButton);
    loadXML(cResourceManager::getInstance()->getXML("Game/BuyTimeDialog.xml"));
    TRACE_END("cBuyTimeDialog::cBuyTimeDialog(cView* _parent)")
}

cBuyTimeDialog::~cBuyTimeDialog() noexcept(false)
{
    m_packs.clear();
}

void cBuyTimeDialog::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    readAttribute(_xml, L"EffectMoveSpeed", m_effectMoveSpeed);
    loadChildInto(_xml, "BackButton", m_backButton);
    loadChildInto(_xml, "List", m_list);
    loadChildInto(_xml, "CoinsText", m_starsText);
    // The layout decides how many packs there are: each child node of "BuyButtons" becomes a
    // button, a map entry and a list item.
    forEachChildOf(_xml, "BuyButtons",
                   [this](iXML* _node)
                   {
                       cCompositeButton* button = new cCompositeButton(this);
                       button->setOnClick(&cBuyTimeDialog::onButton);
                       button->loadXML(_node);
                       // A pack without its numbers adds nothing and costs nothing.
                       sPack pack;
                       readAttribute(_node, L"Packs", pack.amount);
                       readAttribute(_node, L"Price", pack.price);
                       m_packs[button] = pack;
                       m_list->addItem(button);
                   });
    // Needs the map filled above, or no button would get its state.
    updatePacks();
    // Moves the displayed count straight to the new value, so the first showing does not start
    // from an old one.
    m_starsText->setCurrent(m_starsText->getValue());
    cDialog::loadXML(_xml);
    TRACE_END("void cBuyTimeDialog::loadXML(iXML* _xml)")
}

void cBuyTimeDialog::updatePacks()
{
    TRACE_BEGIN
    const cPlayer* player = cPlayer::getInstance();
    const ULong stars = player ? player->getStars() : 0;
    m_starsText->setValue(stars);
    // The value is already set to 0 when there is no player; the buttons then keep the state they
    // had.
    if (!player || m_packs.empty())
        return;
    m_starsText->setText(toWString(stars));
    for (const auto& [button, pack] : m_packs)
    {
        // A price equal to the stars is affordable: with 10 stars a pack for 10 is on and one for
        // 11 is off.
        const Bool affordable = pack.price <= stars;
        if (affordable && !button->isEnabled())
            button->enable();
        else if (!affordable && button->isEnabled())
            button->disable();
    }
    TRACE_END("void cBuyTimeDialog::updatePacks()")
}

void cBuyTimeDialog::show()
{
    TRACE_BEGIN
    cDialog::show();
    updatePacks();
    // The stars may have changed while the dialog was hidden; the displayed count takes them over
    // at once.
    m_starsText->setCurrent(m_starsText->getValue());
    TRACE_END("void cBuyTimeDialog::show()")
}

void cBuyTimeDialog::enabled()
{
    TRACE_BEGIN
    cDialog::enabled();
    // Unlike show(), this sets only the value and leaves the displayed count to follow.
    updatePacks();
    TRACE_END("void cBuyTimeDialog::enabled()")
}

void cBuyTimeDialog::onButton(cView* _self)
{
    TRACE_BEGIN
    cBuyTimeDialog* dialog = getInstance();
    if (!dialog)
        return;
    if (_self == dialog->m_backButton)
    {
        dialog->close();
        return;
    }
    cCompositeButton* button = dynamic_cast<cCompositeButton*>(_self);
    // A view that is no pack button ends up at end() and is ignored.
    const auto found = button ? dialog->m_packs.find(button) : dialog->m_packs.end();
    if (found == dialog->m_packs.end())
        return;
    const sPack pack = found->second;
    cPlayer* player = cPlayer::getInstance();
    // Without a level nothing is charged, as there would be no time bar to fly to. The stars are
    // compared again because the unsigned subtraction below must not wrap.
    if (player && cGame::getInstance() && player->getStars() >= pack.price)
    {
        player->setStars(player->getStars() - pack.price);
        flyStepsToTimeBar(found->first->getPosition(), dialog->m_effectMoveSpeed, pack.amount, &cBuyTimeDialog::onEffect);
    }
    dialog->updatePacks();
    TRACE_END("void cBuyTimeDialog::onButton(cView* _self)")
}

void cBuyTimeDialog::onEffect(void* _data)
{
    // False asks for an animated change, where the steps panel adds its amount immediately.
    takeFlownSteps(_data, false);
}
