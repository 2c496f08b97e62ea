#include "src/main/Callbacks.h"

#include "engine/base/Log.h"
#include "engine/base/StartupTrace.h"
#include "engine/base/Trace.h"
#include "engine/loop/Engine.h"
#include "engine/UI/Scavenger.h"
#include "src/Comics/ComicsModule.h"
#include "src/Common/AchievementManager.h"
#include "src/main/Application.h"
#include "src/Common/Balance.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Common/Preloader.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Game.h"
#include "src/Game/GameModule.h"
#include "src/Logo/LogoModule.h"
#include "src/MainMenu/MenuModule.h"
#include "src/Shop/ShopModule.h"
#include "src/Tutorial/Tutorials.h"

namespace
{
// The managers: the logo sequence uses none of them, so they are made once its first frame is out (their
// files are read then, and one that is broken ends the start as before, a frame later).
void startManagers()
{
    TRACE_BEGIN
    (new cGameSounds())->playMusic();
    new cEffectsManager();
    new cAchievementManager();
    new cBalance();
    new cTutorials(nullptr);
    TRACE_END("void startManagers()")
}
} // namespace

Engine::Bool initializeAll(void*)
{
    TRACE_BEGIN
    new cApplication();
    Engine::cEngine::getInstance()->idle_callback = &cApplication::postProcess;
    Engine::cEngine::getInstance()->idle_data = nullptr;
    cApplication::getInstance()->deferStart(&startManagers);
    new cLogoModule();
    new cMenuModule();
    new cShopModule();
    new cGameModule();
    new cComicsModule();
    cApplication::getInstance()->startModule(cLogoModule::getInstance());
    Engine::markStartup("data");
    return true;
    TRACE_END("Engine::Bool initializeAll(void*)")
}

Engine::Bool releaseAll(void*)
{
    TRACE_BEGIN
    if (Engine::cEngine* engine = Engine::cEngine::getInstance())
        engine->idle_callback = nullptr;
    // The running level is saved before the player and the modules go.
    if (cGame* game = cGame::getInstance(); game && game->isShown())
        game->saveGame();
    if (cPlayer::getInstance())
    {
        cPlayer::save();
        delete cPlayer::getInstance();
    }
    delete cLogoModule::getInstance();
    delete cMenuModule::getInstance();
    delete cShopModule::getInstance();
    delete cGameModule::getInstance();
    delete cComicsModule::getInstance();
    if (cGameSounds* sounds = cGameSounds::getInstance())
    {
        sounds->stopMusic();
        delete sounds;
    }
    delete cEffectsManager::getInstance();
    delete cAchievementManager::getInstance();
    delete cBalance::getInstance();
    delete cTutorials::getInstance();
    delete cPreloader::getInstance();
    delete cApplication::getInstance();
    // What the deletions queued goes now: no frame follows.
    Engine::cScavenger::freeAll();
    return true;
    TRACE_END("Engine::Bool releaseAll(void*)")
}

void keepOnDisplayLoss(void*, std::vector<Engine::String>& _kept)
{
    try
    {
        if (cGame* game = cGame::getInstance(); game && game->isShown() && game->saveGame())
            _kept.push_back("the level");
    }
    catch (const Engine::cString& _error)
    {
        Engine::logToSyslog("The level could not be saved: " + _error);
    }
    // Closing the profile writes it as the shut-down callback leaves it (no longer playing).
    try
    {
        if (cPlayer* player = cPlayer::getInstance())
        {
            delete player;
            _kept.push_back("the profile");
        }
    }
    catch (const Engine::cString& _error)
    {
        Engine::logToSyslog("The profile could not be saved: " + _error);
    }
}
