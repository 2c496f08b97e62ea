/*
 * Brings the shop screen up and takes it down in a fixed order. The creation steps make the shop
 * first, because the scroll and the enemy are both given it as their parent; meanwhile it stays
 * hidden and disabled. onPrepared then fills and shows it, and only startRunning lets it take
 * input. The module keeps no pointers to these objects: each is found through its own singleton,
 * which is also how a later entry recognises what already exists.
 */
#include "src/Shop/ShopModule.h"

#include "engine/base/Trace.h"
#include "engine/UI/Scavenger.h"
#include "src/Common/Player.h"
#include "src/Game/Game.h"
#include "src/Shop/Enemy.h"
#include "src/Shop/Scroll.h"
#include "src/Shop/Shop.h"
#include "src/Shop/UnlockUpgradePanel.h"

using namespace Engine;

// The scroll and the enemy are discarded before the shop, their parent.
cShopModule::~cShopModule() noexcept(false)
{
    TRACE_BEGIN
    // A tip window may be owned by the scroll: it closes while its owner lives.
    cShop::clearTips();
    // The unlock panels are root views: one still up goes with the module.
    if (cUnlockUpgradePanel* panel = cUnlockUpgradePanel::getInstance())
        panel->retire();
    if (iScroll* scroll = iScroll::getInstance())
        DISCARD(scroll);
    if (cEnemy* enemy = cEnemy::getInstance())
        DISCARD(enemy);
    if (cShop* shop = cShop::getInstance())
        DISCARD(shop);
    TRACE_END_UNLESS_UNWINDING("cShopModule::~cShopModule()")
}

void cShopModule::disable()
{
    TRACE_BEGIN
    cModule::disable();
    cShop::clearTips();
    TRACE_END("virtual void cShopModule::disable()")
}

void cShopModule::onCreating()
{
    TRACE_BEGIN
    switch (getStep())
    {
    case 0:
    {
        m_ready = false;
        cShop* shop = cShop::getInstance();
        if (!shop)
            shop = new cShop(this);
        // The qualified call runs the base view's hide, passing by any override in cShop.
        shop->cView::hide();
        shop->disable();
        break;
    }
    case 1:
        if (!iScroll::getInstance())
            new cScroll(cShop::getInstance());
        iScroll::getInstance()->hide();
        break;
    case 2:
    {
        const cPlayer* player = cPlayer::getInstance();
        cEnemy* enemy = cEnemy::getInstance();
        // The enemy exists only until the story is complete. One left from an earlier entry is
        // attached to the shop again, or retired once the story has ended.
        if (!player || !player->getStoryComplete())
        {
            if (!enemy)
                enemy = new cEnemy(cShop::getInstance(), String());
            else
                enemy->setParent(cShop::getInstance());
            enemy->setGroup(1);
            enemy->loadXML(String());
            enemy->show();
            enemy->playNormal(true);
        }
        else if (enemy)
        {
            enemy->retire();
        }
        break;
    }
    default:
        break;
    }
    cModule::onCreating();
    TRACE_END("virtual void cShopModule::onCreating()")
}

void cShopModule::onPrepared()
{
    TRACE_BEGIN
    m_ready = true;
    if (cShop* shop = cShop::getInstance())
    {
        shop->resetShop();
        shop->showShop();
        // Shown but not yet usable: startRunning enables it.
        shop->disable();
    }
    if (cGame::isSaveGameExist())
        cGame::deleteSaveGame();
    // Last of the screen's set-up: the application may start running the module at once from here, and
    // the shop it enables must stay enabled.
    cModule::onPrepared();
    if (!ClearUnused)
        ShowPreload = false;
    TRACE_END("virtual void cShopModule::onPrepared()")
}

void cShopModule::startRunning()
{
    TRACE_BEGIN
    cModule::startRunning();
    if (cShop* shop = cShop::getInstance())
        shop->enable();
    TRACE_END("virtual void cShopModule::startRunning()")
}
