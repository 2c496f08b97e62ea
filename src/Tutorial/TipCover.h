#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

/// A panel of the level that no tip may show over (the buy-steps panel implements it); while there is
/// none, getInstance is null.
class iTipCover : public Engine::cSingleton<iTipCover>
{
public:
    ~iTipCover() noexcept(false) override = default;

    /// On screen, so that tips wait.
    virtual Engine::Bool coversTips() const = 0;
};
