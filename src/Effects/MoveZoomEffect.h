#pragma once
#include "src/Common/DynamicControl.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/Picture.h"

namespace Engine
{
class iXML;
}

/// A picture that flies to a target while it swells from its base size to its middle size over the
/// first half of the flight and shrinks back over the second. Its user discards it in the flight's end
/// callback.
class cMoveZoomEffect : public cDynamicControl<Engine::cPicture>
{
public:
    using tBase = cDynamicControl<Engine::cPicture>;

    explicit cMoveZoomEffect(Engine::cView* _parent);
    cMoveZoomEffect(const cMoveZoomEffect& _source) = default;
    ~cMoveZoomEffect() noexcept(false) override;

    /// The picture's keys; the loaded size is the base size unless "BaseSize" says otherwise.
    void loadXML(Engine::iXML* _xml) override;

    virtual const Engine::Float& getMoveTime() const { return m_moveTime; }
    virtual void setMoveTime(const Engine::Float& _time) { m_moveTime = _time; }
    virtual const Engine::Float& getMoveSpeed() const { return m_moveSpeed; }
    virtual void setMoveSpeed(const Engine::Float& _speed) { m_moveSpeed = _speed; }
    virtual const Engine::Vector2& getMiddleSize() const { return m_middleSize; }
    virtual void setMiddleSize(const Engine::Vector2& _size) { m_middleSize = _size; }
    virtual const Engine::Vector2& getBaseSize() const { return m_baseSize; }
    virtual void setBaseSize(const Engine::Vector2& _size) { m_baseSize = _size; }
    virtual const Engine::Float& getZoomSpeed() const { return m_zoomSpeed; }
    virtual void setZoomSpeed(const Engine::Float& _speed) { m_zoomSpeed = _speed; }
    /// Flies from the current position; _onEnd comes when the flight ends.
    virtual void startEffect(const Engine::Vector2& _target, fOperationEnd _onEnd);

    /// The swelling half is over: shrink back. Stays the resize callback, so it repeats every half
    /// flight until the effect goes.
    static void onZoomed(tBase* _effect);

protected:
    /// The zoom speed that makes each half of the zoom last half of a flight of _time seconds.
    void setZoomSpeedFor(Engine::Float _time);

private:
    Engine::Vector2 m_baseSize{};
    Engine::Vector2 m_middleSize{};
    Engine::Float m_moveSpeed = 700.0f; // units per second when no move time is set
    Engine::Float m_moveTime = 0.0f;    // seconds of the flight when above 0
    Engine::Float m_zoomSpeed = 1.0f;   // size units per second
};
