#pragma once
#include "engine/base/Types.h"

/// A frame's walk over an object's own steps whose callbacks may destroy the object (an effect deleted
/// when its flight ends). The object keeps a pointer to its running pass and tells it from its
/// destructor; the walk asks after each callback and stops touching the object once it is gone.
///
///     cCallbackPass pass(m_pass);                     // in the per-frame step
///     if (!pass.call([this] { stepMove(); }))         // false: the callback destroyed the object
///         return;
///     ~Owner() { cCallbackPass::ownerDestroyed(m_pass); }
///
/// A pass begun from a callback of another pass on the same object chains to it: the object's end
/// reaches both.
class cCallbackPass
{
public:
    explicit cCallbackPass(cCallbackPass*& _slot) : m_slot(_slot), m_outer(_slot) { _slot = this; }
    cCallbackPass(const cCallbackPass&) = delete;
    cCallbackPass& operator=(const cCallbackPass&) = delete;
    ~cCallbackPass()
    {
        if (!m_gone)
            m_slot = m_outer;
    }

    /// From the owner's destructor with its slot; a null slot (no pass running) does nothing.
    static void ownerDestroyed(cCallbackPass* _pass)
    {
        for (; _pass; _pass = _pass->m_outer)
            _pass->m_gone = true;
    }

    Engine::Bool isOwnerGone() const { return m_gone; }
    /// Runs a step that may call back; false when a callback destroyed the owner.
    template <class F> Engine::Bool call(F _step)
    {
        _step();
        return !m_gone;
    }

private:
    cCallbackPass*& m_slot; // the owner's member: never touched once the owner is gone
    cCallbackPass* m_outer;
    Engine::Bool m_gone = false;
};
