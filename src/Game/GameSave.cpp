// The running level's save file: the progress bar's record, the time bar's, then the board's, all
// little-endian. A save is written to a temporary file beside the old one and moved over it only once
// every byte went through, so a full disk or a killed process always leaves the previous save whole.
// The level is written whenever its board has settled and differs from what was written last, so a
// kill loses at most the move in flight. A save that fails any check on reading is logged, deleted,
// and the level starts afresh.
#include "src/Game/Game.h"

#include "engine/base/Bytes.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/files/Profile.h"
#include "src/Game/Board/Board.h"
#include "src/Game/ProgressBar.h"
#include "src/Game/SaveRecord.h"
#include "src/Game/TimeBar.h"

#include <memory>
#include <vector>

using namespace Engine;

namespace
{
constexpr const char* PARTIAL_SUFFIX = ".partial"; // the new save, until it replaces the old one

/// The records' bytes in memory, in the order written; what the level compares and then writes whole.
class cSaveBytes : public iFile
{
public:
    ULong getSize() const override { return m_bytes.size(); }
    ULong seek(const Long, const eSeekFrom) override { return m_bytes.size(); }
    ULong read(void*, const ULong) override { return 0; }
    ULong write(const void* _data, const ULong _length) override
    {
        const Byte* data = static_cast<const Byte*>(_data);
        m_bytes.insert(m_bytes.end(), data, data + _length);
        return _length;
    }
    void close() override {}

    std::vector<Byte> m_bytes;
};
} // namespace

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
    // A level dropped is not written again, whatever its board does until the next level starts.
    if (cGame* game = getInstance())
    {
        game->m_saveDropped = true;
        game->m_written.clear();
        game->m_writtenWhole = false;
    }
    const String name = getSaveFileName();
    if (cFileManager* files = cFileManager::getInstance(); files && !name.empty())
        files->deleteFile(name);
    TRACE_END("void cGame::deleteSaveGame()")
}

void cGame::save(iFile* _file)
{
    TRACE_BEGIN
    m_progressBar->save(_file);
    m_timeBar->save(_file);
    if (cBoard* board = cBoard::getInstance())
        board->save(_file);
    TRACE_END("void cGame::save(iFile* _file)")
}

void cGame::load(iFile* _file)
{
    TRACE_BEGIN
    cBoard* board = cBoard::getInstance();
    if (!board)
        throw cString("no board to take the board record");
    readSave(_file, m_progressBar, m_timeBar, [board](iFile* _record) { board->load(_record); });
    TRACE_END("void cGame::load(iFile* _file)")
}

void cGame::readSave(iFile* _file, cProgressBar* _progress, cTimeBar* _budget,
                     const std::function<void(iFile*)>& _readBoard)
{
    TRACE_BEGIN
    _progress->load(_file);
    _budget->load(_file);
    // The board's reader refuses bytes after its record, the last of the file.
    _readBoard(_file);
    TRACE_END("void cGame::readSave(iFile* _file, cProgressBar* _progress, cTimeBar* _budget, ...)")
}

Bool cGame::isLevelKept() const
{
    // Not while the board fills at the start or finishes, nor once the level was dropped.
    const cBoard* board = cBoard::getInstance();
    return isShown() && board && board->isPlaying() && !m_saveDropped;
}

Bool cGame::keepSaved()
{
    TRACE_BEGIN
    return storeLevel(false);
    TRACE_END("Bool cGame::keepSaved()")
}

Bool cGame::saveGame()
{
    TRACE_BEGIN
    return storeLevel(true);
    TRACE_END("Bool cGame::saveGame()")
}

Bool cGame::storeLevel(Bool _now)
{
    TRACE_BEGIN
    if (!isLevelKept())
        return false;
    // Between frames, cells in motion are no state to resume from: the last settled one stays on disk until
    // the board settles again, with the steps bought since in its budget (the buy-steps panel pauses a board
    // wherever it is). A save asked for now (a quit, a pause) takes the level as it stands, as it always did.
    const Float bought = m_timeBar->getBoughtTime() - m_boughtAtWrite;
    if (!_now && !cBoard::getInstance()->isSettled())
    {
        if (!m_writtenWhole || bought == 0.0f)
            return m_writtenWhole;
        std::vector<Byte> bytes = m_written;
        writeLEFloat(&bytes[m_budgetAt], readLEFloat(&bytes[m_budgetAt]) + bought);
        return commitSave(std::move(bytes), m_lastScore);
    }
    cSaveBytes bytes;
    m_progressBar->save(&bytes);
    const std::size_t budgetAt = bytes.m_bytes.size();
    m_timeBar->save(&bytes);
    if (cBoard* board = cBoard::getInstance())
        board->save(&bytes);
    if (bytes.m_bytes == m_written && bought == 0.0f && (m_writtenWhole || !_now))
        return m_writtenWhole;
    m_budgetAt = budgetAt;
    return commitSave(std::move(bytes.m_bytes), m_score);
    TRACE_END("Bool cGame::storeLevel(Bool _now)")
}

Bool cGame::commitSave(std::vector<Byte>&& _bytes, Long _score)
{
    TRACE_BEGIN
    m_writtenWhole = writeSave(_bytes);
    m_written = std::move(_bytes);
    if (!m_writtenWhole)
        return false;
    m_boughtAtWrite = m_timeBar->getBoughtTime();
    m_lastScore = _score;
    const Float steps = readLEFloat(&m_written[m_budgetAt]);
    logToSyslog("Level saved: score " + toString(_score) + ", steps " + toString(static_cast<Long>(steps)));
    return true;
    TRACE_END("Bool cGame::commitSave(std::vector<Byte>&& _bytes, Long _score)")
}

Bool cGame::writeSave(const std::vector<Byte>& _bytes)
{
    TRACE_BEGIN
    cFileManager* files = cFileManager::getInstance();
    const String name = getSaveFileName();
    if (!files || name.empty())
        return false;
    const String partial = name + PARTIAL_SUFFIX;
    try
    {
        {
            std::unique_ptr<iFile> file = files->create(partial, true);
            if (!file)
                throw cString("the file could not be created");
            if (file->write(_bytes.data(), _bytes.size()) != _bytes.size())
                throw cString("the disk took only part of it");
        }
        files->moveFile(partial, name);
        return true;
    }
    catch (const cString& _error)
    {
        // The old save stays as it was; the partial one is of no use.
        logToSyslog("Savegame not written: " + _error);
        if (files->isExist(partial))
            files->deleteFile(partial);
        return false;
    }
    TRACE_END("Bool cGame::writeSave(const std::vector<Byte>& _bytes)")
}

Bool cGame::loadGame()
{
    TRACE_BEGIN
    cFileManager* files = cFileManager::getInstance();
    const String name = getSaveFileName();
    if (!files || name.empty() || !files->isExist(name))
        return false;
    try
    {
        std::unique_ptr<iFile> file = files->open(name);
        load(file.get());
    }
    catch (const cString& _error)
    {
        logToSyslog("Savegame corrupted: " + _error);
        if (files->isExist(name))
            files->deleteFile(name);
        return false;
    }
    return true;
    TRACE_END("Bool cGame::loadGame()")
}
