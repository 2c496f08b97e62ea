#pragma once
#include "src/Common/AnimatedObject.h"

#include "engine/base/Types.h"

#include <type_traits>

namespace Engine
{
class cView;
}

/// An engine control that runs animation tasks: each frame its own per-frame step runs first, then its
/// tasks move, size or turn it. Tasks advance only while the control is processed (enabled and shown).
/// A copy (prototype cloning) starts with no tasks.
template <class _BaseClass> class cAnimatedControl : public _BaseClass, public cAnimatedObject
{
public:
    explicit cAnimatedControl(Engine::cView* _parent)
        requires std::is_constructible_v<_BaseClass, Engine::cView*>
        : _BaseClass(_parent)
    {
    }
    /// The particle control, which also takes its particle file: none yet.
    explicit cAnimatedControl(Engine::cView* _parent)
        requires(!std::is_constructible_v<_BaseClass, Engine::cView*>)
        : _BaseClass(_parent, Engine::String())
    {
    }
    cAnimatedControl(const cAnimatedControl& _source) : _BaseClass(_source), cAnimatedObject() {}
    /// The tasks still held go without finishing, before the control itself.
    ~cAnimatedControl() noexcept(false) override { stopAllAnimations(); }

    void process() override
    {
        _BaseClass::process();
        cAnimatedObject::process();
    }
};
