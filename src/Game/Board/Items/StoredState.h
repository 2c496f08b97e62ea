#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/State.h"

namespace Engine
{
class cControl;
class iXML;
}

/// A named look that a control can switch to: a whole animation state plus its size and a few
/// placement values, read from one element. Each owner applies what it needs of it.
class cStoredState
{
public:
    cStoredState() = default;
    cStoredState(const cStoredState&) = default;
    cStoredState& operator=(const cStoredState&) = default;
    virtual ~cStoredState() noexcept(false) = default;

    /// The state keys of the element, then "offset", "size", "position", "visible", "scale" and
    /// "anim_position"; an absent attribute keeps its value.
    virtual void loadXML(Engine::iXML* _xml);

    Engine::cState state;
    Engine::Float offset = 0.0f;
    Engine::Float anim_position = 0.0f;
    Engine::Vector2 size{};
    Engine::Vector2 position{};
    Engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    Engine::Bool visible = true;
};

/// What an item and a prize take from a look: its frames and size, only when the frames differ (the
/// control then rebuilds its records). True when it applied them.
Engine::Bool applyFramesAndSize(Engine::cControl& _control, const cStoredState& _state);
