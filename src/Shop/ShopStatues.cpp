// The shop's element statues: their floating, the souls of locked elements, the medal flights to the
// upgrade scroll and back, and the glows of affordable upgrades.
#include "src/Shop/Shop.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"
#include "src/Common/Balance.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/DynamicControl.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Shop/Enemy.h"
#include "src/Shop/Scroll.h"
#include "src/Tutorial/Tutorials.h"

#include <cmath>

using namespace Engine;

namespace
{
Float length(const Vector2& _v)
{
    return std::sqrt(_v.x * _v.x + _v.y * _v.y);
}

// The effect is named by colour, so colour 3 makes "Medal3". Null means that no medal can fly, and
// both callers then go on without the flight.
cShop::cMedal* makeMedal(UInt _colour)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    return effects ? effects->createEffect<cShop::cMedal>("Medal" + toString(_colour)) : nullptr;
}

void lockEnemy(Bool _lock)
{
    if (cEnemy* enemy = cEnemy::getInstance())
    {
        if (_lock)
            enemy->lock();
        else
            enemy->unlock();
    }
}

/// Starts a move and a resize of the medal from where it stands to the target, both in twice its
/// animation length.
void flyMedal(cShop::cMedal* _medal, const Vector2& _position, const Vector2& _size, void (*_onEnd)(cShop::cMedal*))
{
    // Move and resize get separate speeds so that they finish together. With an animation length
    // of 0.5 the time is 1, so a way of 300 is covered at 300 and a change in size of 50 at 50.
    const Float time = 2.0f * _medal->anim_length;
    const Vector2 d = _position - _medal->getPosition();
    _medal->move(d, time > 0.0f ? length(d) / time : 0.0f, 0.0f, _onEnd);
    const Vector2 e = _size - _medal->getSize();
    // Only the move carries the end handler, so _onEnd is not called a second time for the resize.
    _medal->resize(e, time > 0.0f ? length(e) / time : 0.0f, nullptr);
    // A flight of no length, or a medal without an animation length, arrives at once.
    if (!_medal->isMoving())
    {
        _medal->setPosition(_position);
        _medal->setSize(_size);
        // The handlers used here discard the medal, so it must not be touched after this call.
        _onEnd(_medal);
    }
}
} // namespace

// Moves the statues along a sine, each with its own phase so that they need not swing in step.
// Positions are worked out from the stored base and not from the last frame, so no error builds up
// over time.
void cShop::processStatues(Float _dt)
{
    m_animTime += _dt;
    for (UInt c = 0; c < ElementsCount; ++c)
    {
        const Float phase = m_animTime * m_vorrelAnimSpeed + m_elementPhases[c];
        m_elementButtons[c]->setPosition(Vector2(
            m_elementBasePositions[c].x, m_elementBasePositions[c].y + m_vorrelAnimAmplitude * std::sin(phase)));
        m_elementShadows[c]->setPosition(m_shadowPositions[c]);
        // The shadow stays in place and only changes size. The inner sine lies between -1 and 1,
        // so the outer one reaches about 0.84 at most, and the factor runs from about 0.83 to
        // 1.17.
        m_elementShadows[c]->setSize(m_shadowSizes[c] * (1.0f + 0.2f * std::sin(std::sin(phase))));
    }
}

// Switches an element between its statue and its soul, which are never meant to be seen together:
// a visible element hides the soul, a locked one shows it.
void cShop::displayElement(UInt _colour, Bool _visible)
{
    TRACE_BEGIN
    if (_colour >= ElementsCount)
        return;
    if (_visible)
        m_elementButtons[_colour]->show();
    else
        m_elementButtons[_colour]->hide();
    cPyroEffect* soul = m_elementSouls[_colour];
    if (!soul)
        return;
    // Read before anything changes, so that the smoke restarts only when it newly appears.
    // Repeating a call with the same state leaves the running particles alone.
    const Bool showing = soul->isShown();
    if (!_visible && !showing)
    {
        // The smoke stands where the statue will: made with the shop, it has no place of its own.
        soul->setPosition(m_elementBasePositions[_colour]);
        soul->resetParticles();
        soul->start(0.0f, false, nullptr, nullptr);
    }
    else if (_visible && showing)
        soul->setRunning(false);
    if (_visible)
        soul->hide();
    else
        soul->show();
    TRACE_END("void cShop::displayElement(UInt _colour, Bool _visible)")
}

// The locks must come after playMedalOpenEffect, since that method unlocks the statues and the
// enemy on its way and would undo them. playMedalCloseEffect lifts them again.
void cShop::onElementButtonClick(cView* _button)
{
    TRACE_BEGIN
    cShop* shop = getInstance();
    auto* button = dynamic_cast<cControl*>(_button);
    if (!shop || !button)
        return;
    shop->playMedalOpenEffect(button->getUserIndex());
    clearTips();
    shop->lockElemButtons(false);
    shop->lockBuildButtons();
    lockEnemy(true);
    TRACE_END("static void cShop::onElementButtonClick(cView* _button)")
}

// Sends a medal from the clicked statue to the scroll, which opens when it arrives. The colour
// travels in the medal's user index, from which onMedalEffectEnd reads it.
void cShop::playMedalOpenEffect(UInt _colour)
{
    TRACE_BEGIN
    iScroll* scroll = iScroll::getInstance();
    if (_colour >= ElementsCount || !scroll)
        return;
    cMedal* medal = makeMedal(_colour);
    if (!medal)
    {
        // Without a medal to fly, the scroll opens at once; closing it gives the buttons back.
        scroll->showModal(cBasicItem::eItemColor(_colour));
        return;
    }
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("UpgradeOn");
    medal->enable();
    medal->show();
    medal->setUserIndex(_colour);
    cCompositeButton* statue = m_elementButtons[_colour];
    // The medal takes the statue's place and size, so the statue is hidden to avoid showing both.
    // It returns when the medal has flown back.
    statue->hide();
    medal->setPosition(statue->getPosition());
    medal->setStartPosition(statue->getPosition());
    medal->setSize(statue->getSize());
    medal->setStartSize(statue->getSize());
    unlockElemButtons(false);
    lockEnemy(false);
    flyMedal(medal, scroll->getMedalPosition(), scroll->getMedalSize(), &cShop::onMedalEffectEnd);
    TRACE_END("void cShop::playMedalOpenEffect(UInt _colour)")
}

void cShop::onMedalEffectEnd(cMedal* _medal)
{
    TRACE_BEGIN
    if (iScroll* scroll = iScroll::getInstance())
        scroll->showModal(cBasicItem::eItemColor(_medal->getUserIndex()));
    // The colour is read from the medal above, so it can be discarded only now.
    DISCARD(_medal);
    TRACE_END("static void cShop::onMedalEffectEnd(cMedal* _medal)")
}

// The way back after the scroll closes. Control returns to the player before the flight begins,
// not when it ends. Without a medal or a scroll the statue is shown at once, as no flight will
// bring it back.
void cShop::playMedalCloseEffect(UInt _colour)
{
    TRACE_BEGIN
    if (_colour >= ElementsCount)
        return;
    cMedal* medal = makeMedal(_colour);
    iScroll* scroll = iScroll::getInstance();
    if (medal && scroll)
    {
        medal->enable();
        medal->show();
        medal->setUserIndex(_colour);
        medal->setPosition(scroll->getMedalPosition());
        medal->setStartPosition(scroll->getMedalPosition());
        medal->setSize(scroll->getMedalSize());
        medal->setStartSize(scroll->getMedalSize());
    }
    else
        m_elementButtons[_colour]->show();
    unlockElemButtons(false);
    lockEnemy(false);
    unlockBuildButtons();
    update();
    if (medal && scroll)
    {
        cCompositeButton* statue = m_elementButtons[_colour];
        // Started last because a flight of no length calls its end handler immediately, and that
        // shows the statue and discards the medal.
        flyMedal(medal, statue->getPosition(), statue->getSize(), &cShop::onCloseMedalEffectEnd);
    }
    TRACE_END("void cShop::playMedalCloseEffect(UInt _colour)")
}

// The medal is discarded even if the shop is gone by the time it lands.
void cShop::onCloseMedalEffectEnd(cMedal* _medal)
{
    TRACE_BEGIN
    if (cShop* shop = getInstance(); shop && _medal->getUserIndex() < ElementsCount)
        shop->m_elementButtons[_medal->getUserIndex()]->show();
    DISCARD(_medal);
    TRACE_END("static void cShop::onCloseMedalEffectEnd(cMedal* _medal)")
}

// Undoes the lock that updateTutorial sets while its tip is open.
void cShop::onCloseBuyTips(void*)
{
    if (cShop* shop = getInstance())
        shop->unlockAllButtons();
}

// Looks at what the player could buy next for one element. Level 0 stands for the element itself:
// while that is not available, nothing of it is on sale. The levels above are then checked one by
// one.
Bool cShop::isElementAffordable(UInt _colour) const
{
    const cPlayer* player = cPlayer::getInstance();
    const cBalance* balance = cBalance::getInstance();
    if (!player || !balance || _colour >= ElementsCount || !player->getItemAvailable(_colour, 0) ||
        !m_elementButtons[_colour]->isEnabled())
        return false;
    const Float stars = static_cast<Float>(player->getStars());
    Bool affordable = false;
    for (UInt level = 1; level < cBalance::ItemLevelsCount; ++level)
    {
        // A level is offered only once the one below it is owned.
        if (!player->getItemAvailable(_colour, level - 1))
            continue;
        // Step 0 buys the level itself, later steps upgrade it. A level not yet owned gives step
        // 0; an owned one with upgrade 2 gives step 3, which is skipped if the maximum is 2.
        const UInt step = player->getItemAvailable(_colour, level) ? player->getItemUpgrade(_colour, level) + 1 : 0;
        if (step > balance->getMaxUpgrade(_colour, level))
            continue;
        const sUpgrade& record = balance->getUpgrade(_colour, level, step);
        if (static_cast<Float>(record.Price) <= stars)
        {
            affordable = true;
            if (record.NeedHouseCount != 0 && record.NeedHouseCount > countBuiltHouses(_colour, level, step))
                affordable = false;
        }
    }
    return affordable;
}

// Refreshes the glow of each statue and then, if something is affordable, asks for the shop tip on
// one of them. It does nothing while stages wait to be built, the shop is disabled or the scroll
// is open.
void cShop::updateTutorial()
{
    TRACE_BEGIN
    const cTutorials* tutorials = cTutorials::getInstance();
    if (!cPlayer::getInstance() || !tutorials || !tutorials->canShowTip(Tip_SHOP_AVAILABLE) || m_pendingStages != 0 ||
        !isEnabled() || isScrollShowing())
        return;
    Bool any = false;
    UInt last = 0;
    for (UInt c = 0; c < ElementsCount; ++c)
    {
        // A reference to the slot, so that an effect made below is stored and used again by later
        // calls instead of being created anew.
        cPyroEffect*& glow = m_medalHighlights[c];
        if (glow)
            glow->hide();
        if (!isElementAffordable(c))
            continue;
        any = true;
        last = c;
        cCompositeButton* statue = m_elementButtons[c];
        if (glow)
        {
            glow->setPosition(statue->getPosition());
            glow->show();
            continue;
        }
        cEffectsManager* effects = cEffectsManager::getInstance();
        if (cPyroEffect* made = effects ? effects->createEffect<cPyroEffect>("ShopMedalLighting") : nullptr)
        {
            made->setParent(statue);
            made->setPosition(statue->getPosition());
            made->enable();
            made->show();
            made->start(0.0f, false, nullptr, nullptr);
            glow = made;
        }
    }
    // The tip points to the last affordable statue. With none, last is still 0, a valid index, and
    // the test of any below ends the method.
    cCompositeButton* statue = m_elementButtons[last];
    if (!any || !tutorials->canShowTip(Tip_SHOP_AVAILABLE) || !statue->isEnabled() || isScrollShowing() || isLocked())
        return;
    if (requestTip(Tip_SHOP_AVAILABLE, false, statue->getPosition(), &cShop::onCloseBuyTips))
    {
        // While the tip is open only the statue it points to can be clicked. It has to be enabled
        // after the general lock, which would otherwise take it too.
        lockAllButtons();
        statue->enable();
    }
    TRACE_END("void cShop::updateTutorial()")
}
