#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

namespace Engine
{
class cView;
}

/// Shows the tutorial tips as new elements come into play. No tip is defined yet.
class cTutorials : public Engine::cSingleton<cTutorials>
{
public:
    /// The view is not used.
    explicit cTutorials(Engine::cView* _unused) { (void)_unused; }
    ~cTutorials() noexcept(false) override = default;

    /// The per-frame step.
    void process() {}
    /// Reloads the completed-tip flags from the player's profile.
    void updateTutorial() {}
    /// A tip window is current.
    Engine::Bool isTipShowing() const { return false; }
};
