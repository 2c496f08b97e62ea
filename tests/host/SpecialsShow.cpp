#include "tests/host/SpecialsShow.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/View.h"
#include "platform/dinput8/InputFeed.h"
#include "platform/win/Window.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/Items/Specials/BombItem.h"
#include "src/Game/Board/Items/Specials/Snakes/SnakeItem.h"
#include "src/Game/Board/LevelPlay.h"
#include "src/Tutorial/Tutorials.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
using Color = cBasicItem::eItemColor;
using Level = cBasicItem::eItemLevel;

/// The level the board reports to: nothing of it is on screen.
class cShowLevel final : public iLevelPlay
{
public:
    UInt getBackIndex() const override { return 0; }
    void onFinishBoard(void*) override {}
    void onPlaying() override {}
    void addScore(const Long&) override {}
    void decStep() override { logToSyslog("Specials step spent"); }
    void takeCrystal() override {}
    UInt getCrystalsLeft() const override { return 0; }
    void decCrystalsLeft() override {}
    Vector2 getPositionOfNextCrystal() const override { return {}; }
    Bool showRedminer() override { return false; }
    UInt getProgressTipCounter() const override { return 0; }
    Vector2 getPositionOfProgress() const override { return {}; }
    Vector2 getTimeBarPosition() const override { return {}; }
};

/// One step of the script: it runs once `after` seconds have passed since the last step ended, and again
/// every frame until it reports done.
struct sStep
{
    Float after;
    std::function<Bool()> act;
};

/// The board and the hand that plays it, one step a frame.
class cSpecialsShow final : public cView
{
public:
    cSpecialsShow()
    {
        show();
        enable();
        cPlayer* player = cPlayer::getInstance();
        if (!player)
            player = new cPlayer(WString()); // the game's shut-down deletes it
        for (UInt color = 0; color < cBoard::COLOURS; ++color)
            for (UInt level = 0; level < cBoard::LEVELS; ++level)
                player->setItemAvailable(color, level, true);
        // No tip window covers the board or takes the presses.
        if (cTutorials* tips = cTutorials::getInstance())
            for (UInt tip = 0; tip < TIPS_COUNT; ++tip)
                tips->complete(eTip(tip));
        seedRandom(7);
        m_board = new cBoard(nullptr);
        m_board->show();
        m_board->fadeBoard(true);
        script();
    }
    ~cSpecialsShow() noexcept(false) override
    {
        if (cView::isValid(m_board))
            delete m_board;
    }

    void process() override
    {
        const cTimer* timer = cTimer::getInstance();
        m_elapsed += timer ? timer->getFrameTime() : 0.0f;
        if (m_next < m_steps.size() && m_elapsed >= m_steps[m_next].after && m_steps[m_next].act())
        {
            ++m_next;
            m_elapsed = 0.0f;
        }
    }

private:
    void script()
    {
        const UInt bombCol = 2, bombRow = 2, dragCol = 1, dragRow = 6, snakeCol = 3, snakeRow = 4;
        add(0.0f, [this] { return settled(); });
        // The bomb fires on a second click.
        add(0.0f, [=, this] { return paint({{bombCol, bombRow, 4, 2}}); });
        add(0.5f, [this] { return settled(); });
        add(0.5f, [=, this] {
            m_bomb = dynamic_cast<cBombItem*>(itemAt(bombCol, bombRow));
            return logCells("bomb", {{bombCol, bombRow}});
        });
        add(0.0f, [] { return shoot("bomb0.jpg"); });
        for (int click = 0; click < 2; ++click)
        {
            add(0.1f, [=, this] { return cursorTo(centre(bombCol, bombRow)); });
            add(0.1f, [] { return button(true); });
            add(0.1f, [] { return button(false); });
        }
        add(0.0f, [this] { return exploded(); });
        add(0.4f, [] { return shoot("bomb.jpg"); });
        // The drag-line item drags its whole row along with the cursor.
        add(0.5f, [this] { return settled(); });
        add(0.0f, [=, this] { return paint({{dragCol, dragRow, 1, 1}}); });
        add(0.5f, [this] { return settled(); });
        add(0.5f, [=, this] { return logCells("drag", {{dragCol, dragRow}}); });
        add(0.0f, [] { return shoot("drag0.jpg"); });
        add(0.1f, [=, this] { return cursorTo(centre(dragCol, dragRow)); });
        add(0.1f, [] { return button(true); });
        for (int step = 1; step <= 4; ++step)
            add(0.05f, [=, this] { return cursorTo(centre(dragCol, dragRow) + Vector2(10.0f * Float(step), 0.0f)); });
        add(0.3f, [] { return shoot("drag.jpg"); });
        add(0.1f, [] { return button(false); });
        // The electric snake creeps over items of colours 3 and 5, none of them side by side with its like.
        add(0.5f, [this] { return settled(); });
        add(0.0f, [=, this] {
            return paint({{snakeCol, snakeRow, 5, 1}, {snakeCol + 1, snakeRow, 3, 0}, {snakeCol + 2, snakeRow, 5, 0},
                          {snakeCol + 3, snakeRow, 3, 0}});
        });
        add(0.5f, [this] { return settled(); });
        add(0.5f, [=, this] {
            return logCells("chain", {{snakeCol, snakeRow}, {snakeCol + 1, snakeRow}, {snakeCol + 2, snakeRow},
                                      {snakeCol + 3, snakeRow}});
        });
        add(0.0f, [] { return shoot("snake0.jpg"); });
        add(0.1f, [=, this] { return cursorTo(centre(snakeCol, snakeRow)); });
        add(0.1f, [] { return button(true); });
        for (UInt step = 1; step <= 3; ++step)
            add(0.2f, [=, this] { return cursorTo(centre(snakeCol + step, snakeRow)); });
        add(0.0f, [=, this] { return chained(snakeCol, snakeRow, 4); });
        add(0.5f, [] { return shoot("snake.jpg"); });
        add(0.1f, [] { return button(false); });
        add(0.5f, [this] { return settled(); });
        add(0.0f, [] {
            logToSyslog("Specials done");
            return true;
        });
    }

    void add(Float _after, std::function<Bool()> _act) { m_steps.push_back({_after, std::move(_act)}); }

    cItem* itemAt(UInt _col, UInt _row) const
    {
        cBasicCell* cell = m_board->getCell(_col, _row);
        return cell ? static_cast<cItem*>(cell->getItem()) : nullptr;
    }
    Vector2 centre(UInt _col, UInt _row) const
    {
        const auto* cell = static_cast<cCell*>(m_board->getCell(_col, _row));
        return cell ? cell->cControl::getPosition() : Vector2{};
    }

    /// The board plays, every cell holds an item at rest and nothing waits to match.
    Bool settled() const
    {
        if (!m_board->isPlaying() || m_board->isBusy() || cBoard::sItems.size() != m_board->getCellsCount())
            return false;
        for (const cItem* item : cBoard::sItems)
            if (!item->isIdle())
                return false;
        return !m_board->checkMatches();
    }

    struct sPaint
    {
        UInt col, row, color, level;
    };
    /// Sets the items, then gives every cell around them a plain item of a colour none of its neighbours has,
    /// so that nothing set here matches before the hand plays it.
    Bool paint(const std::vector<sPaint>& _items)
    {
        std::set<std::pair<UInt, UInt>> set;
        for (const sPaint& p : _items)
            if (cItem* item = itemAt(p.col, p.row))
            {
                item->replaceBy(Color(p.color), Level(p.level), cBasicItem::NoPrize, cBasicItem::Free);
                set.insert({p.col, p.row});
            }
        for (const sPaint& p : _items)
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr)
                {
                    const UInt col = p.col + UInt(dc), row = p.row + UInt(dr);
                    if ((dc == 0 && dr == 0) || set.count({col, row}) || col >= m_board->getCols() ||
                        row >= m_board->getRows())
                        continue;
                    if (cItem* item = itemAt(col, row))
                        item->replaceBy(Color(lonelyColor(col, row)), Level(0), cBasicItem::NoPrize,
                                        cBasicItem::Free);
                }
        return true;
    }
    UInt lonelyColor(UInt _col, UInt _row) const
    {
        std::set<UInt> taken;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps)
            if (const cItem* next = itemAt(_col + UInt(step[0]), _row + UInt(step[1])))
                taken.insert(UInt(next->getColor()));
        UInt color = 0;
        while (taken.count(color))
            ++color;
        return color;
    }

    Bool logCells(const std::string& _what, const std::vector<std::pair<UInt, UInt>>& _cells) const
    {
        std::string line = "Specials " + _what;
        for (const auto& [col, row] : _cells)
        {
            const cItem* item = itemAt(col, row);
            const Vector2 at = centre(col, row);
            line += " (" + std::to_string(col) + "," + std::to_string(row) + ")@" + std::to_string(int(at.x)) + "," +
                    std::to_string(int(at.y)) + ":" + (item ? std::to_string(UInt(item->getColor())) + std::to_string(UInt(item->getLevel())) : "-");
        }
        logToSyslog(line);
        return true;
    }

    /// Waits (a few seconds at most) until the bomb has gone off.
    Bool exploded()
    {
        if (!waited(3.0f) && cView::isValid(m_bomb) && !m_bomb->isExploded())
            return false;
        logToSyslog(std::string("Specials bomb ") + (cView::isValid(m_bomb) && !m_bomb->isExploded() ? "quiet" : "exploded"));
        return true;
    }
    /// Counts the frame time spent waiting; true once _limit has passed, and the count starts again.
    Bool waited(Float _limit)
    {
        m_waited += cTimer::getInstance() ? cTimer::getInstance()->getFrameTime() : 0.0f;
        if (m_waited <= _limit)
            return false;
        m_waited = 0.0f;
        return true;
    }

    /// Waits (a few seconds at most) until the snake at the cell holds a chain of _length items.
    Bool chained(UInt _col, UInt _row, std::size_t _length)
    {
        const auto* snake = dynamic_cast<const cSnakeItem*>(itemAt(_col, _row));
        if (!waited(5.0f) && !(snake && snake->getTrail().size() >= _length))
            return false;
        m_waited = 0.0f;
        logToSyslog("Specials chain of " + std::to_string(snake ? snake->getTrail().size() : 0));
        return true;
    }

    /// The hand moves the mouse to a design position of the window.
    static Bool cursorTo(const Vector2& _design)
    {
        cGraphics* graphics = cGraphics::getInstance();
        Float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        graphics->getWindowRect(left, top, right, bottom);
        Vector2 client;
        graphics->designToScreen(_design, client);
        Platform::SetCursorPos(int(client.x + left + 0.5f), int(client.y + top + 0.5f));
        return true;
    }
    /// The left button goes down or up; the input devices hand it on in the next frame.
    static Bool button(Bool _down)
    {
        cInput::getInstance()->acquireDevices();
        Platform::InputFeed::mouseButton(0, _down);
        return true;
    }
    static Bool shoot(const std::string& _name)
    {
        cGraphics* graphics = cGraphics::getInstance();
        graphics->screenshot(toWide(_name), 0.0f, 0.0f, Float(graphics->getWidth()), Float(graphics->getHeight()));
        logToSyslog("Screenshot \"" + _name + "\" taken");
        return true;
    }

    cShowLevel m_level;
    cBoard* m_board = nullptr;
    cBombItem* m_bomb = nullptr;
    std::vector<sStep> m_steps;
    std::size_t m_next = 0;
    Float m_elapsed = 0.0f;
    Float m_waited = 0.0f;
};

cSpecialsShow* s_show = nullptr;

void begin(void*)
{
    s_show = new cSpecialsShow();
}
} // namespace

void startSpecialsShow()
{
    addSleepingTask(0.5f, &begin, nullptr);
}

void stopSpecialsShow()
{
    if (cView::isValid(s_show))
        delete s_show;
    s_show = nullptr;
}
