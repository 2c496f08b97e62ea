/*
 * Connects the game to the engine's logic while the application object lives: construction
 * installs static handlers for closing and pausing, destruction takes them out again. A close
 * request ends the logic at once, and a pause saves the settings if they exist.
 */
#include "src/Common/Application.h"

#include "engine/base/Trace.h"
#include "engine/files/Settings.h"
#include "engine/loop/Logic.h"

cApplication::cApplication()
{
    TRACE_BEGIN
    if (Engine::cLogic* logic = Engine::cLogic::getInstance())
    {
        logic->setExitHandler(&cApplication::onAppFinish);
        logic->setPauseHandler(&cApplication::onAppPaused);
    }
    TRACE_END("cApplication::cApplication()")
}

cApplication::~cApplication() noexcept(false)
{
    if (Engine::cLogic* logic = Engine::cLogic::getInstance())
    {
        // Clearing both handlers keeps the logic from calling into the application once it is
        // gone.
        logic->setExitHandler(nullptr);
        logic->setPauseHandler(nullptr);
    }
}

void cApplication::postProcess(void*) {}

Engine::Bool cApplication::onAppFinish()
{
    TRACE_BEGIN
    Engine::cLogic::getInstance()->exit();
    return true;
    TRACE_END("Engine::Bool cApplication::onAppFinish()")
}

void cApplication::onAppPaused()
{
    TRACE_BEGIN
    if (Engine::cSettings* settings = Engine::cSettings::getInstance())
        settings->save();
    TRACE_END("void cApplication::onAppPaused()")
}
