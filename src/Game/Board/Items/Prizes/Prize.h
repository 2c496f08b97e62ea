#pragma once
#include "src/Common/AnimatedObject.h"
#include "src/Game/Board/Items/FramedEffect.h"
#include "src/Game/Board/Items/StoredState.h"

#include "engine/base/Math.h"
#include "engine/UI/Picture.h"

class cResizeSinusTask;

/// A small picture that rides on a board item (a crystal or a key): it keeps the item's position, frame
/// and depth, takes one of three looks as the ball turns, leaps with its item and does its kind's work
/// when the item is destroyed. A child view of its item. Its frame table places it per look: group 0
/// for a vertical ball, 1 for a horizontal one, 2 for the face.
class cPrize : public cFramedEffect<Engine::cPicture>, public cAnimatedObject
{
public:
    using tBase = cFramedEffect<Engine::cPicture>;

    explicit cPrize(Engine::cView* _parent = nullptr) : tBase(_parent) {}
    /// No running task; its own copy of the leap task.
    cPrize(const cPrize& _source);
    ~cPrize() noexcept(false) override;

    void process() override;
    /// The control keys and frame table, "Offset", the looks "Horizontal", "Vertical", "Face" and the
    /// leap "ItemLeap"; always drawn with render flag 8.
    void loadXML(Engine::iXML* _xml) override;
    /// The picture shows the frame and the table places it; the control's own setter is not virtual,
    /// so set a prize's frame through the prize.
    void setAnimFrame(Engine::UInt _frame);

    virtual const Engine::Vector2& getOffset() const { return m_offset; }
    virtual void setOffset(const Engine::Vector2& _offset) { m_offset = _offset; }
    virtual void makeFace();
    virtual void makeVertical();
    virtual void makeHorizontal();
    virtual cPrize* clone() const { return new cPrize(*this); }
    /// The kind's work when its item is destroyed; a plain prize does nothing.
    virtual void destroy() {}
    virtual void release();
    /// A size pulse, unless one runs already.
    virtual void leap();
    /// Takes the frames and the size of the look, nothing else of it.
    virtual void setState(const cStoredState& _state);

    const cStoredState& getFace() const { return m_face; }
    const cStoredState& getHorizontal() const { return m_horizontal; }
    const cStoredState& getVertical() const { return m_vertical; }
    cResizeSinusTask* getLeapTask() const { return m_leapTask; }

private:
    cResizeSinusTask* m_leapTask = nullptr; // owned prototype of the leap
    Engine::Vector2 m_offset{};
    cStoredState m_horizontal;
    cStoredState m_vertical;
    cStoredState m_face;
};
