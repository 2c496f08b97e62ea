#pragma once
#include "src/Common/AnimatedObject.h"
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Items/BasicItem.h"
#include "src/Tutorial/TipBoard.h"

#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Border.h"
#include "engine/UI/Personage.h"
#include "engine/UI/Registry.h"

#include <array>
#include <set>
#include <vector>

namespace Engine
{
class iFile;
class iXML;
} // namespace Engine
class cCell;
class cCursor;
class cItem;
class cLockedItem;
class cPrize;

/// The board of a level: a framed picture over the cell table that owns the grid's cells, the cursor
/// and the prototypes every item is cloned from. It fills its columns' pools with items that form no
/// match and leave a move, lets the items fall in from above, hands the matches its sweep finds to the
/// match manager, takes the player's swaps, hints a move after a quiet spell and rescues a board
/// without one, slides in and out of view, and writes and reads its record of the level save.
class cBoard : public Engine::cBorder,
               public Engine::cSingleton<cBoard>,
               public Engine::cPersonage,
               public cAnimatedObject,
               public cCellTable,
               public iTipBoard
{
public:
    using tItems = std::set<cItem*, Engine::UI::sViewOrder>;
    using eItemColor = cBasicItem::eItemColor;
    using eItemLevel = cBasicItem::eItemLevel;
    using eItemPrize = cBasicItem::eItemPrize;
    using eItemBlock = cBasicItem::eItemBlock;
    using cEngineTask = Engine::cTask;
    using Engine::cSingleton<cBoard>::getInstance;

    static constexpr const char* FILE_NAME = "Game/Board/Board.xml";
    static constexpr Engine::UInt COLOURS = 6;
    static constexpr Engine::UInt LEVELS = 3;
    /// The most columns or rows a board file may ask for.
    static constexpr Engine::UInt MAX_SIDE = 64;

    enum ePhase : Engine::Int
    {
        Starting = 0,
        Playing = 1,
        Finish = 2,
        Built = 3,
    };

    /// Builds the match manager and the cursor and loads "Game/Board/Board.xml".
    explicit cBoard(Engine::cView* _parent = nullptr);
    ~cBoard() noexcept(false) override;

    /// Every live board item, in creation order.
    static tItems sItems;
    inline static Engine::Bool sDiagonal = false;          // cells are laid out diagonally
    inline static Engine::Bool sPlaying = false;           // the board takes moves
    inline static Engine::Bool sProcessingMatches = false; // the board's sweep looks for matches

    // the view
    void process() override;
    void absoluteProcess() override;
    void loadXML(Engine::iXML* _xml) override;

    // phases
    virtual Engine::Bool isStarting() const { return m_phase == Starting; }
    virtual Engine::Bool isFinished() const { return m_phase == Finish; }
    /// Playing, and every cell holding a still item: the board as a save may take it. A paused board's
    /// items are disabled but may be settled.
    Engine::Bool isSettled() const;
    virtual Engine::Bool isPlaying() const { return m_phase == Playing; }
    virtual const Engine::Bool& getMatchProcessing() const { return m_matchProcessing; }
    virtual void setMatchProcessing(const Engine::Bool& _value) { m_matchProcessing = _value; }
    virtual const Engine::Bool& getAutoMatchEnable() const { return m_autoMatch; }
    virtual void setAutoMatchEnable(const Engine::Bool& _value) { m_autoMatch = _value; }
    virtual const Engine::Float& getAutoMatchPeriod() const { return m_autoMatchPeriod; }
    virtual void setAutoMatchPeriod(const Engine::Float& _value) { m_autoMatchPeriod = _value; }
    virtual const Engine::Float& getCalFallDelay() const { return m_calFallDelay; }
    virtual void setCalFallDelay(const Engine::Float& _value) { m_calFallDelay = _value; }
    /// Computes the steps between neighbours and places every cell around the board's position.
    virtual void updateCells();
    virtual const Engine::Vector2& getDelta() const { return m_delta; }
    /// The step from a cell's centre to its neighbour's in a direction 0 to 3.
    virtual const Engine::Vector2& getDirectionOffset(const Engine::UInt& _direction) const;
    virtual cItem* getSelected() const { return m_selected; }
    /// Queues the items of a board record into the pools; the record must match the board's size.
    virtual void load(Engine::iFile* _file);
    /// Writes the board record: rows, columns, then four bytes per cell row by row.
    virtual void save(Engine::iFile* _file);

    // the cell table
    const eCellDirection& getFallDirection() const override { return m_fallDirection; }
    void setFallDirection(const eCellDirection& _direction) override { m_fallDirection = _direction; }
    Engine::Bool processMatches() override;
    void fall() override;
    void fill() override;
    cBasicCell* cellConstructor() override;

    // set-up
    virtual Engine::Bool isItemKindUsed(const Engine::UInt& _color, const Engine::UInt& _level) const;
    const std::vector<eItemColor>& getAvailableColors() const { return m_colors; }
    cItem* getItemPrototype(Engine::UInt _color, Engine::UInt _level) const;
    cItem* getBlockerPrototype(Engine::UInt _block) const { return _block < 5 ? m_blockers[_block] : nullptr; }
    cPrize* getPrizePrototype(Engine::UInt _prize) const { return _prize < 3 ? m_prizes[_prize] : nullptr; }
    cCell* getCellPrototype() const { return m_cellPrototype; }
    cCursor* getCursor() const { return m_cursor; }
    const Engine::Vector2& getExitPanelOffset() const { return m_exitPanelOffset; }
    Engine::Float getShowingTime() const { return m_showingTime; }
    Engine::Float getMoveHintPeriod() const { return m_moveHintPeriod; }
    Engine::Int getPhase() const { return m_phase; }
    Engine::Bool isBusy() const { return m_busy; }
    void setBusy() { m_busy = true; }

    // filling and items
    /// Queues descriptions for the cells that stay empty once the board settles: no ready match, a move
    /// left, blockers only when asked.
    virtual void fillRandom(const Engine::Bool& _blockers);
    /// The restored items arrive through the pools; nothing to do here.
    virtual void fillLoad() {}
    virtual void fillCell(cCell* _cell, eItemColor _color, eItemLevel _level, eItemPrize _prize, eItemBlock _block);
    virtual void fillCell(cCell* _cell, cItem* _item);
    virtual void removeItem(cItem* _item);

    // the play cycle
    virtual void starting();
    virtual void playing();
    /// The level ends: no more input or matches; once every cell holds an idle item the level is told.
    virtual void finish(void* _data);
    static Engine::Bool taskPlayingProc(void* _data);
    static void taskStartFillingProc(void* _data);
    static Engine::Bool taskFillingProc(void* _data);
    static void taskCallFinishCallback(void* _data);

    virtual void select(const cItem& _item);
    virtual void selectFirst(cItem& _item);
    virtual void selectSecond(cItem& _item);
    virtual void deselect(cItem& _item);
    virtual void deselect();

    /// A move among the live items: one that takes a crystal when there is one, else any in a shuffled order.
    using cCellTable::findPossibleMove;
    virtual Engine::Bool getPossibleMove(cBasicItem::sPossibleMove& _possible_move);
    /// The move hint; a board without a move frees a bound item or loses five random items.
    virtual void findPossibleMove();
    virtual void checkTips();
    /// A step the level took (an accepted move, a special's).
    void countStep() { ++m_stepsTaken; }
    /// Steps a crystal may stay where no move takes it; at the look after the last of them it moves to the
    /// nearest stone that a move takes.
    static constexpr Engine::UInt CRYSTAL_PATIENCE = 3;
    /// Once per step, on a quiet board: see CRYSTAL_PATIENCE.
    void keepCrystalsInReach();
    virtual void clearHint();
    /// Highlights the items of a colour (AnyColor: none).
    static void hintColor(cBoard* _board, const eItemColor& _color);
    eItemColor getHintColor() const { return m_hintColor; }
    static Engine::Float getHintTimer() { return sHintTimer; }
    static void setHintTimer(Engine::Float _time) { sHintTimer = _time; }

    /// Among the locked items no key has taken yet, the nearest to the point; the first found wins a
    /// tie; null when there is none.
    cLockedItem* getNeerLockedItem(const Engine::Vector2& _point) const;
    /// A locked item that no flying key has taken as its target.
    static Engine::Bool locksFilter(const cItem& _item);
    /// A top item of the colour was made; all six in one level earn the achievement.
    virtual void putMaximumUpdate(const Engine::UInt& _color);

    // presentation
    virtual const Engine::Vector2 getCellSize() const;
    /// Hides (false) or shows (true) the board during play.
    virtual void slideBoard(const Engine::Bool& _showing);
    /// Brings the board in at a level's start (true) or takes it away after the finish (false).
    virtual void fadeBoard(const Engine::Bool& _showing);
    // The board is in place after a slide or a fade in: it takes play again, a fade in starting the round.
    void arrive(Engine::Bool _start);
    static void onSlidedDown(void* _data);
    static void onSlidedUp(void* _data);
    static void onFadedOn(void* _data);
    static void onFadedOff(void* _data);
    virtual void darkAllCells();
    virtual void lightCell(cCell* _cell);
    virtual void lightAllCells();
    /// Whether any grid cell is dark.
    Engine::Bool isDarkCells() const override;
    Engine::cRect getTipArea() const override;

    /// Reads a board record into the pools of a table of the record's size, refusing any byte that
    /// cannot be an item of one of the colours given before anything is queued. Texts thrown:
    /// "Rows count not valid!", "Columns count not valid!", "Board record truncated!" and
    /// "Board record holds an item that cannot be made!"; the record ends the file, so bytes after it give
    /// "Board record followed by more bytes!".
    static void readRecord(Engine::iFile* _file, cCellTable& _table, const std::vector<eItemColor>& _colors);
    /// The pools that still hold restored items.
    const std::vector<Engine::Bool>& getRestoredPools() const { return m_restoredPools; }

protected:
    /// A new item of the kind, a child of the board; a colour without a prototype gives null.
    cItem* createItem(eItemColor _color, eItemLevel _level, eItemPrize _prize, eItemBlock _block);
    friend cItem* createItem(cBoard* _board, cBasicItem::eItemColor _color, cBasicItem::eItemLevel _level,
                             cBasicItem::eItemPrize _prize, cBasicItem::eItemBlock _block);

private:
    /// A layout of the board or its items through the resource manager; throws "<name> not found!".
    static Engine::iXML* document(const Engine::String& _name);
    void loadAttributes(Engine::iXML* _xml);
    void loadCellPrototype(Engine::iXML* _xml);
    void loadItemPrototypes();
    void loadBlockerPrototypes();
    /// Slides the board in (true) or out from above the screen, unless it is in _ignoredPhase or
    /// starting, or already goes that way. A slide during play also makes the whole board opaque and,
    /// going out, keeps the logic running until it is out; a fade at a level's edges does neither.
    void moveBoard(Engine::Bool _showing, Engine::Int _ignoredPhase, Engine::Bool _duringPlay);
    void setPhaseTask(Engine::Bool (*_process)(void*), void (*_finish)(void*));
    /// A random colour among the available ones.
    eItemColor randomColor() const;
    /// Puts the restored descriptions still queued into the empty cells of the copy, lowest first.
    void placeRestored(cCellTable& _copy) const;
    /// The fill of one frame; _regenerated: a new generation ran in it already.
    void fillSpawns(Engine::Bool _regenerated);

    Engine::Int m_phase = Built;
    void (*m_finishCallback)(void*) = nullptr;
    void* m_finishData = nullptr;
    Engine::Bool m_busy = false;
    Engine::Bool m_autoMatch = true;
    Engine::Bool m_matchProcessing = true;
    Engine::Float m_autoMatchPeriod = 0.7f;
    Engine::Float m_moveHintPeriod = 10.0f;
    std::array<Engine::Vector2, 4> m_steps{};
    eCellDirection m_fallDirection = eCellDirection::NextRow;
    cCell* m_cellPrototype = nullptr; // child view
    std::vector<eItemColor> m_colors;  // ascending
    std::array<std::array<cItem*, LEVELS>, COLOURS> m_items{}; // child views
    std::array<cItem*, 5> m_blockers{}; // child views; entry 0 unused
    std::array<cPrize*, 3> m_prizes{};  // child views; entry 0 unused
    cItem* m_selected = nullptr;
    Engine::UInt m_cols = 0;
    Engine::UInt m_rows = 0;
    Engine::Vector2 m_delta{};
    cCursor* m_cursor = nullptr; // child view
    eItemColor m_hintColor = cBasicItem::AnyColor;
    cItem* m_hinted = nullptr;
    Engine::Vector2 m_exitPanelOffset{};
    Engine::Bool m_shown = false;
    Engine::Float m_showingTime = 0.5f;
    Engine::Vector2 m_home{-1.0f, -1.0f};
    Engine::Int m_crystalPullMatches = 80;
    Engine::Float m_crystalPullRandFactor = 0.1f;
    Engine::Float m_crystalCreateRandFactor = 0.1f;
    Engine::Float m_crystalChance = 1.0f;
    std::array<Engine::Bool, COLOURS> m_topItems{};
    Engine::UInt m_stepsTaken = 0;
    Engine::UInt m_crystalLook = 0;       // the steps at the last look at the crystals
    Engine::UInt m_crystalOutOfReach = 0; // looks in a row that found no move taking a crystal
    Engine::Float m_calFallDelay = 0.05f;
    std::vector<Engine::Bool> m_restoredPools; // per column: its pool still holds restored items

    inline static Engine::Float sHintTimer = 0.0f;
};

/// A new live item of the kind on the board; see cBoard::createItem.
cItem* createItem(cBoard* _board, cBasicItem::eItemColor _color, cBasicItem::eItemLevel _level,
                  cBasicItem::eItemPrize _prize, cBasicItem::eItemBlock _block);
