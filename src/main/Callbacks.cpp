#include "src/main/Callbacks.h"

#include "engine/base/Trace.h"
#include "engine/loop/Engine.h"
#include "src/Common/Application.h"

Engine::Bool initializeAll(void*)
{
    TRACE_BEGIN
    new cApplication();
    Engine::cEngine::getInstance()->idle_callback = &cApplication::postProcess;
    Engine::cEngine::getInstance()->idle_data = nullptr;
    return true;
    TRACE_END("Engine::Bool initializeAll(void*)")
}

Engine::Bool releaseAll(void*)
{
    TRACE_BEGIN
    if (Engine::cEngine* engine = Engine::cEngine::getInstance())
        engine->idle_callback = nullptr;
    delete cApplication::getInstance();
    return true;
    TRACE_END("Engine::Bool releaseAll(void*)")
}
