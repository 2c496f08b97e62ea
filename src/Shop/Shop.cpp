/*
 * Builds the shop screen from its layout, replays onto it what the player has earned, and runs its
 * houses, monuments, counters and button locks. The constructor creates the children first and
 * then has loadXML place them. An entry goes through resetShop, which sets the counters to the
 * last stored values, picks the current monument and works out the stages still to be shown, then
 * calls update to move everything to the present values. showShop marks the shop as on screen, and
 * the first hid after it stores the values the next entry counts from. Click handlers are static
 * and find the shop through its singleton.
 */
#include "src/Shop/Shop.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/graphics/Graphics.h"
#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Border.h"
#include "engine/UI/Button.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"
#include "src/Common/Shell.h"
#include "src/Common/Balance.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/CurrencyText.h"
#include "src/Common/GameSounds.h"
#include "src/Common/HeartsButton.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/Player.h"
#include "src/Common/RollingMoveTask.h"
#include "src/Effects/AlphaRecursive.h"
#include "src/Common/EffectsManager.h"
#include "src/Shop/Enemy.h"
#include "src/Shop/House.h"
#include "src/Shop/Pyramid.h"
#include "src/Shop/Scroll.h"
#include "src/Shop/ShopModule.h"
#include "src/Tutorial/Tutorials.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace Engine;

namespace
{
/// n of a child named "House<n>", n from 1 to 99999 in plain digits; 0 for any other name. A number of
/// 100000 and up would reach the value that marks "no house needed".
UInt houseNumber(const String& _name)
{
    // The length test comes first, so the read of the first digit stays inside the name. "House"
    // alone, "House07" and "House123456" all give 0.
    const String prefix = "House";
    if (_name.size() <= prefix.size() || _name.size() > prefix.size() + 5 || _name.compare(0, prefix.size(), prefix) != 0 ||
        _name[prefix.size()] == '0')
        return 0;
    UInt number = 0;
    for (std::size_t i = prefix.size(); i < _name.size(); ++i)
    {
        if (_name[i] < '0' || _name[i] > '9')
            return 0;
        // "House12" gives 1 after the first digit and 1 * 10 + 2 = 12 after the second. Five
        // digits at most keep this far from overflow.
        number = number * 10 + static_cast<UInt>(_name[i] - '0');
    }
    return number;
}
} // namespace

// The children loadXML dereferences without a null test, such as the panel, the texts and the
// monuments, must exist before the layout is read at the end. A child added there has to be
// created above that call.
cShop::cShop(cView* _parent) : cBack(_parent), m_housePanel(nullptr), m_controlsLayer(nullptr)
{
    TRACE_BEGIN
    const cBalance* balance = cBalance::getInstance();
    // The balance fixes the number of monuments. Without it the list is empty, and the loops over
    // monuments here and in loadXML do nothing.
    m_pyramids.assign(balance ? balance->getActsCount() : 0, nullptr);
    for (UInt c = 0; c < ElementsCount; ++c)
    {
        auto* button = new cCompositeButton(this);
        button->setOnClick(&cShop::onElementButtonClick);
        button->setUserIndex(c);
        m_elementButtons[c] = button;
        m_elementShadows[c] = new cPicture(button);
        // The entry in m_elementSouls stays null when there is no effects manager or it yields no
        // such effect, so users of getElementSoul must allow for null.
        if (cEffectsManager* effects = cEffectsManager::getInstance())
            if (auto* soul = effects->createEffect<cPyroEffect>("ElementSoul"))
            {
                soul->setParent(this);
                soul->hide();
                soul->enable();
                m_elementSouls[c] = soul;
            }
    }
    // Created ahead of the menu button, the counters and the hearts button, which take it as their
    // parent.
    m_controlsLayer = new cBack(this);
    for (UInt a = 0; a < m_pyramids.size(); ++a)
    {
        iPyramid* monument;
        // The last act gets the calendar and the acts before it get pyramids: with 4 acts, indices
        // 0 to 2 are pyramids and 3 is the calendar. Writing a + 1 on the left avoids subtracting
        // from an unsigned size.
        if (a + 1 < m_pyramids.size())
        {
            monument = new cPyramid(this);
            monument->setOnBuild(&cShop::onBuildPyramidStage);
            monument->setName("PyramidLightning" + toString(a));
        }
        else
        {
            monument = new cCalendar(this);
            monument->setOnBuild(&cShop::onBuildCalendarStage);
        }
        m_pyramids[a] = monument;
    }
    m_unbrokenCalendar = new cUnbrokenCalendar(this);
    m_photoButton = new cAnimButton(this);
    m_photoButton->setOnClick(&cShop::onButtonFotoClick);
    m_photoPicture = new cAnimButton(this);
    m_photoPicture->setOnClick(&cShop::onButtonFotoPictureClick);
    // The photo covers the shop: while it is up a click only puts it away.
    m_photoPicture->setOverlay(eOverlay::Blocking);
    m_menuButton = new cAnimButton(m_controlsLayer);
    m_menuButton->setOnClick(&cShop::onButtonClick);
    m_scoresText = new cCurrencyText(m_controlsLayer);
    for (UInt p = 0; p < PlacesCount; ++p)
    {
        m_placeButtons[p] = new cButtonPrototype(this);
        m_placeButtons[p]->setUserIndex(p);
        // Places 0 to 2 belong to pyramids and the last one, 3, to the calendar. loadXML relies on
        // the same order when it hands out the place layouts.
        m_placeButtons[p]->setOnClick(p + 1 < PlacesCount ? &cShop::onPyramidPlaceClick : &cShop::onCalendarPlaceClick);
    }
    m_starsText = new cCurrencyText(m_controlsLayer);
    m_enemyTooltip = new cBorder(this);
    m_nextStageText = new cTextLine(this);
    m_housePanel = new cHousePanel(this);
    m_enemyShadow = new cPicture(this);
    loadXML(cResourceManager::getInstance()->getXML("Shop/Shop.xml"));
    takeHeartsButton();
    absoluteEnable();
    if (const cPlayer* player = cPlayer::getInstance())
        m_groupedHouses = player->getHouseGruppedCount();
    TRACE_END("cShop::cShop(cView* _parent) reading Shop/Shop.xml")
}

cShop::~cShop() noexcept(false)
{
    // The photo may still be up when the shop goes, so its key binding is dropped before the
    // picture is. The last values are stored here too, but unlike storeLastValues this does not
    // call cPlayer::save.
    TRACE_BEGIN
    cButtonPrototype::unbindAnswerKeys(nullptr, m_photoPicture);
    if (cPlayer* player = cPlayer::getInstance())
    {
        player->setLastStars(player->getStars());
        player->setLastScores(player->getScores());
        player->setLastCoins(player->getCoins());
    }
    TRACE_END_UNLESS_UNWINDING("cShop::~cShop()")
}

void cShop::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    loadChildInto(_xml, "HousePanel", m_housePanel);
    m_housePanel->hide();
    loadChildInto(_xml, "PyramidPlaceButton1", m_placeButtons[0]);
    loadChildInto(_xml, "PyramidPlaceButton2", m_placeButtons[1]);
    loadChildInto(_xml, "PyramidPlaceButton3", m_placeButtons[2]);
    loadChildInto(_xml, "CalendarPlaceButton", m_placeButtons[3]);
    readAttribute(_xml, L"VorrelAnimSpeed", m_vorrelAnimSpeed);
    readAttribute(_xml, L"VorrelAnimAmplitude", m_vorrelAnimAmplitude);
    readAttribute(_xml, L"MaxHousesInGroup", m_maxHousesInGroup);
    iXML* node = nullptr;
    for (UInt c = 0; c < ElementsCount; ++c)
    {
        // A statue without a node is skipped and keeps the state the constructor gave it, with a
        // zero base position and phase.
        if (!_xml->get("Element" + toString(c + 1) + "Button", node) || !node)
            continue;
        cCompositeButton* button = m_elementButtons[c];
        button->loadXML(node);
        button->setUserIndex(c);
        // The resting place is kept before the sine offset is added, so later offsets can start
        // from it instead of piling up. With the default amplitude of 3, phase 0 leaves the statue
        // at its base and a phase near 1.57 adds 3 to its y.
        m_elementBasePositions[c] = button->getPosition();
        m_elementPhases[c] = 3.14f * static_cast<Float>(nextRandom()) / 32767.0f;
        button->setPosition(
            Vector2(m_elementBasePositions[c].x,
                    m_elementBasePositions[c].y + m_vorrelAnimAmplitude * std::sin(m_elementPhases[c])));
        iXML* shadow = nullptr;
        if (node->get("BackPictureShadow", shadow) && shadow)
        {
            m_elementShadows[c]->loadXML(shadow);
            m_shadowPositions[c] = m_elementShadows[c]->getPosition();
            m_shadowSizes[c] = m_elementShadows[c]->getSize();
            m_elementShadows[c]->show();
        }
    }
    loadChildInto(_xml, "NibiruShadow", m_enemyShadow);
    loadChildInto(_xml, "Calendar", m_unbrokenCalendar);
    m_enemyTooltip->hide();
    loadChildInto(_xml, "ButtonPhoto", m_photoButton);
    m_photoButton->show();
    loadChildInto(_xml, "ButtonPhotoPicture", m_photoPicture);
    m_photoPicture->hide();
    loadChildInto(_xml, "ControlsLayer", m_controlsLayer);
    loadChildInto(_xml, "MenuButton", m_menuButton);
    loadChildInto(_xml, "StarsText", m_starsText);
    if (cGameSounds* sounds = cGameSounds::getInstance())
        m_starsText->setChangeSound(sounds->createSound("StarsGet", false, false), 1.0f);
    loadChildInto(_xml, "ScoresText", m_scoresText);
    loadChildInto(_xml, "NibiruTooltip", m_enemyTooltip);
    m_enemyTooltip->hide();
    loadChildInto(_xml, "NextStageText", m_nextStageText);
    // The layout's text is a template. It is kept here because updateNextStage overwrites the
    // shown text with the numbers filled in.
    m_nextStageFormat = m_nextStageText->getText();
    m_nextStageText->hide();
    for (UInt a = 0; a < m_pyramids.size(); ++a)
    {
        // Layout names count from 1, the list from 0. Unlike a missing statue, a missing monument
        // stops the loading with an exception; the calendar is read here as well, under the last
        // number.
        const String name = "Pyramid" + toString(a + 1);
        if (!_xml->get(name, node) || !node)
            throw cString(name + " not found!");
        m_pyramids[a]->loadXML(node);
        m_pyramids[a]->enable();
    }
    iXML* houses = nullptr;
    if (_xml->get("Houses", houses) && houses)
    {
        // Each "House<n>" child is house n, whichever numbers the layout leaves out: its index n - 1 keys
        // the player's records and every lookup, and the list runs by number.
        m_housesCount = houses->getChildCount();
        // The map puts the houses in number order whatever their order in the layout, and emplace
        // leaves an existing key alone. "House3" listed before "House1" gives list places 0 and 1
        // with indices 0 and 2.
        std::map<UInt, iXML*> numbered;
        String name;
        for (UInt i = 0; houses->get(i, node, &name); ++i)
            if (const UInt number = houseNumber(name); number > 0 && node)
                numbered.emplace(number, node); // the first of a number counts
        for (const auto& [number, houseNode] : numbered)
        {
            auto* house = new cHouse(this, number - 1);
            house->loadXML(houseNode);
            m_houses.push_back(house);
        }
    }
    // Needs both the houses and MaxHousesInGroup, so it comes after they are read.
    updateHouseGroup();
    TRACE_END("virtual void cShop::loadXML(iXML* _xml)")
}

// The hearts button is a singleton that may hang under another view, so the stored pointer is
// fetched anew, moved under the controls layer and given this shop's click handler. After this
// call m_heartsButton is not null, which the lock methods count on.
void cShop::takeHeartsButton()
{
    TRACE_BEGIN
    m_heartsButton = cHeartsButton::getInstance();
    if (!m_heartsButton)
        m_heartsButton = new cHeartsButton(m_controlsLayer);
    else if (m_heartsButton->getParent() != m_controlsLayer)
        m_heartsButton->setParent(m_controlsLayer);
    m_heartsButton->setOnClick(&cShop::onButtonClick);
    TRACE_END("void cShop::takeHeartsButton()")
}

void cShop::showShop()
{
    TRACE_BEGIN
    show();
    m_onScreen = true;
    takeHeartsButton();
    TRACE_END("virtual void cShop::showShop()")
}

void cShop::storeLastValues()
{
    if (cPlayer* player = cPlayer::getInstance())
    {
        player->setLastStars(player->getStars());
        player->setLastScores(player->getScores());
        player->setLastCoins(player->getCoins());
        cPlayer::save();
    }
}

// The tips close on each call, but the values are stored once per showShop, because the flag is
// cleared right after it is tested.
void cShop::hid()
{
    TRACE_BEGIN
    cBack::hid();
    clearTips();
    // Hiding an already hidden shop (each entry does) must not overwrite what the counters count from.
    if (m_onScreen)
        storeLastValues();
    m_onScreen = false;
    TRACE_END("virtual void cShop::hid()")
}

void cShop::enabled()
{
    cBack::enabled();
}

void cShop::disabled()
{
    cBack::disabled();
}

// A locked shop shows no tip. unlock calls updateTutorial, which gets its chance again once the
// base class is unlocked.
void cShop::lock()
{
    TRACE_BEGIN
    cBack::lock();
    clearTips();
    TRACE_END("virtual void cShop::lock()")
}

void cShop::unlock()
{
    TRACE_BEGIN
    cBack::unlock();
    updateTutorial();
    TRACE_END("virtual void cShop::unlock()")
}

Bool cShop::isScrollShowing()
{
    const iScroll* scroll = iScroll::getInstance();
    return scroll && scroll->isShown();
}

void cShop::process()
{
    TRACE_BEGIN
    const Float dt = cTimer::getInstance()->getFrameTime();
    processStatues(dt);
    processTooltip(dt);
    startPendingStage();
    // The first visit's tip, whether or not the visit builds a stage.
    const cTutorials* tutorials = cTutorials::getInstance();
    const cShopModule* module = cShopModule::getInstance();
    // The first visit's tip waits until the shop is enabled, no scroll covers it and the module
    // reports itself ready. Since this is tested on each process call, a tip held back now can
    // still come later.
    if (tutorials && tutorials->canShowTip(Tip_SHOP_FIRST_ENTER) && isEnabled() && !isScrollShowing() && module &&
        module->isReady())
        requestTip(Tip_SHOP_FIRST_ENTER, false);
    updateTutorial();
    TRACE_END("virtual void cShop::process()")
}

void cShop::processTooltip(Float _dt)
{
    cEnemy* enemy = cEnemy::getInstance();
    // While the shop is locked or the enemy is hidden, the tooltip keeps its current alpha and
    // visibility.
    if (!enemy || isLocked() || !enemy->isShown())
        return;
    const cLogic* logic = cLogic::getInstance();
    if (!logic)
        return;
    const Vector2 cursor = logic->getCursorPos();
    // The position is taken as the enemy's centre. At x 400 with a width of 100, the cursor is
    // inside from 350 up to but not including 450, and the same goes for y.
    const Vector2 half = enemy->getSize() * 0.5f;
    const Float left = enemy->getPosition().x - half.x;
    const Float top = enemy->getPosition().y - half.y;
    const Bool inside = left <= cursor.x && cursor.x < left + enemy->getSize().x && top <= cursor.y &&
                        cursor.y < top + enemy->getSize().y;
    // Fading out is twice as fast as fading in: from 0.5, a frame time of 0.1 leads to 0.6 with
    // the cursor inside and to 0.3 with it outside. An open scroll counts as outside.
    const Float direction = inside && !isScrollShowing() ? 1.0f : -2.0f;
    m_tooltipAlpha = std::clamp(m_tooltipAlpha + _dt * direction, 0.0f, 1.0f);
    // The exact comparison works because clamp returns its lower bound itself, so a finished fade
    // is exactly 0.
    if (m_tooltipAlpha == 0.0f)
    {
        m_enemyTooltip->hide();
        return;
    }
    m_enemyTooltip->show();
    setAlphaRecursive(m_enemyTooltip, m_tooltipAlpha);
}

// Puts the screen into the state of the previous visit and then lets update bring in the present
// one. m_currentPyramid has to be settled before update, because updateNextStage shows nothing
// without it.
void cShop::resetShop()
{
    TRACE_BEGIN
    cPlayer* player = cPlayer::getInstance();
    if (player)
    {
        // setCurrent starts the counters at the old values; the setValue calls in update then give
        // them the present ones.
        m_starsText->setCurrent(player->getLastStars());
        m_scoresText->setCurrent(player->getLastScores());
    }
    m_enemyTooltip->hide();
    if (iScroll* scroll = iScroll::getInstance())
    {
        scroll->closeImmediately();
        scroll->hide();
    }
    unlockAllButtons();
    m_controlsLayer->show();
    for (UInt c = 0; c < ElementsCount; ++c)
        displayElement(c, player && player->getItemAvailable(c, 0));
    const UInt act = player ? player->getCurrentAct() : 0;
    const UInt n = getPyramidsCount();
    // Monuments of finished acts stand complete and the others are hidden. The current act's
    // monument is hidden here too and shown again below.
    for (UInt a = 0; a < n; ++a)
        if (a < act)
        {
            m_pyramids[a]->show();
            m_pyramids[a]->showStagesTo(m_pyramids[a]->getStagesCount());
        }
        else
            m_pyramids[a]->hide();
    cEnemy* enemy = cEnemy::getInstance();
    if (act < n)
    {
        showEnemy(true);
        if (enemy)
            enemy->playNormal(true);
        m_currentPyramid = m_pyramids[act];
        m_currentPyramid->show();
        m_unbrokenCalendar->hide();
        const UInt last = player ? player->getLastPyramidStage() : 0;
        // The monument first shows what the player has already seen, and the rest is left pending:
        // last 2 and won 5 leave 3 stages. The comparison keeps the unsigned difference from
        // wrapping when last is the larger.
        const UInt won = player ? player->getCurrentStage() : 0;
        m_currentPyramid->showStagesTo(last);
        m_pendingStages = won > last ? won - last : 0;
    }
    else
    {
        showEnemy(false);
        m_unbrokenCalendar->show();
        m_currentPyramid = nullptr;
    }
    updateTutorial();
    // A stored count above 0 makes updateHouseGroup keep the existing group; 0 makes it choose a
    // new one. It must be set before update, which calls that method.
    if (player)
        m_groupedHouses = player->getHouseGruppedCount();
    for (cHouse* house : m_houses)
        house->updateHouseBuilded();
    update();
    TRACE_END("void cShop::resetShop()")
}

// A request to show the enemy when there is none falls through to the hiding part, so the shadow
// goes as well.
void cShop::showEnemy(Bool _shown)
{
    cEnemy* enemy = cEnemy::getInstance();
    if (_shown && enemy)
    {
        enemy->show();
        m_enemyShadow->show();
        return;
    }
    if (enemy)
        enemy->hide();
    m_enemyShadow->hide();
}

void cShop::update()
{
    TRACE_BEGIN
    if (const cPlayer* player = cPlayer::getInstance())
    {
        m_starsText->setValue(player->getStars());
        m_scoresText->setValue(player->getScores());
    }
    updateHouseGroup();
    updateNextStage();
    TRACE_END("void cShop::update()")
}

// The line is hidden first, so each early return leaves it hidden: no player or balance, no
// current monument, an empty template, or no stage left to win.
void cShop::updateNextStage()
{
    TRACE_BEGIN
    m_nextStageText->hide();
    const cPlayer* player = cPlayer::getInstance();
    const cBalance* balance = cBalance::getInstance();
    if (!player || !balance || !m_currentPyramid || m_nextStageFormat.empty())
        return;
    // Stars won in levels build the monument; once its act's stages are all won there is no next one.
    const UInt act = player->getCurrentAct();
    if (act >= balance->getActsCount() || player->getCurrentStage() >= balance->getAct(act).stages.size())
        return;
    // The markers are replaced in a copy, which leaves the template whole for the next call.
    WString text = m_nextStageFormat;
    replaceAll(text, L"%e", toWString(player->getEarnedStars()));
    replaceAll(text, L"%d", toWString(balance->getStageStarsNeed()));
    m_nextStageText->setText(text);
    // Under the monument, but whole on the screen: the first monument stands near its left edge.
    Float x = m_currentPyramid->getPosition().x;
    if (const cGraphics* graphics = cGraphics::getInstance())
    {
        // Half the text plus a margin of 8 is the closest its centre may come to an edge. A text
        // 184 wide gives 100, so on a screen 800 wide a monument at 60 puts the line at 100 and
        // one at 750 puts it at 700. The max keeps the upper bound from falling below the lower
        // one on a narrow screen, which clamp does not allow.
        const Float half = m_nextStageText->getWidth() / 2.0f + 8.0f;
        x = std::clamp(x, half, std::max(half, static_cast<Float>(graphics->getWidth()) - half));
    }
    m_nextStageText->setPosition(Vector2(x, m_nextStageText->getPosition().y));
    m_nextStageText->show();
    TRACE_END("void cShop::updateNextStage()")
}

// Works in two ways, depending on the count left by the last call or set from the player. Above 0,
// the houses already grouped stay so and are recounted; at 0, a new group is picked in list order.
// Either way the result goes back to the player, and a recount that ends at 0 makes the next call
// pick anew.
void cShop::updateHouseGroup()
{
    TRACE_BEGIN
    if (m_groupedHouses > 0)
    {
        m_groupedHouses = 0;
        for (cHouse* house : m_houses)
            if (house->isGrouped())
            {
                house->update(true);
                ++m_groupedHouses;
            }
            else
                house->update(false);
    }
    else
    {
        // A new group holds no more houses than there are available elements, and no more than the
        // layout's maximum: 3 elements with a maximum of 5 allow 3 houses, 6 elements allow 5.
        UInt limit = 0;
        if (const cPlayer* player = cPlayer::getInstance())
            for (UInt c = 0; c < ElementsCount; ++c)
                if (player->getItemAvailable(c, 0))
                    ++limit;
        for (cHouse* house : m_houses)
            if (m_groupedHouses < limit && m_groupedHouses < m_maxHousesInGroup)
            {
                house->update(true);
                // A house offered a place may still not be grouped after its update. It then uses
                // up no place, and the next house in the list is offered it.
                if (house->isGrouped())
                    ++m_groupedHouses;
            }
            else
                house->update(false);
    }
    if (cPlayer* player = cPlayer::getInstance())
        player->setHouseGruppedCount(m_groupedHouses);
    TRACE_END("void cShop::updateHouseGroup()")
}

cHouse* cShop::getHouse(UInt _index) const
{
    for (cHouse* house : m_houses)
        if (house->getIndex() == _index)
            return house;
    return nullptr;
}

Bool cShop::hasUnbuiltSite() const
{
    // An unbuilt house counts only if its type is 0; one of another type does not make this true.
    for (const cHouse* house : m_houses)
        if (house->getHouseType() == 0 && !house->isBuilt())
            return true;
    return false;
}

void cShop::playNotEnoughStarsAnimation()
{
    m_starsText->playNotEnoughAnimation();
}

UInt cShop::countBuiltHouses(UInt _colour, UInt _level, UInt _upgrade) const
{
    // Level and upgrade must match exactly, so a built house of level 2 is not counted when level
    // 1 is asked for.
    UInt count = 0;
    for (const cHouse* house : m_houses)
        if (house->isBuilt() && house->getColour() == _colour && house->getLevel() == _level &&
            house->getUpgrade() == _upgrade)
            ++count;
    return count;
}

// Input locks.

void cShop::lockBuildButtons()
{
    // An open house panel is closed along with the buttons. unlockBuildButtons enables the buttons
    // again but does not reopen it.
    if (cHousePanel* panel = cHousePanel::getInstance())
        panel->hidePanel();
    for (cHouse* house : m_houses)
        house->getBuildButton()->disable();
    m_photoButton->disable();
}

void cShop::unlockBuildButtons()
{
    for (cHouse* house : m_houses)
        house->getBuildButton()->enable();
    m_photoButton->enable();
}

// The flag chooses between two separate states, locked and disabled. Pass the same value to
// unlockElemButtons, since true there calls unlock and false calls enable.
void cShop::lockElemButtons(Bool _lock)
{
    for (cCompositeButton* button : m_elementButtons)
        if (_lock)
            button->lock();
        else
            button->disable();
}

void cShop::unlockElemButtons(Bool _unlock)
{
    for (cCompositeButton* button : m_elementButtons)
        if (_unlock)
            button->unlock();
        else
            button->enable();
}

// Disables the statues instead of locking them, to match unlockAllButtons, which passes the same
// false. resetShop calls that counterpart, so an entry starts with the buttons enabled.
void cShop::lockAllButtons()
{
    TRACE_BEGIN
    lockBuildButtons();
    lockElemButtons(false);
    m_menuButton->disable();
    takeHeartsButton();
    m_heartsButton->disable();
    TRACE_END("void cShop::lockAllButtons()")
}

void cShop::unlockAllButtons()
{
    TRACE_BEGIN
    unlockBuildButtons();
    unlockElemButtons(false);
    m_menuButton->enable();
    takeHeartsButton();
    m_heartsButton->enable();
    TRACE_END("void cShop::unlockAllButtons()")
}

// Buttons.

void cShop::onButtonClick(cView* _button)
{
    TRACE_BEGIN
    cShop* shop = getInstance();
    if (!shop || !_button)
        return;
    // The menu and hearts buttons share this handler, so the sender is told apart by its pointer.
    if (_button == shop->m_menuButton)
    {
        if (iShell* application = iShell::getInstance())
            application->startModule(eModuleId::Menu);
    }
    else if (_button == shop->m_heartsButton)
        shop->m_heartsButton->play();
    TRACE_END("static void cShop::onButtonClick(cView* _button)")
}

void cShop::onButtonFotoClick(cView*)
{
    if (cShop* shop = getInstance())
    {
        shop->m_photoPicture->show();
        // Escape puts the photo away as a click on it does.
        cButtonPrototype::bindAnswerKeys(nullptr, shop->m_photoPicture);
    }
}

void cShop::onButtonFotoPictureClick(cView*)
{
    if (cShop* shop = getInstance())
    {
        // Undoes the binding made when the photo was opened, so that Escape no longer answers for
        // a hidden picture.
        cButtonPrototype::unbindAnswerKeys(nullptr, shop->m_photoPicture);
        shop->m_photoPicture->hide();
    }
}

// The picture of a flying medal.

void cShop::cMirrorAnimPicture::addAnimPosition(Float _step)
{
    // While the picture is mirrored the step is subtracted, so the same frames run backwards: from
    // position 5, a step of 0.5 leads to 5.5 unmirrored and to 4.5 mirrored.
    setAnimPosition(getAnimPosition() + (getInverceX() ? -_step : _step));
    setDirty();
}

void cShop::cMirrorAnimPicture::onAnimationEnd()
{
    // Turning the mirror over also reverses addAnimPosition, and setting PlayAnimation again keeps
    // the picture running, so it swings back and forth without end.
    setInverceX(!getInverceX());
    PlayAnimation = true;
}

// The whole calendar.

cShop::cUnbrokenCalendar::cUnbrokenCalendar(cView* _parent)
    : cAnimatedControl<cPicture>(_parent), m_rollTask(new cRollingMoveTask(this))
{
}

cShop::cUnbrokenCalendar::~cUnbrokenCalendar() noexcept(false)
{
    delete m_rollTask;
}

void cShop::cUnbrokenCalendar::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    iXML* node = nullptr;
    if (_xml->get("RollAnimation", node) && node)
        m_rollTask->loadXML(node);
    // The start angle makes the roll fit the path: one turn per circumference travelled.
    const Vector2 d = m_rollTask->getMoveTo() - m_rollTask->getMoveFrom();
    // The added 0.01 keeps the circumference above zero for a radius of 0, so the division stays
    // finite. A path of 628.3 with a radius of 50 has a circumference of about 314.2, which makes
    // two turns, or 720 degrees.
    const Float way = std::sqrt(d.x * d.x + d.y * d.y) + 0.01f;
    const Float circumference = m_rollTask->getRadius() * 2.0f * 3.14159265f + 0.01f;
    Float turn = way / circumference * 360.0f;
    // A path to the right adds the turn to the start angle; a path to the left or straight up or
    // down subtracts it.
    if (!(d.x > 0.0f))
        turn = -turn;
    // getAngle is read after the picture's own loading, so the turn is counted from the angle the
    // layout gives.
    m_rollTask->setFromAngle(getAngle() + turn);
    TRACE_END("virtual void cShop::cUnbrokenCalendar::loadXML(iXML* _xml)")
}
