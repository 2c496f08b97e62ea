#pragma once
#include "src/Effects/MoveZoomEffect.h"

#include "engine/base/Types.h"

class cItem;

namespace Engine
{
class cPyroEffect;
class iXML;
} // namespace Engine

/// The key that flies from a destroyed key prize to the nearest locked item no other key has taken,
/// spinning, swelling and shrinking on its way with a particle trail, and opens it; with no lock left
/// it flies off the screen.
class cKeyEffect : public cMoveZoomEffect
{
public:
    explicit cKeyEffect(Engine::cView* _parent);
    /// A fresh key: no target, a trail of its own.
    cKeyEffect(const cKeyEffect& _source);
    ~cKeyEffect() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    /// The view's own lock stays reachable beside the key's unlock of an item.
    using cMoveZoomEffect::unlock;
    virtual void unlockNear();
    virtual void unlock(cItem& _item);
    virtual void flyaway();

    static void onMoveFinish(tBase* _key);
    static void onFlyoutFinish(tBase* _key);
    static void onZoonMid(tBase* _key);

    cItem* getTarget() const { return m_target; }
    Engine::cPyroEffect* getTrail() const { return m_trail; }
    Engine::Float getFlyawaySpeed() const { return m_flyawaySpeed; }

private:
    Engine::Float m_flyawayTime = 0.0f;    // seconds of the fly-away when above 0
    Engine::Float m_flyawaySpeed = 700.0f; // pixels per second
    Engine::Float m_rotateSpeed = 360.0f;  // degrees per second in any flight
    cItem* m_target = nullptr;             // not owned; the key is its child while it flies there
    Engine::cPyroEffect* m_trail = nullptr; // a child view: owned through the view tree
};
