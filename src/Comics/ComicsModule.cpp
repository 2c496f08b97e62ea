/*
 * Hands the module's life-cycle calls on to the comics player, which is fetched from its singleton
 * in each call and not kept in a member. Enabling and disabling mirror each other: the module
 * joins or leaves the UI processing, then the player follows. The player is discarded both in
 * discardUnions() and in the destructor.
 */
#include "src/Comics/ComicsModule.h"

#include "engine/base/Trace.h"
#include "engine/UI/Registry.h"
#include "engine/UI/Scavenger.h"
#include "src/Comics/Comics.h"

using namespace Engine;

cComicsModule::~cComicsModule() noexcept(false)
{
    TRACE_BEGIN
    if (cComics* comics = cComics::getInstance())
        DISCARD(comics);
    TRACE_END_UNLESS_UNWINDING("cComicsModule::~cComicsModule()")
}

void cComicsModule::enabled()
{
    TRACE_BEGIN
    UI::addToProcess(this);
    if (cComics* comics = cComics::getInstance())
        comics->enable();
    TRACE_END("void cComicsModule::enabled()")
}

void cComicsModule::disabled()
{
    TRACE_BEGIN
    UI::removeFromProcess(this);
    if (cComics* comics = cComics::getInstance())
        comics->disable();
    TRACE_END("void cComicsModule::disabled()")
}

void cComicsModule::discardUnions()
{
    TRACE_BEGIN
    if (cComics* comics = cComics::getInstance())
        DISCARD(comics);
    cModule::discardUnions();
    TRACE_END("void cComicsModule::discardUnions()")
}

// The step is tested before the base call, so the scenes load ahead of anything the base class
// does in this step.
void cComicsModule::onCreating()
{
    TRACE_BEGIN
    if (m_step == 0)
        if (cComics* comics = cComics::getInstance())
            comics->loadScenes();
    cModule::onCreating();
    TRACE_END("void cComicsModule::onCreating()")
}

void cComicsModule::startRunning()
{
    TRACE_BEGIN
    cModule::startRunning();
    if (cComics* comics = cComics::getInstance())
        comics->startComics();
    TRACE_END("void cComicsModule::startRunning()")
}

void cComicsModule::onPrepared()
{
    TRACE_BEGIN
    cModule::onPrepared();
    TRACE_END("void cComicsModule::onPrepared()")
}
