#pragma once
#include "src/Game/Board/Items/RollingItem.h"

#include <map>
#include <vector>

namespace Engine
{
class cPicture;
struct sSoundInstance;
} // namespace Engine

/// The ring arithmetic of a dragged line, free of any view so that tables can check it. Places are
/// pixels along the line's direction from the dragged item's start; the ring runs from -backward to
/// forward.
namespace DragLine
{
/// The press must travel further than this (pixels) before a line is picked.
constexpr Engine::Float DRAG_THRESHOLD = 20.0f;

/// The whole cells a release at _shift moves the ring: half a cell and more rounds away from zero.
Engine::Int snapCells(Engine::Float _shift, Engine::Int _cellWidth);
/// A place brought back onto the ring [-_backward, _forward] by whole turns of its length.
Engine::Float wrapPlace(Engine::Float _place, Engine::Float _forward, Engine::Float _backward);
/// An index brought back into -_backwardCount ... _forwardCount by whole turns of the ring.
Engine::Int wrapIndex(Engine::Int _index, Engine::Int _backwardCount, Engine::Int _forwardCount);
/// The place _shift moves toward _target in one frame at _speed pixels per second; never past it.
Engine::Float glide(Engine::Float _shift, Engine::Float _target, Engine::Float _dt, Engine::Float _speed);

struct sGhost
{
    Engine::Int entry = -1;     // the entry crossing an end; -1 for none
    Engine::Float place = 0.0f; // where its ghost stands, at the other end
};
/// The first entry within half a cell of the forward end shows a ghost at the backward end; failing
/// that, the first within half a cell of the backward end, one at the forward end.
sGhost ghostOf(const std::vector<Engine::Float>& _places, Engine::Float _forward, Engine::Float _backward,
               Engine::Float _half);
} // namespace DragLine

/// The level-1 item of colours 1 and 3: dragged, its whole row or column slides with the cursor as a
/// ring and settles a whole number of cells on, when that makes a match (or always from upgrade 2 on).
/// The ghost is a child view; the highlight a child of the board, discarded with the item; the pull
/// sounds are owned.
class cDragLineItem : public cRollingItem
{
public:
    struct sLineItem
    {
        cItem* item = nullptr;   // not owned
        Engine::Vector2 offset;  // from the start position when the line was built
        Engine::Int index = 0;   // 0 the dragged item, 1, 2 ... forward, -1, -2 ... backward
    };
    enum eDragState : Engine::Int
    {
        Idle = 0,
        Dragging = 1,
        Returning = 2,
    };

    explicit cDragLineItem(Engine::cView* _parent = nullptr);
    /// A board item: the settings, its own pictures (the highlight on the new item's parent) and pull
    /// sounds; no line.
    cDragLineItem(const cDragLineItem& _source);
    ~cDragLineItem() noexcept(false) override;

    void process() override;
    /// The rolling item's keys, then "backSpeed" and the "HighlightLine" picture.
    void loadXML(Engine::iXML* _xml) override;
    void unclicked() override;
    void clicked() override;
    void checkTutorialShow() override;
    void reshowTutorial() override;
    /// No more drags, ever: the level is over.
    void forceFree() override;
    void afterMoved() override;
    void afterInertionMove() override;
    cItem* clone() const override { return new cDragLineItem(*this); }
    void release() override;

    /// The row or column through the item in _direction, from edge to edge; false when it cannot move.
    Engine::Bool buildLine(Engine::Int _direction);
    /// Whether any item of the line matches where it stands now.
    Engine::Bool checkLineMatch();
    void stopingDrag();
    void finishReturned();
    /// Frees the line: the matches it made go to the match manager, the other items settle in their cells.
    void clearLine();

    static Engine::Bool drag(void* _data);
    static void taskDragEnd(void* _data);

    const std::vector<sLineItem>& getLine() const { return m_line; }
    const std::map<Engine::Int, cCell*>& getLineCells() const { return m_lineCells; }
    Engine::Int getDirection() const { return m_direction; }
    eDragState getDragState() const { return m_dragState; }
    Engine::Float getShift() const { return m_shift; }
    Engine::Float getTargetShift() const { return m_targetShift; }
    Engine::Float getBackSpeed() const { return m_backSpeed; }
    Engine::Bool isFrozen() const { return m_frozen; }
    Engine::cPicture* getGhost() const { return m_ghost; }
    Engine::cPicture* getHighlight() const { return m_highlight; }
    /// The length of one step of the line's direction on screen (zero for none).
    Engine::Vector2 getUnitDirection() const;

private:
    Engine::Int cellWidth() const;
    /// One side of the line from the own cell; false when it ended blocked, _stopper the item that did.
    Engine::Bool walk(cCell* _own, Engine::Int _direction, Engine::Int _sign, cItem*& _stopper);
    Engine::Bool inLine(const cItem* _item) const;
    void setLineBusy(Engine::Bool _busy);
    void linkLine(Engine::Int _shiftCells);
    void stopPullSounds();
    void soundStep(Engine::Float _dt);

    std::vector<sLineItem> m_line;
    std::map<Engine::Int, cCell*> m_lineCells; // not owned
    Engine::Int m_direction = 4;
    Engine::cPicture* m_ghost = nullptr;     // child view
    Engine::cPicture* m_highlight = nullptr; // child of the item's parent
    Engine::Vector2 m_cursorPosition{};
    Engine::Vector2 m_startPosition{};
    Engine::sSoundInstance* m_pullSound1 = nullptr; // owned
    Engine::sSoundInstance* m_pullSound2 = nullptr; // owned
    Engine::Float m_shift = 0.0f;
    Engine::Float m_previousShift = 0.0f;
    Engine::Float m_soundLinger = 0.0f;
    Engine::Vector2 m_pressCursor{};
    Engine::Float m_forwardExtent = 0.0f;
    Engine::Float m_backwardExtent = 0.0f;
    Engine::Int m_forwardCount = 0;
    Engine::Int m_backwardCount = 0;
    Engine::Float m_targetShift = 0.0f;
    Engine::Float m_backSpeed = 100.0f;
    eDragState m_dragState = Idle;
    Engine::Bool m_frozen = false;
};
