#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Personage.h"
#include "engine/UI/Picture.h"

namespace Engine
{
class iXML;
}

/// A board item being eaten: takes over the item's look, then turns, slides by a vector and shrinks
/// over its time, and discards itself. Each eaten item needs its own copy: a start rewrites the timing.
class cEatenItemEffect : public Engine::cPicture, public Engine::cPersonage
{
public:
    explicit cEatenItemEffect(Engine::cView* _parent);
    cEatenItemEffect(const cEatenItemEffect& _source);
    ~cEatenItemEffect() noexcept(false) override;

    /// The picture's step, then the effect's task.
    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    virtual void setTarget(Engine::cControl* _target) { m_target = _target; }
    virtual void setMoveVector(const Engine::Vector2& _vector) { m_moveVector = _vector; }
    /// Without a target the effect is only discarded.
    virtual void startEffect();
    virtual void finishEffect();

    static Engine::Bool taskEffectProc(void* _effect);
    static void taskEffectEnd(void* _effect);

    Engine::Float getEffectTime() const { return m_effectTime; }
    Engine::Float getRotateAngle() const { return m_rotateAngle; }

private:
    Engine::cControl* m_target = nullptr; // not owned
    Engine::Float m_elapsed = 0.0f;
    Engine::Float m_rotateAngle = 0.0f;   // degrees over the whole effect
    Engine::Float m_rotateSpeed = 360.0f; // degrees per second; above 0 it decides the angle
    Engine::Float m_effectTime = 0.0f;    // seconds
    Engine::Float m_moveSpeed = 100.0f;   // units per second; above 0 it decides the time
    Engine::Vector2 m_moveVector{};
    Engine::Vector2 m_startPosition{};
    Engine::Float m_startAngle = 0.0f;
    Engine::Float m_finalScale = 0.7f;
    Engine::Float m_scaleStep = 0.0f; // applied to the size reached so far, so the shrink compounds
};
