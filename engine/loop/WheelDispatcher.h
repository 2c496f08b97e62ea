#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <memory>
#include <vector>

namespace Engine
{
/// Receives wheel movement: amount in notches (positive away from the user) at a client position.
class iWheelListener
{
public:
    virtual ~iWheelListener() = default;
    virtual void onWheel(const Vector2& _position, Float _amount) = 0;
};

/// A source of touch points (none is built in; a platform that has touch input attaches one).
class iTouchPointSource
{
public:
    virtual ~iTouchPointSource() = default;
    virtual UInt getPointCount() = 0;
    virtual UInt getPointId(UInt _index) = 0;
    virtual const Vector2& getPointPosition(UInt _id) = 0;
};

/// Follows two touch points and reports the change of their distance, so that a pinch acts like
/// the wheel turned at its centre: points moving together give positive amounts.
class cTwoPointGesture
{
public:
    explicit cTwoPointGesture(iTouchPointSource* _source = nullptr) : m_source(_source) {}

    void process();
    Float distance(UInt _first, UInt _second);
    void setSource(iTouchPointSource* _source);
    void clear();
    void addListener(iWheelListener* _listener);
    void removeListener(iWheelListener* _listener);
    Bool isActive() const { return m_active; }

private:
    std::vector<iWheelListener*> m_listeners; // not owned
    Bool m_active = false;
    UInt m_first = 0;
    UInt m_second = 0;
    Float m_lastDistance = 0.0f;
    iTouchPointSource* m_source; // owned by the dispatcher
};

/// Hands wheel steps from the window procedure, and pinches from the gesture tracker, to its listeners.
class cWheelDispatcher : public cSingleton<cWheelDispatcher>
{
public:
    cWheelDispatcher();
    ~cWheelDispatcher() noexcept(false) override;

    virtual iTouchPointSource* getTouchSource() { return m_source.get(); }

    void dispatch(const Vector2& _position, Float _amount);
    void onGesture(const Vector2& _position, Float _amount) { dispatch(_position, _amount); }

    /// Listeners are not owned and must leave before they die.
    void addListener(iWheelListener* _listener);
    void removeListener(iWheelListener* _listener);
    /// Takes ownership of _source and has the tracker follow it.
    void setTouchSource(std::unique_ptr<iTouchPointSource> _source);
    cTwoPointGesture& getGesture() { return m_gesture; }

private:
    class cGestureForwarder : public iWheelListener
    {
    public:
        explicit cGestureForwarder(cWheelDispatcher& _owner) : m_owner(_owner) {}
        void onWheel(const Vector2& _position, Float _amount) override { m_owner.onGesture(_position, _amount); }

    private:
        cWheelDispatcher& m_owner;
    };

    std::vector<iWheelListener*> m_listeners; // not owned
    cGestureForwarder m_forwarder{*this};
    std::unique_ptr<iTouchPointSource> m_source;
    cTwoPointGesture m_gesture;
};
} // namespace Engine
