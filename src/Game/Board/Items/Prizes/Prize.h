#pragma once
#include "src/Common/AnimatedObject.h"
#include "src/Game/Board/Items/StoredState.h"

#include "engine/base/Math.h"
#include "engine/UI/Picture.h"

class cResizeSinusTask;

/// A small picture that rides on a board item (a crystal or a key): it keeps the item's position, frame
/// and depth, takes one of three looks as the ball turns, leaps with its item and does its kind's work
/// when the item is destroyed. A child view of its item.
// Waits for cFramedEffect: the per-frame placement table of each look.
class cPrize : public Engine::cPicture, public cAnimatedObject
{
public:
    explicit cPrize(Engine::cView* _parent = nullptr) : Engine::cPicture(_parent) {}
    /// No running task; its own copy of the leap task.
    cPrize(const cPrize& _source);
    ~cPrize() noexcept(false) override;

    void process() override;
    /// The control keys, "Offset", the looks "Horizontal", "Vertical", "Face" and the leap "ItemLeap".
    void loadXML(Engine::iXML* _xml) override;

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
    /// Takes the frames and the size of the look when its frames differ.
    virtual void setState(const cStoredState& _state);

    const cStoredState& getFace() const { return m_face; }

private:
    cResizeSinusTask* m_leapTask = nullptr; // owned prototype of the leap
    Engine::Vector2 m_offset{};
    cStoredState m_horizontal;
    cStoredState m_vertical;
    cStoredState m_face;
};
