#include "tests/host/PrizesBoard.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/View.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "src/Game/Board/LevelPlay.h"
#include "src/Tutorial/Tutorials.h"

#include <memory>
#include <string>

namespace
{
using Color = cBasicItem::eItemColor;

/// The level the board reports to: it waits for the one crystal of the layout, so that crystal flies and
/// the refill after it brings none; its bar's next socket is off the board at the top left.
class cPrizesLevel final : public iLevelPlay
{
public:
    Engine::UInt getBackIndex() const override { return 0; }
    void onFinishBoard(void*) override {}
    void onPlaying() override {}
    void addScore(const Engine::Long&) override {}
    void decStep() override {}
    void takeCrystal() override { Engine::logToSyslog("Prizes crystal taken"); }
    Engine::UInt getCrystalsLeft() const override { return m_crystalsLeft; }
    void decCrystalsLeft() override
    {
        if (m_crystalsLeft > 0)
            --m_crystalsLeft;
    }
    Engine::Vector2 getPositionOfNextCrystal() const override { return {80.0f, 80.0f}; }
    Engine::Bool showRedminer() override { return false; }
    Engine::UInt getProgressTipCounter() const override { return 0; }
    Engine::Vector2 getPositionOfProgress() const override { return {}; }
    Engine::Vector2 getTimeBarPosition() const override { return {}; }

private:
    Engine::UInt m_crystalsLeft = 1;
};

const std::string s_shots[] = {"prizes1.jpg", "prizes2.jpg"};

void shoot(const std::string& _name)
{
    Engine::cGraphics* graphics = Engine::cGraphics::getInstance();
    graphics->screenshot(Engine::toWide(_name), 0.0f, 0.0f, static_cast<Engine::Float>(graphics->getWidth()),
                         static_cast<Engine::Float>(graphics->getHeight()));
    Engine::logToSyslog("Screenshot \"" + _name + "\" taken at " +
                        std::to_string(static_cast<int>(Engine::cTimer::getInstance()->getFps())) + " frames per second");
}

// Colour rows, top first: a lock (L, colour 0) at the top right; in the bottom row a key item (K) and a
// crystal item (C) of colour 1, which the 1 above the third cell completes when it comes down. Elsewhere
// neighbours differ, so nothing else lines up, and a spare move near the top keeps the board from
// shuffling after the refill.
const char* const LAYOUT[] = {
    "012345010", //
    "234501234", //
    "450122450", //
    "012345212", //
    "234501234", //
    "450123450", //
    "012345012", //
    "231501234", //
    "110323450", //
};
const Engine::UInt LOCK_COL = 8, LOCK_ROW = 0, KEY_COL = 0, CRYSTAL_COL = 1, SWAP_COL = 2, BOTTOM = 8;

cItem* itemAt(cBoard& _board, Engine::UInt _col, Engine::UInt _row)
{
    return dynamic_cast<cItem*>(_board.getCell(_col, _row)->getItem());
}

std::string cellText(cBoard& _board, Engine::UInt _col, Engine::UInt _row)
{
    const Engine::Vector2 at = itemAt(_board, _col, _row)->getPosition();
    return "(" + std::to_string(_col) + "," + std::to_string(_row) + ")@" + std::to_string(int(at.x)) + "," +
           std::to_string(int(at.y));
}

/// Runs the scene a frame at a time: waits for the filled board, lays it out, shoots, swaps, waits for
/// the lock to open and the board to rest, shoots again.
class cPrizesScene : public Engine::cView
{
public:
    cPrizesScene()
    {
        show();
        enable();
    }
    ~cPrizesScene() override
    {
        if (Engine::cView::isValid(m_board))
            delete m_board;
    }
    void start()
    {
        Engine::seedRandom(5);
        m_board = new cBoard(nullptr);
        m_board->show();
        m_board->fadeBoard(true);
    }
    void process() override
    {
        if (!Engine::cView::isValid(m_board))
            return;
        m_wait -= Engine::cTimer::getInstance()->getFrameTime();
        if (m_wait > 0.0f || !isStill())
            return;
        switch (m_step++)
        {
        case 0:
            layOut();
            m_wait = 1.5f; // the new items open their eyes
            break;
        case 1:
            shoot(s_shots[0]);
            swap();
            m_wait = 0.5f;
            break;
        case 2:
            if (hasLock())
            {
                --m_step; // the key is still on its way
                break;
            }
            m_wait = 1.5f; // the burst over the opened lock dies down
            break;
        case 3:
            shoot(s_shots[1]);
            break;
        default:
            break;
        }
    }

private:
    /// In play, every cell full and every item at rest.
    Engine::Bool isStill() const
    {
        if (!m_board->isPlaying() || m_board->isBusy())
            return false;
        for (const cItem* item : cBoard::sItems)
            if (!item->isIdle())
                return false;
        for (const cBasicCell* cell : m_board->getCells())
            if (!cell->getItem())
                return false;
        return true;
    }
    static Engine::Bool hasLock()
    {
        for (const cItem* item : cBoard::sItems)
            if (dynamic_cast<const cLockedItem*>(item))
                return true;
        return false;
    }
    void layOut()
    {
        for (Engine::UInt row = 0; row <= BOTTOM; ++row)
            for (Engine::UInt col = 0; col <= LOCK_COL; ++col)
            {
                cBasicItem::eItemPrize prize = cBasicItem::NoPrize;
                if (row == BOTTOM && col == KEY_COL)
                    prize = cBasicItem::Key;
                else if (row == BOTTOM && col == CRYSTAL_COL)
                    prize = cBasicItem::Crystal;
                const cBasicItem::eItemBlock block =
                    row == LOCK_ROW && col == LOCK_COL ? cBasicItem::Locked : cBasicItem::Free;
                itemAt(*m_board, col, row)->replaceBy(Color(LAYOUT[row][col] - '0'), cBasicItem::eItemLevel(0), prize, block);
            }
        Engine::logToSyslog("Prizes lock " + cellText(*m_board, LOCK_COL, LOCK_ROW) + " crystal " +
                            cellText(*m_board, CRYSTAL_COL, BOTTOM));
    }
    /// The two items selected in turn, as two clicks would.
    void swap()
    {
        Engine::logToSyslog("Prizes swap " + cellText(*m_board, SWAP_COL, BOTTOM - 1) + " " +
                            cellText(*m_board, SWAP_COL, BOTTOM));
        m_board->select(*itemAt(*m_board, SWAP_COL, BOTTOM - 1));
        m_board->select(*itemAt(*m_board, SWAP_COL, BOTTOM));
    }

    cBoard* m_board = nullptr;
    Engine::UInt m_step = 0;
    Engine::Float m_wait = 0.0f;
};

std::unique_ptr<cPrizesLevel> s_level;
cPrizesScene* s_scene = nullptr;

void startScene(void*)
{
    cPlayer* player = cPlayer::getInstance();
    if (!player)
        player = new cPlayer(Engine::WString()); // the game's shut-down deletes it
    // Every colour the layout uses, and only plain items, so that the refill brings no special item.
    for (Engine::UInt color = 0; color < cBoard::COLOURS; ++color)
        for (Engine::UInt level = 0; level < cBoard::LEVELS; ++level)
            player->setItemAvailable(color, level, level == 0);
    // A player who has learned every tip: no tip window covers the board.
    if (cTutorials* tips = cTutorials::getInstance())
        for (Engine::UInt tip = 0; tip < TIPS_COUNT; ++tip)
            tips->complete(eTip(tip));
    s_level = std::make_unique<cPrizesLevel>();
    s_scene = new cPrizesScene();
    s_scene->start();
}
} // namespace

void startPrizesBoard()
{
    Engine::addSleepingTask(0.5f, &startScene, nullptr);
}

void removePrizesBoard()
{
    if (Engine::cView::isValid(s_scene))
        delete s_scene;
    s_scene = nullptr;
    s_level.reset();
}
