#pragma once
#include "src/Game/Board/Items/Item.h"

/// The ball maths of a rolling item, free of any view so that tables can check them.
namespace Rolling
{
enum class eAxis
{
    None,
    Horizontal,
    Vertical
};

struct sRoll
{
    eAxis axis = eAxis::None;
    Engine::Float roll = 0.0f; // signed: right and down turn the ball forwards
};

/// The face and the turn a move by _delta gives: the dominant axis, none on an exact diagonal.
sRoll rollOf(const Engine::Vector2& _delta);

struct sDragStep
{
    Engine::Bool moves = false;
    Engine::Vector2 move{};
    Engine::Float roll = 0.0f;
};

/// A dragged ball turns by whole frames only: the move keeps its direction but is cut to the distance
/// those frames cover; a move shorter than one frame does not move at all.
sDragStep cutDrag(const Engine::Vector2& _delta, Engine::Float _roll, Engine::Float _animLength,
                  Engine::UInt _framesCount);

/// The turning speed that brings the ball back to its front, forwards to the end of the loop or back to
/// the start, whichever is nearer; a whole loop takes _restoreFrontTime. No time gives no speed: the item
/// turns at once instead.
Engine::Float restoreSpeed(Engine::Float _animPosition, Engine::Float _animLength, Engine::Float _restoreFrontTime);
} // namespace Rolling

/// A ball item: rolls as it moves and turns its face back to the player before it counts as settled.
class cRollingItem : public cItem
{
public:
    explicit cRollingItem(Engine::cView* _parent = nullptr);
    /// Every field but the running restoration's speed.
    cRollingItem(const cRollingItem& _source);
    /// Takes the whole item part of another item (a blocker wraps an ordinary item this way).
    explicit cRollingItem(const cItem& _source);

    void process() override;
    /// The item keys, then "diameter", "RestoreFrontTime" and the faces "Vertical" and "Horizontal",
    /// each looping once per circumference of the ball.
    void loadXML(Engine::iXML* _xml) override;
    void setPosition(const Engine::Vector2& _position) override;
    void setPositionPlain(const Engine::Vector2& _position) override;
    Engine::Bool canShowTutorial() override;
    void onInterchanged() override;
    void afterInertionMove() override;
    void openEyes() override;
    void closeEyes() override;
    void afterEyes(const Engine::Bool& _opened) override;
    cItem* clone() const override { return new cRollingItem(*this); }

    /// Sets the ball's turn or the eyes' frame; the prize riding on it shows the same frame.
    void setAnimPosition(Engine::Float _position) override;

    virtual const Engine::Bool& isRollOnMove() const { return m_rollOnMove; }
    virtual void setRollOnMove(const Engine::Bool& _roll) { m_rollOnMove = _roll; }
    virtual const Engine::Bool& isDragging() const { return m_dragging; }
    virtual void setDragging(const Engine::Bool& _dragging) { m_dragging = _dragging; }
    virtual const Engine::Bool& isFrontRestored() const { return m_frontRestored; }
    virtual void setPositionRoll(const Engine::Vector2& _position);
    virtual void makeHorizontal();
    virtual void makeVertical();
    virtual Engine::Bool isFront() const;
    virtual void restoreFront();

    const Engine::Float& getRestoreFrontTime() const { return m_restoreFrontTime; }
    const Engine::Float& getDiameter() const { return m_diameter; }
    const cStoredState& getHorizontalState() const { return m_horizontalState; }
    const cStoredState& getVerticalState() const { return m_verticalState; }

protected:
    Engine::Float m_restoreFrontTime = 0.2f;
    Engine::Float m_restoreSpeed = 0.0f;
    Engine::Bool m_frontRestored = true;
    Engine::Bool m_rollOnMove = true;
    Engine::Float m_diameter = 1.0f;
    cStoredState m_horizontalState;
    cStoredState m_verticalState;
    Engine::Bool m_dragging = false;

    /// A blocker's unblock score, added and shown where it stands.
    void scoreUnblock(Engine::ULong _score, eItemBlock _block);
    /// A particle effect of the manager beside the item, on the item's parent, gone when it ends.
    void startEffectHere(const Engine::String& _id);
    /// A blocker's help cloud for a wrapped item that brought none of its own.
    void adoptHelpCloud(const cItem& _blocker);

private:
    void takeRestoreFrontTime();
};
