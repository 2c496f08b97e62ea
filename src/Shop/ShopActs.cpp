// The shop's act progression: the stages won in levels built one by one on the current monument, the
// end of an act with its new element, the end of the story, the unlock panels and the place tips.
#include "src/Shop/Shop.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"
#include "src/Comics/Comics.h"
#include "src/Common/Shell.h"
#include "src/Common/Balance.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Common/LayoutNodes.h"
#include "src/Shop/Enemy.h"
#include "src/Shop/Pyramid.h"
#include "src/Shop/Scroll.h"
#include "src/Shop/ShopModule.h"
#include "src/Shop/UnlockUpgradePanel.h"
#include "src/Tutorial/Tip.h"
#include "src/Tutorial/Tutorials.h"

using namespace Engine;

namespace
{
void playOnce(const char* _name)
{
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce(_name);
}

// Returns null when there is no effects manager or the effect cannot be created. In that case
// _onEnd is not handed to any effect, so a caller whose next step hangs on it has to make that
// step itself, as onEnemyAnimEnd does.
cPyroEffect* startEffect(const String& _id, fPyroCallback _onEnd, void* _data)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* effect = effects ? effects->createEffect<cPyroEffect>(_id) : nullptr;
    if (!effect)
        return nullptr;
    effect->show();
    effect->enable();
    effect->start(0.0f, true, _onEnd, _data);
    return effect;
}

void doNothing(void*) {}

void setEnemyEnabled(Bool _enabled)
{
    if (cEnemy* enemy = cEnemy::getInstance())
    {
        if (_enabled)
            enemy->enable();
        else
            enemy->disable();
    }
}

/// The act is over: completed in the balance, and the shown stages start again from none.
void completeAct()
{
    if (cBalance* balance = cBalance::getInstance())
        balance->completeAct();
    if (cPlayer* player = cPlayer::getInstance())
    {
        // The saved counters belong to the act just ended. Left as they were, startPendingStage
        // would count the next monument's first stage from the old monument's last one.
        player->setLastEarnedStars(0);
        player->setLastPyramidStage(0);
        cPlayer::save();
    }
}
} // namespace

// Starts the building of the won stages by one step only. The pending count serves as a flag here:
// whether it is 1 or 3, it drops to zero and a single stage is ordered, and continueStages then
// carries on up to the player's current stage.
void cShop::startPendingStage()
{
    TRACE_BEGIN
    cPlayer* player = cPlayer::getInstance();
    if (!m_currentPyramid || m_pendingStages == 0 || !player)
        return;
    const UInt last = player->getLastPyramidStage();
    // Stage numbers run up to the count with base, less one. With a count of 4 and last at 2,
    // stage 3 is still built; with last at 3 nothing is left to build.
    if (last + 1 >= m_currentPyramid->getStagesCountWithBase())
        return;
    m_pendingStages = 0;
    // The buttons stay locked across the whole chain. They come back in continueStages when the
    // last won stage stands, or when the unlock panel is closed after the end of an act.
    lockAllButtons();
    m_currentPyramid->buildStagesTo(last + 1);
    player->setLastPyramidStage(last + 1);
    TRACE_END("void cShop::startPendingStage()")
}

// Takes the chain one stage further after _stage has been built. With the player's current stage
// at 3, a call for stage 1 orders stage 2, a call for 2 orders 3, and a call for 3 finds nothing
// more to do and gives the buttons back.
void cShop::continueStages(iPyramid* _monument, UInt _stage)
{
    const cPlayer* player = cPlayer::getInstance();
    if (player && _stage < player->getCurrentStage() && m_currentPyramid)
    {
        // The order goes to the shop's current monument, not to the one passed in, which is not
        // used here.
        m_currentPyramid->buildStagesTo(_stage + 1);
        cPlayer::getInstance()->setLastPyramidStage(_stage + 1);
    }
    else
        unlockAllButtons();
    (void)_monument;
    playOnce("PiramDown");
}

// Handles a finished stage of an ordinary monument. Any stage but the last goes to continueStages.
// The last one ends the act through a chain of callbacks: the enemy's reaction, onEnemyAnimEnd,
// the appearing medal, onMedalApearShow and finally the unlock panel, whose handler returns
// control to the player.
void cShop::onBuildPyramidStage(iPyramid* _pyramid, UInt _stage)
{
    TRACE_BEGIN
    cShop* shop = getInstance();
    if (!shop || !_pyramid)
        return;
    if (_stage != _pyramid->getStagesCount())
    {
        shop->continueStages(_pyramid, _stage);
        return;
    }
    shop->lockAllButtons();
    playOnce("PiramDownFinal");
    startEffect(_pyramid->getName(), nullptr, nullptr);
    // Without the hit effect the enemy reacts at once.
    cPyroEffect* hit = startEffect("PyramidLightningHit", &doNothing, nullptr);
    // The enemy's reaction is put off by the start delay of the hit effect, so that it does not
    // come ahead of the strike.
    const Float delay = hit ? hit->getStartDelay() : 0.0f;
    if (cEnemy* enemy = cEnemy::getInstance())
        enemy->addToPlaylist(1, delay, &cShop::onEnemyAnimEnd, nullptr);
    else
        onEnemyAnimEnd(nullptr);
    // Progress is saved here and not in the panel's handler, so a finished act does not depend on
    // the animations being played to their end.
    completeAct();
    TRACE_END("static void cShop::onBuildPyramidStage(iPyramid* _pyramid, UInt _stage)")
}

// The counterpart of onBuildPyramidStage for the calendar. Its last stage ends the story instead
// of bringing a new element, so no unlock panel follows: the leaving effect leads to
// onEnemyLeaves, and from there to the comics.
void cShop::onBuildCalendarStage(iPyramid* _calendar, UInt _stage)
{
    TRACE_BEGIN
    cShop* shop = getInstance();
    if (!shop || !_calendar)
        return;
    if (_stage != _calendar->getStagesCount())
    {
        shop->continueStages(_calendar, _stage);
        return;
    }
    playOnce("PiramDownFinal");
    cEnemy* enemy = cEnemy::getInstance();
    if (enemy)
        enemy->show();
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* leaves = effects ? effects->createEffect<cPyroEffect>("EnemyLeaves") : nullptr;
    if (leaves)
    {
        // The effect gets the shop as its parent before it starts, which startEffect has no means
        // to do.
        leaves->setParent(shop);
        leaves->show();
        leaves->enable();
        leaves->start(0.0f, true, &cShop::onEnemyLeaves, nullptr);
    }
    shop->showEnemy(false);
    shop->m_unbrokenCalendar->show();
    // Must precede the direct call of onEnemyLeaves below, which may start another module: by then
    // the act is already completed and saved.
    completeAct();
    // Without the leaving effect the story still ends.
    if (!leaves)
        onEnemyLeaves(nullptr);
    TRACE_END("static void cShop::onBuildCalendarStage(iPyramid* _calendar, UInt _stage)")
}

// Second link of the act's end, reached from the enemy's playlist or called directly when there is
// no enemy.
void cShop::onEnemyAnimEnd(void*)
{
    TRACE_BEGIN
    cShop* shop = getInstance();
    if (!shop)
        return;
    if (cEnemy* enemy = cEnemy::getInstance())
    {
        enemy->playNormal(false);
        // The enemy stays disabled until onUnlockElementOk enables it again.
        enemy->disable();
    }
    shop->lockAllButtons();
    const cBalance* balance = cBalance::getInstance();
    const UInt act = balance ? balance->getCurrentAct() : 0;
    // The effect is picked by act number, so act 2 plays "VorrelApearEffect2". If it cannot be
    // made, its end handler is called by hand, since otherwise the panel would never open and the
    // buttons would stay locked.
    if (!startEffect("VorrelApearEffect" + toString(act), &cShop::onMedalApearShow, shop))
        onMedalApearShow(shop);
    playOnce("ShopElementAppears");
    TRACE_END("static void cShop::onEnemyAnimEnd(void* _data)")
}

// Last link before the panel. The shop is reset first, because showUnlockElementPanel finishes by
// locking the buttons and disabling the enemy, and that state has to be the one that remains.
void cShop::onMedalApearShow(void*)
{
    TRACE_BEGIN
    cShop* shop = getInstance();
    if (!shop)
        return;
    shop->resetShop();
    const cBalance* balance = cBalance::getInstance();
    shop->showUnlockElementPanel(balance ? balance->getCurrentAct() : 0);
    TRACE_END("static void cShop::onMedalApearShow(void* _data)")
}

// Common set-up of both unlock panels. It leaves the panel enabled but hidden, and the caller
// decides when it appears.
void cShop::prepareUnlockPanel(cUnlockUpgradePanel* _panel, void (*_handler)(cView*))
{
    _panel->m_enterIsYes = false;
    if (_panel->isEnabled())
    {
        // Rebinds its keys without Enter.
        _panel->disable();
        _panel->enable();
    }
    // Yes and No share one handler: the panel only announces something, so either answer just
    // closes it.
    _panel->setOnYes(_handler);
    _panel->setOnNo(_handler);
    _panel->hide();
    _panel->enable();
}

// Opens the panel for the element that comes with act _act. The colour argument of 0 is a
// placeholder that the panel replaces from its own act table. The panel is not kept in
// m_unlockUpgradePanel; it is reached through its singleton.
void cShop::showUnlockElementPanel(UInt _act)
{
    TRACE_BEGIN
    // The old panel goes at the frame's end; its singleton slot is free for the new one at once.
    if (cUnlockUpgradePanel* old = cUnlockUpgradePanel::getInstance())
        old->retire();
    // The member may still point to a panel that has been discarded, so it is checked for validity
    // and dropped.
    if (m_unlockUpgradePanel && !cView::isValid(m_unlockUpgradePanel))
        m_unlockUpgradePanel = nullptr;
    auto* panel = new cUnlockUpgradePanel("Shop/UnlockElementPanel.xml", 0, static_cast<Int>(_act));
    prepareUnlockPanel(panel, &cShop::onUnlockElementOk);
    panel->absoluteEnable();
    // The panel stays hidden for half a second; its absoluteProcess counts the time down and shows
    // it.
    panel->startDelay(0.5f);
    lockAllButtons();
    setEnemyEnabled(false);
    TRACE_END("void cShop::showUnlockElementPanel(UInt _act)")
}

// Closes the view that sent the answer and returns the shop, or null if it is gone. An unlock
// panel has to go through retire, which also frees its singleton slot; other views are simply
// discarded.
cShop* cShop::closeUnlockPanel(cView* _panel)
{
    if (auto* panel = dynamic_cast<cUnlockUpgradePanel*>(_panel))
        panel->retire();
    else if (_panel)
        _panel->discardTransparently();
    return getInstance();
}

void cShop::onUnlockElementOk(cView* _panel)
{
    TRACE_BEGIN
    cShop* shop = closeUnlockPanel(_panel);
    if (!shop)
        return;
    shop->updateTutorial();
    shop->unlockAllButtons();
    setEnemyEnabled(true);
    const cTutorials* tutorials = cTutorials::getInstance();
    const cShopModule* module = cShopModule::getInstance();
    if (tutorials && tutorials->canShowTip(Tip_BUILD_CALENDAR) && shop->m_pendingStages == 0 &&
        shop->m_elementButtons[5]->isShown() && shop->isEnabled() && !isScrollShowing() && module && module->isReady())
        requestTip(Tip_BUILD_CALENDAR, false);
    TRACE_END("static void cShop::onUnlockElementOk(cView* _panel)")
}

// An act of -1 tells the panel to keep the given colour and show no act title. Unlike the element
// panel, it appears at once.
void cShop::showUnlockUpgradePanel(UInt _colour)
{
    TRACE_BEGIN
    if (cUnlockUpgradePanel* old = cUnlockUpgradePanel::getInstance())
        old->retire();
    m_unlockUpgradePanel = new cUnlockUpgradePanel("Shop/UnlockUpgradePanel.xml", _colour, -1);
    prepareUnlockPanel(m_unlockUpgradePanel, &cShop::onUnlockUpgradeOk);
    m_unlockUpgradePanel->showTransparently();
    lockAllButtons();
    setEnemyEnabled(false);
    TRACE_END("void cShop::showUnlockUpgradePanel(UInt _colour)")
}

void cShop::onUnlockUpgradeOk(cView* _panel)
{
    TRACE_BEGIN
    cShop* shop = closeUnlockPanel(_panel);
    if (!shop)
        return;
    // The panel has just been retired, so the pointer must not outlive it.
    shop->m_unlockUpgradePanel = nullptr;
    shop->unlockAllButtons();
    setEnemyEnabled(true);
    TRACE_END("static void cShop::onUnlockUpgradeOk(cView* _panel)")
}

// Hands over from the shop to the closing comics. When the comics are not found or there is no
// application to start the module, finishComics is called directly so that the story is still
// brought to its end.
void cShop::onEnemyLeaves(void*)
{
    TRACE_BEGIN
    cComics* comics = cComics::getInstance();
    if (!comics)
        comics = new cComics(1);
    iShell* application = iShell::getInstance();
    if (comics->isFound() && application)
        application->startModule(eModuleId::Comics);
    else
        comics->finishComics();
    TRACE_END("static void cShop::onEnemyLeaves(void* _data)")
}

// Chooses the tip for a clicked monument. The finished game is tested first, so it wins over the
// state of the single monument. With a stage count of 3, a monument at stage 1 gives
// Tip_CLICK_PYRAMID, and one at stage 3 gives none.
eTip cShop::pyramidTip(iPyramid* _pyramid) const
{
    const cPlayer* player = cPlayer::getInstance();
    if (!player || !_pyramid)
        return Tip_NONE;
    if (player->getCurrentAct() >= getPyramidsCount())
        return Tip_CLICK_ALL_BUILDED;
    return _pyramid->getCurrentStage() < _pyramid->getStagesCount() ? Tip_CLICK_PYRAMID : Tip_NONE;
}

// Adds up the stars for the calendar's unbuilt stages. If three stages need 5, 6 and 7 and the
// current stage is 1, the sum is 6 + 7 = 13, and with 4 earned 9 are left. The prices are read for
// the player's current act, so the result fits the calendar only while that act is the calendar's.
ULong cShop::calendarStarsLeft() const
{
    const cPlayer* player = cPlayer::getInstance();
    const cBalance* balance = cBalance::getInstance();
    iPyramid* calendar = getPyramid(getPyramidsCount() - 1);
    if (!player || !balance || !calendar)
        return 0;
    const UInt act = player->getCurrentAct();
    ULong need = 0;
    for (UInt s = calendar->getCurrentStage(); s < calendar->getStagesCount(); ++s)
        need += balance->getStage(act, s).needStars;
    const ULong earned = player->getEarnedStars();
    // The numbers are unsigned: without the comparison, a surplus of stars would wrap round to a
    // huge count.
    return earned < need ? need - earned : 0;
}

WString cShop::withStarsLeft(WString _text) const
{
    replaceAll(_text, L"%d", toWString(calendarStarsLeft()));
    return _text;
}

// Holds back a tip while something else has the player's attention: an open scroll, another tip or
// an unlock panel. The result tells whether the tip was really shown, which offerPyramidTip relies
// on before changing the window's text.
Bool cShop::offerPlaceTip(eTip _tip)
{
    if (_tip == Tip_NONE || !isEnabled() || isScrollShowing() || isTipWindowOpen() ||
        cUnlockUpgradePanel::getInstance())
        return false;
    return requestTip(_tip, true);
}

void cShop::offerPyramidTip(iPyramid* _pyramid)
{
    TRACE_BEGIN
    const eTip tip = pyramidTip(_pyramid);
    if (!offerPlaceTip(tip) || tip != Tip_CLICK_PYRAMID)
        return;
    const cPlayer* player = cPlayer::getInstance();
    const cBalance* balance = cBalance::getInstance();
    const cTutorials* tutorials = cTutorials::getInstance();
    iTip* window = tutorials ? tutorials->getCurrentWindow() : nullptr;
    // The star need read below is that of the stage now being played for, so only the monument of
    // the current act gets the number.
    if (!player || !balance || !window || _pyramid != getPyramid(player->getCurrentAct()))
        return;
    const ULong need = balance->getStageStarsNeed(), earned = player->getEarnedStars();
    // In place of the tip's own text, which says only what the monument is: the window holds two lines.
    WString needs = tableText(L"MonumentNeeds", L"Win levels: %d more stars build its next stage.");
    replaceAll(needs, L"%d", toWString(earned < need ? need - earned : 0));
    window->setText(needs);
    TRACE_END("void cShop::offerPyramidTip(iPyramid* _pyramid)")
}

Bool cShop::requestTip(eTip _tip, Bool _force, Vector2 _target, fCallback _onClose, cView* _owner)
{
    TRACE_BEGIN
    cTutorials* tutorials = cTutorials::getInstance();
    cRect none;
    return tutorials && tutorials->tryShowTip(_target, none, _tip, _owner, _force, 1, _onClose);
    TRACE_END(
        "static Bool cShop::requestTip(eTip _tip, Bool _force, Vector2 _target, fCallback _onClose, cView* _owner)")
}

void cShop::clearTips()
{
    if (cTutorials* tutorials = cTutorials::getInstance())
        tutorials->clear();
}

Bool cShop::isTipWindowOpen()
{
    const cTutorials* tutorials = cTutorials::getInstance();
    return tutorials && tutorials->isTipShowing();
}

// The button's user index is the monument's number. An index without a monument is harmless, as
// pyramidTip answers null with Tip_NONE.
void cShop::onPyramidPlaceClick(cView* _button)
{
    TRACE_BEGIN
    cShop* shop = getInstance();
    auto* button = dynamic_cast<cControl*>(_button);
    if (shop && button)
        shop->offerPyramidTip(shop->getPyramid(button->getUserIndex()));
    TRACE_END("static void cShop::onPyramidPlaceClick(cView* _button)")
}

void cShop::onCalendarPlaceClick(cView* _button)
{
    TRACE_BEGIN
    cShop* shop = getInstance();
    auto* button = dynamic_cast<cControl*>(_button);
    const cPlayer* player = cPlayer::getInstance();
    iPyramid* calendar = shop && button ? shop->getPyramid(button->getUserIndex()) : nullptr;
    if (!calendar || !player)
        return;
    const UInt act = player->getCurrentAct();
    const UInt n = shop->getPyramidsCount();
    // With 7 monuments, act 7 means that all are built, act 6 is the calendar's own act, and in
    // acts 0 to 5 the click shows nothing.
    if (act >= n)
        shop->offerPlaceTip(Tip_CLICK_ALL_BUILDED);
    else if (act + 1 == n && calendar->getCurrentStage() < calendar->getStagesCount())
    {
        shop->offerPlaceTip(Tip_CLICK_CALENDAR);
        // The star count goes into the text of the open window, so this can only follow the
        // request for the tip.
        if (const cTutorials* tutorials = cTutorials::getInstance(); tutorials && tutorials->getCurrentWindow())
            tutorials->getCurrentWindow()->setText(shop->withStarsLeft(tutorials->getCurrentWindow()->getText()));
    }
    TRACE_END("static void cShop::onCalendarPlaceClick(cView* _button)")
}
