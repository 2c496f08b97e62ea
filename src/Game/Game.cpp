#include "src/Game/Game.h"

#include "src/Game/LevelPlay.h"

#include "engine/base/Trace.h"
#include "engine/files/FileManager.h"
#include "engine/files/Profile.h"

using namespace Engine;

String cGame::getSaveFileName()
{
    TRACE_BEGIN
    const cProfile* profile = cProfile::getInstance();
    if (!profile)
        return String();
    // The profiles folder comes with its "/" already.
    return cProfile::getProfilesDir() + profile->getProfileID() + ".save";
    TRACE_END("String cGame::getSaveFileName()")
}

Bool cGame::isSaveGameExist()
{
    TRACE_BEGIN
    const String name = getSaveFileName();
    const cFileManager* files = cFileManager::getInstance();
    return !name.empty() && files && files->isExist(name);
    TRACE_END("Bool cGame::isSaveGameExist()")
}

void cGame::deleteSaveGame()
{
    TRACE_BEGIN
    const String name = getSaveFileName();
    if (cFileManager* files = cFileManager::getInstance(); files && !name.empty())
        files->deleteFile(name);
    TRACE_END("void cGame::deleteSaveGame()")
}

void cGame::OnFinishBoard(void* _data)
{
    TRACE_BEGIN
    if (iLevelPlay* level = iLevelPlay::getInstance())
        level->onFinishBoard(_data);
    TRACE_END("void cGame::OnFinishBoard(void* _data)")
}
