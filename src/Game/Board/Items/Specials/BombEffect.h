#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/View.h"

namespace Engine
{
class cPyroEffect;
class iXML;
} // namespace Engine

/// The visible side of a bomb blast: a pressure wave that shakes every board item away from the
/// centre, nearer ones harder and sooner, while the explosion plays there. The wave is computed once,
/// at the start; the effect keeps no item.
class cBombEffect : public Engine::cView
{
public:
    explicit cBombEffect(Engine::cView* _parent);
    cBombEffect(const cBombEffect& _source);
    ~cBombEffect() noexcept(false) override;

    void loadXML(Engine::iXML* _xml) override;

    virtual void setPosition(const Engine::Vector2& _position);
    virtual void startEffect();
    virtual void finishEffect();
    /// Pixels squared per second: the bomb item divides each destroyed item's squared distance by it.
    virtual const Engine::Float& getDefferTimeDeliver() { return m_defferTimeDeliver; }

    static void onPyroFinish(void* _effect);

    Engine::cPyroEffect* getPyro() const { return m_pyro; }

private:
    Engine::Vector2 m_centre{};
    Engine::Float m_charge = 1000000.0f; // a shake's offset is Charge / distance squared
    Engine::Float m_length = 0.4f;       // seconds of every shake
    Engine::Float m_baseDelay = 0.2f;    // seconds before the wave leaves the centre
    Engine::Float m_waveSpeed = 2000.0f; // pixels per second
    Engine::Float m_minOffset = 0.0f;    // smaller pushes are left out
    Engine::Float m_defferTimeDeliver = 250000.0f;
    Engine::cPyroEffect* m_pyro = nullptr; // a child view: owned through the view tree
};
