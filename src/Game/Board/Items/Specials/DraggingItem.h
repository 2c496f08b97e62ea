#pragma once
#include "src/Game/Board/Items/RollingItem.h"
#include "src/Tutorial/TipIds.h"

#include <array>
#include <span>

class cCell;

/// The arc cosine of any value: pi at -1 or below, 0 at 1 or above.
Engine::Float clampedAcos(Engine::Float _value);

/// The drag maths, free of any view so that tables can check them.
namespace Dragging
{
/// The squared pointer distance that ends a press: half of the interchange distance (0.3 when it is not
/// positive) times the length of the board's delta, squared.
Engine::Float thresholdSq(Engine::Float _interchangeDistance, const Engine::Vector2& _delta);

/// One neighbour cell as the drag sees it: present or not, and its offset from the item.
struct sNeighbour
{
    Engine::Bool present = false;
    Engine::Vector2 offset{};
};

/// The first direction 0 to 3 whose neighbour lies within 45 degrees of the drag; 4 when none does.
Engine::UInt pickDirection(const Engine::Vector2& _drag, const std::array<sNeighbour, 4>& _neighbours);
} // namespace Dragging

/// The ordinary level-0 item and the base of the specials that move the same way: a press selects it,
/// a drag past a small threshold swaps it at once with the neighbour it points at, and a release
/// without a drag leaves it selected for a click on a neighbour.
class cDraggingItem : public cRollingItem
{
public:
    explicit cDraggingItem(Engine::cView* _parent = nullptr);
    /// Takes the threshold; the press starts anew.
    cDraggingItem(const cDraggingItem& _source);

    void process() override;
    void unclicked() override;
    void clicked() override;
    void forceFree() override;
    void afterMoved() override;
    cItem* clone() const override { return new cDraggingItem(*this); }
    void release() override;
    /// A pressed item counts as busy.
    Engine::Bool isStill() const override;

    virtual const Engine::Bool& isPressed() const { return m_pressed; }
    const Engine::Float& getDragThresholdSq() const { return m_dragThresholdSq; }

protected:
    /// One graph from the item through its matchable neighbours of its colour in _directions, in that
    /// order; added to _match when it reaches the match length. The matching marks it sets are cleared.
    /// True when it reached the length.
    Engine::Bool matchShape(std::span<const Engine::UInt> _directions, cBasicMatch* _match);
    /// The item's own tip, pointing at the item: asked first unless forced.
    void showItemTip(eTip _tip, Engine::Bool _force);
    /// Ends the press in the frame the drag passes the threshold: a swap, a refusal or nothing.
    void endDrag();

    Engine::Bool m_pressed = false;
    Engine::Vector2 m_pressPosition{};
    Engine::Vector2 m_dragVector{};
    cCell* m_targetCell = nullptr; // not owned; only within one frame
    Engine::Vector2 m_neighbourOffset{};
    Engine::Float m_dragThresholdSq = 0.0f;
};
