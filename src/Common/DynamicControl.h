#pragma once
#include "engine/base/Math.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/base/Types.h"
#include "src/Common/CallbackPass.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace Engine
{
class cView;
class iXML;
} // namespace Engine

/// A control that animates itself with four timed operations kept in its own fields: a move (towards a
/// target, with a speed and an acceleration), a rotation, a resize and a realpha (an alpha change), each
/// at a speed. At most one of each kind runs; the kinds run side by side, one step each per processed
/// frame, in the order move, rotation, realpha, resize. Each may end in a callback that gets the
/// control; a start without a callback keeps the one stored before. The control changes only through
/// its setters, so a base that overrides them follows every operation. It also remembers a start state
/// (position, size, angle, alpha) for its users, which no operation touches.
template <class _BaseClass> class cDynamicControl : public _BaseClass
{
public:
    using fOperationEnd = void (*)(cDynamicControl*);

    explicit cDynamicControl(Engine::cView* _parent)
        requires std::is_constructible_v<_BaseClass, Engine::cView*>
        : _BaseClass(_parent)
    {
        recordStartState();
    }
    /// The particle control, which also takes its particle file: none yet.
    explicit cDynamicControl(Engine::cView* _parent)
        requires(!std::is_constructible_v<_BaseClass, Engine::cView*>)
        : _BaseClass(_parent, Engine::String())
    {
        recordStartState();
    }
    /// Carries running operations and stored callbacks along: a copy made mid-operation goes on with it
    /// and calls the same callbacks with itself. The delay is not carried.
    cDynamicControl(const cDynamicControl& _source)
        : _BaseClass(_source), m_startPosition(_source.m_startPosition), m_move(_source.m_move),
          m_startAngle(_source.m_startAngle), m_rotation(_source.m_rotation), m_startSize(_source.m_startSize),
          m_resize(_source.m_resize), m_startAlpha(_source.m_startAlpha), m_realpha(_source.m_realpha)
    {
    }
    ~cDynamicControl() noexcept(false) override { cCallbackPass::ownerDestroyed(m_pass); }

    /// The base's keys, then the loaded size, position and angle become the start state.
    void loadXML(Engine::iXML* _xml) override
    {
        TRACE_BEGIN
        _BaseClass::loadXML(_xml);
        m_startSize = this->getSize();
        m_startPosition = this->getPosition();
        m_startAngle = this->getAngle();
        TRACE_END("virtual void cDynamicControl::loadXML(iXML* _xml)")
    }

    void process() override
    {
        TRACE_BEGIN
        // An end callback may delete the control (an effect gone when its flight lands): the steps after
        // it are then left alone.
        cCallbackPass pass(m_pass);
        if (!pass.call([this] { _BaseClass::process(); }))
            return;
        const Engine::Float dt = Engine::cTimer::getInstance()->getFrameTime();
        // Each step tests its own state when reached: what an earlier callback of this frame started
        // runs in this frame already.
        const auto setAngle = [this](Engine::Float _angle) { this->setAngle(_angle); };
        const auto setAlpha = [this](Engine::Float _alpha) { this->setAlpha(_alpha); };
        const auto setSize = [this](const Engine::Vector2& _size) { this->setSize(_size); };
        if (pass.call([&] { stepMove(dt); }) && pass.call([&] { stepChange(m_rotation, dt, setAngle); }) &&
            pass.call([&] { stepChange(m_realpha, dt, setAlpha); }))
            pass.call([&] { stepChange(m_resize, dt, setSize); });
        TRACE_END("virtual void cDynamicControl::process()")
    }

    virtual const fOperationEnd& getOnMoveEnd() const { return m_move.onEnd; }
    virtual void setOnMoveEnd(const fOperationEnd& _onEnd) { m_move.onEnd = _onEnd; }
    virtual const fOperationEnd& getOnRotateEnd() const { return m_rotation.onEnd; }
    virtual void setOnRotateEnd(const fOperationEnd& _onEnd) { m_rotation.onEnd = _onEnd; }
    virtual const fOperationEnd& getOnResizeEnd() const { return m_resize.onEnd; }
    virtual void setOnResizeEnd(const fOperationEnd& _onEnd) { m_resize.onEnd = _onEnd; }
    virtual const fOperationEnd& getOnRealphaEnd() const { return m_realpha.onEnd; }
    virtual void setOnRealphaEnd(const fOperationEnd& _onEnd) { m_realpha.onEnd = _onEnd; }
    virtual const Engine::Vector2& getStartPosition() const { return m_startPosition; }
    virtual void setStartPosition(const Engine::Vector2& _position) { m_startPosition = _position; }
    virtual const Engine::Vector2& getStartSize() const { return m_startSize; }
    virtual void setStartSize(const Engine::Vector2& _size) { m_startSize = _size; }
    virtual const Engine::Float& getStartAngle() const { return m_startAngle; }
    virtual void setStartAngle(const Engine::Float& _angle) { m_startAngle = _angle; }
    virtual const Engine::Float& getStartAlpha() const { return m_startAlpha; }
    virtual void setStartAlpha(const Engine::Float& _alpha) { m_startAlpha = _alpha; }

    virtual Engine::Bool isMoving() const { return m_move.state > 0.0f; }
    virtual Engine::Bool isRotating() const { return m_rotation.duration > 0.0f; }
    virtual Engine::Bool isResizing() const { return m_resize.duration > 0.0f; }
    virtual Engine::Bool isRealphaing() const { return m_realpha.duration > 0.0f; }
    virtual Engine::Bool isOperating() const { return isMoving() || isRotating() || isResizing() || isRealphaing(); }

    /// Records a time and a callback; nothing waits on them yet.
    virtual void delay(const Engine::Float& _time, fOperationEnd _onEnd)
    {
        m_delayTime = _time;
        m_onDelayEnd = _onEnd;
    }

    /// Moves by _direction from the current position; ignored unless the speed or the acceleration is
    /// above 0. The move ends when the control stands exactly on the target.
    virtual void move(const Engine::Vector2& _direction, Engine::Float _speed, Engine::Float _acceleration,
                      fOperationEnd _onEnd)
    {
        TRACE_BEGIN
        if (!(_speed > 0.0f) && !(_acceleration > 0.0f))
            return;
        m_move.target = this->getPosition() + _direction;
        Engine::Vector2 unit = _direction;
        if (unit.x * unit.x + unit.y * unit.y > 0.0f)
            unit.normalize();
        else
            unit = Engine::Vector2();
        m_move.velocity = unit * _speed;
        m_move.acceleration = unit * _acceleration;
        m_move.state = 1.0f;
        if (_onEnd)
            m_move.onEnd = _onEnd;
        TRACE_END("virtual void cDynamicControl::move(const Vector2& _direction, Float _speed, Float _acceleration, "
                  "fOperationEnd _onEnd)")
    }
    /// Turns by _delta degrees at _speed degrees per second; angles are never wrapped.
    virtual void rotate(const Engine::Float& _delta, Engine::Float _speed, fOperationEnd _onEnd)
    {
        startChange(m_rotation, this->getAngle(), _delta, std::fabs(_delta), _speed, _onEnd);
    }
    /// Grows by _delta_size; the speed is along the length of the size difference.
    virtual void resize(const Engine::Vector2& _delta_size, Engine::Float _speed, fOperationEnd _onEnd)
    {
        const Engine::Float length = std::sqrt(_delta_size.x * _delta_size.x + _delta_size.y * _delta_size.y);
        startChange(m_resize, this->getSize(), _delta_size, length, _speed, _onEnd);
    }
    virtual void realpha(const Engine::Float& _delta, Engine::Float _speed, fOperationEnd _onEnd)
    {
        startChange(m_realpha, this->getAlpha(), _delta, std::fabs(_delta), _speed, _onEnd);
    }

    // Stops without the callback (which stays stored); with _finish the control first takes the end value.
    virtual void stopMove(const Engine::Bool& _finish)
    {
        m_move.state = 0.0f;
        if (_finish)
            this->setPosition(m_move.target);
    }
    virtual void stopRotate(const Engine::Bool& _finish)
    {
        stopChange(m_rotation, _finish, [this](Engine::Float _angle) { this->setAngle(_angle); });
    }
    virtual void stopResize(const Engine::Bool& _finish)
    {
        stopChange(m_resize, _finish, [this](const Engine::Vector2& _size) { this->setSize(_size); });
    }
    virtual void stopRealpha(const Engine::Bool& _finish)
    {
        stopChange(m_realpha, _finish, [this](Engine::Float _alpha) { this->setAlpha(_alpha); });
    }

    /// Ends exactly on _position, which position + (_position - position) may miss by a rounding.
    void moveTo(const Engine::Vector2& _position, Engine::Float _speed, Engine::Float _acceleration,
                fOperationEnd _onEnd)
    {
        move(_position - this->getPosition(), _speed, _acceleration, _onEnd);
        aimAt(_position, _speed, _acceleration);
    }
    /// Covers _path in _time seconds (without acceleration); a time of 0 or less arrives in the first
    /// frame.
    void move_t(const Engine::Vector2& _path, Engine::Float _time, Engine::Float _acceleration, fOperationEnd _onEnd)
    {
        move(_path, timedSpeed(_path, _time), _acceleration, _onEnd);
    }
    void moveTo_t(const Engine::Vector2& _position, Engine::Float _time, Engine::Float _acceleration,
                  fOperationEnd _onEnd)
    {
        const Engine::Vector2 path = _position - this->getPosition();
        const Engine::Float speed = timedSpeed(path, _time);
        move(path, speed, _acceleration, _onEnd);
        aimAt(_position, speed, _acceleration);
    }
    void realphaTo(const Engine::Float& _alpha, Engine::Float _speed, fOperationEnd _onEnd)
    {
        realpha(_alpha - this->getAlpha(), _speed, _onEnd);
    }

private:
    struct sMove
    {
        Engine::Float state = 0.0f; // 1 while running
        Engine::Vector2 target;
        Engine::Vector2 velocity;     // units per second
        Engine::Vector2 acceleration; // units per second squared
        fOperationEnd onEnd = nullptr;
    };
    /// A linear change from one value to another over a duration; runs while the duration is above 0.
    template <class T> struct sChange
    {
        Engine::Float elapsed = 0.0f;
        Engine::Float duration = 0.0f; // seconds
        T from{};
        T delta{};
        fOperationEnd onEnd = nullptr;
    };

    static Engine::Float timedSpeed(const Engine::Vector2& _path, Engine::Float _time)
    {
        // With no time the first step is longer than any path and is cut to land on the target.
        if (!(_time > 0.0f))
            return std::numeric_limits<Engine::Float>::max();
        return std::sqrt(_path.x * _path.x + _path.y * _path.y) / _time;
    }

    /// After a start towards an absolute point: the target is that point itself.
    void aimAt(const Engine::Vector2& _position, Engine::Float _speed, Engine::Float _acceleration)
    {
        if (_speed > 0.0f || _acceleration > 0.0f)
            m_move.target = _position;
    }

    void recordStartState()
    {
        m_startPosition = this->getPosition();
        m_startAngle = this->getAngle();
        m_startSize = this->getSize();
    }

    template <class T>
    void startChange(sChange<T>& _change, const T& _current, const T& _delta, Engine::Float _length,
                     Engine::Float _speed, fOperationEnd _onEnd)
    {
        if (!(_speed > 0.0f))
            return;
        _change.from = _current;
        _change.delta = _delta;
        _change.duration = _length / _speed; // 0 for no change: it never runs
        _change.elapsed = 0.0f;
        if (_onEnd)
            _change.onEnd = _onEnd;
    }

    /// One frame of a change. It ends before its last value is set and its callback runs, so the
    /// callback may start the next change of the same kind.
    template <class T, class Setter> void stepChange(sChange<T>& _change, Engine::Float _dt, Setter _set)
    {
        if (!(_change.duration > 0.0f))
            return;
        _change.elapsed += _dt;
        const Engine::Float f = _change.elapsed / _change.duration;
        if (f < 1.0f)
        {
            _set(_change.from + _change.delta * f);
            return;
        }
        _change.duration = 0.0f;
        _set(_change.from + _change.delta);
        if (_change.onEnd)
            _change.onEnd(this);
    }

    template <class T, class Setter> static void stopChange(sChange<T>& _change, Engine::Bool _finish, Setter _set)
    {
        _change.duration = 0.0f;
        if (_finish)
            _set(_change.from + _change.delta);
    }

    void stepMove(Engine::Float _dt)
    {
        if (!(m_move.state > 0.0f))
            return;
        const Engine::Vector2 position = this->getPosition();
        const Engine::Vector2 remaining = m_move.target - position;
        Engine::Vector2 step = m_move.velocity * _dt;
        m_move.velocity += m_move.acceleration * _dt;
        // The last step is cut to land on the target: the move ends only on exact equality.
        if (remaining.x * remaining.x + remaining.y * remaining.y < step.x * step.x + step.y * step.y)
            step = remaining;
        this->setPosition(position + step);
        if (this->getPosition() == m_move.target)
        {
            m_move.state = 0.0f;
            if (m_move.onEnd)
                m_move.onEnd(this);
        }
    }

    Engine::Vector2 m_startPosition;
    sMove m_move;
    Engine::Float m_startAngle = 0.0f; // degrees
    sChange<Engine::Float> m_rotation; // degrees
    Engine::Vector2 m_startSize;
    sChange<Engine::Vector2> m_resize;
    Engine::Float m_startAlpha = 1.0f;
    sChange<Engine::Float> m_realpha;
    Engine::Float m_delayTime = 0.0f;
    fOperationEnd m_onDelayEnd = nullptr;
    cCallbackPass* m_pass = nullptr; // the frame's pass while it runs; never copied
};
