/*
 * Builds the level screen over the values of getStep(), one object a step, reusing a singleton
 * that already exists, and leaves each hidden. Step 0 has to come first because the board is made
 * as a child of the controller. onPrepared() shows the controller, startRunning() enables it and
 * starts the level, and discardUnions() drops what the steps made.
 */
#include "src/Game/GameModule.h"

#include "engine/base/Trace.h"
#include "engine/UI/Scavenger.h"
#include "src/Game/Board/Board.h"
#include "src/Game/BuyTimeDialog.h"
#include "src/Game/Game.h"
#include "src/Game/GameMenu.h"
#include "src/Common/Options.h"

using namespace Engine;

String cGameModule::getBackFolder(UInt _index)
{
    switch (_index)
    {
    case 1:
        return "Game/back/back_green";
    case 2:
        return "Game/back/back_yellow";
    case 3:
        return "Game/back/back_violet";
    // Index 4 lands here, as does a value out of range such as 0, so there is always a folder to
    // load.
    default:
        return "Game/back/back_blue";
    }
}

void cGameModule::collectResources()
{
    TRACE_BEGIN
    cModule::collectResources();
    // The controller made next takes this same index from the rotation.
    addFolder(getBackFolder(cGame::upcomingBackIndex()), true);
    TRACE_END("void cGameModule::collectResources()")
}

void cGameModule::onCreating()
{
    TRACE_BEGIN
    switch (getStep())
    {
    case 0:
    {
        cGame* game = cGame::getInstance();
        if (!game)
            game = new cGame(this);
        // A reused controller may still be shown and enabled, so both are undone here for old and
        // new alike.
        game->hide();
        game->disable();
        break;
    }
    case 1:
        if (cBoard* board = cBoard::getInstance())
            board->hide();
        else
            (new cBoard(cGame::getInstance()))->hide();
        break;
    case 2:
        if (cGameMenu* menu = cGameMenu::getInstance())
            menu->hide();
        else
            (new cGameMenu(this))->hide();
        break;
    case 3:
        if (cOptions* options = cOptions::getInstance())
            options->hide();
        else
            (new cOptions(this, "Game/Options.xml"))->hide();
        break;
    case 4:
        if (cBuyTimeDialog* dialog = cBuyTimeDialog::getInstance())
            dialog->hide();
        else
            (new cBuyTimeDialog(this))->hide();
        break;
    default:
        break;
    }
    cModule::onCreating();
    TRACE_END("void cGameModule::onCreating()")
}

void cGameModule::discardUnions()
{
    TRACE_BEGIN
    if (cGame* game = cGame::getInstance())
    {
        game->disable();
        discard(game, "cGameModule::discardUnions");
    }
    // The board goes with the controller, its parent.
    cView* const others[] = {cGameMenu::getInstance(), cOptions::getInstance(), cBuyTimeDialog::getInstance()};
    // An entry is null when the module is dropped before its step has run.
    for (cView* view : others)
        if (view)
            discard(view, "cGameModule::discardUnions");
    cModule::discardUnions();
    TRACE_END("void cGameModule::discardUnions()")
}

void cGameModule::startRunning()
{
    TRACE_BEGIN
    cModule::startRunning();
    if (cGame* game = cGame::getInstance())
    {
        // Undoes the disable() of step 0.
        game->enable();
        // True means only that a file is there; whether its records hold up shows when they are
        // read.
        game->startGame(cGame::isSaveGameExist());
    }
    TRACE_END("void cGameModule::startRunning()")
}

void cGameModule::onRunFinish()
{
    TRACE_BEGIN
    cModule::onRunFinish();
    TRACE_END("void cGameModule::onRunFinish()")
}

void cGameModule::onPrepared()
{
    TRACE_BEGIN
    cModule::onPrepared();
    if (cGame* game = cGame::getInstance())
        game->show();
    TRACE_END("void cGameModule::onPrepared()")
}
