/*
 * Ties the logo sequence to the life of its module. onCreating builds one hidden view per step,
 * startRunning shows the sequence, and discardUnions or the destructor discards one that still
 * exists. The sequence is looked up through getInstance each time, because it discards itself when
 * it ends.
 */
#include "src/Logo/LogoModule.h"

#include "engine/base/Trace.h"
#include "engine/loop/Logic.h"
#include "engine/UI/Scavenger.h"
#include "src/Common/Preloader.h"
#include "src/Logo/ShowLogo.h"

using namespace Engine;

cLogoModule::cLogoModule() : cModule("Modules/LogoModule.xml") {}

cLogoModule::~cLogoModule() noexcept(false)
{
    TRACE_BEGIN
    if (cShowLogo* logo = cShowLogo::getInstance())
        discard(logo, "LogoModule.cpp ~cLogoModule");
    TRACE_END_UNLESS_UNWINDING("cLogoModule::~cLogoModule()")
}

void cLogoModule::onCreating()
{
    // The new views are not stored here. The step is tested before the base call, so it is the
    // value on entry that decides which one is built.
    TRACE_BEGIN
    if (m_step == 0)
        (new cShowLogo())->hide();
    else if (m_step == 1)
        (new cPreloader())->hide();
    cModule::onCreating();
    TRACE_END("void cLogoModule::onCreating()")
}

void cLogoModule::startRunning()
{
    TRACE_BEGIN
    cModule::startRunning();
    // Frames keep going while the logos run.
    if (cLogic* logic = cLogic::getInstance())
        logic->setKeepRunning(true);
    if (cShowLogo* logo = cShowLogo::getInstance())
        logo->show();
    TRACE_END("void cLogoModule::startRunning()")
}

void cLogoModule::discardUnions()
{
    TRACE_BEGIN
    if (cShowLogo* logo = cShowLogo::getInstance())
        discard(logo, "LogoModule.cpp discardUnions");
    cModule::discardUnions();
    TRACE_END("void cLogoModule::discardUnions()")
}
