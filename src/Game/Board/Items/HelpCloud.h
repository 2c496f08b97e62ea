#pragma once
#include "engine/base/Types.h"
#include "engine/UI/ButtonPrototype.h"

/// The hint bubble of a board item: it waits a delay after the cursor comes onto the item, then shows
/// and grows with its own animation; a click on the grown bubble calls its owner back; it shrinks and
/// hides when the cursor leaves both the bubble and the item.
class cHelpCloud : public Engine::cButtonPrototype
{
public:
    using fOnActivate = void (*)(void*);

    explicit cHelpCloud(Engine::cView* _parent = nullptr) : Engine::cButtonPrototype(_parent) {}
    cHelpCloud(const cHelpCloud& _source) = default;

    void absoluteProcess() override;
    /// The button keys, then "ShowDelay".
    void loadXML(Engine::iXML* _xml) override;
    void onAnimationEnd() override;
    void clicked() override;
    void unhovered() override;

    virtual void setOnActivate(fOnActivate _callback, void* _data);
    virtual Engine::Bool isActive() const;
    virtual void wait();
    virtual void active();
    virtual void deactive();

    Engine::Float getShowDelay() const { return m_showDelay; }

private:
    fOnActivate m_onActivate = nullptr;
    void* m_onActivateData = nullptr;
    Engine::Float m_showDelay = 1.0f;
    Engine::Float m_waitTimer = 0.0f;
};
