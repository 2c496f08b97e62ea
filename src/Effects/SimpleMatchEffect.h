#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Control.h"
#include "engine/UI/Personage.h"

namespace Engine
{
class cPyroEffect;
class iXML;
} // namespace Engine

/// The particle burst where a board item disappears: the effect carries the place and the life cycle,
/// its child particle control draws. Each use is a copy that is started once and discards itself when
/// its burst has played.
class cSimpleMatchEffect : public Engine::cControl, public Engine::cPersonage
{
public:
    explicit cSimpleMatchEffect(Engine::cView* _parent);
    cSimpleMatchEffect(const cSimpleMatchEffect& _source);
    ~cSimpleMatchEffect() noexcept(false) override;

    /// Runs the task runner only: the particle control is processed as a view of its own.
    void process() override;
    /// The control keys, then the particle keys from the child "Pyro".
    void loadXML(Engine::iXML* _xml) override;
    void setPosition(const Engine::Vector2& _position) override;

    virtual void setPyroScale(const Engine::Float& _scale);
    /// Seconds before the burst shows, counted from the next start.
    virtual void setStartDelay(const Engine::Float& _delay);
    virtual void startEffect();
    virtual void finishEffect();

    static void onPyroFinish(void* _effect);

    Engine::cPyroEffect* getPyro() const { return m_pyro; }

private:
    Engine::cPyroEffect* m_pyro = nullptr; // a child view: owned through the view tree
};
