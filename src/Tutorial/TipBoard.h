#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

/// What the tips ask of the board: while its dark cells frame what the player must look at, no tip
/// shows, forced or not; and where its cells lie. The board implements it; while there is no board, getInstance is null.
class iTipBoard : public Engine::cSingleton<iTipBoard>
{
public:
    ~iTipBoard() noexcept(false) override = default;

    virtual Engine::Bool isDarkCells() const = 0;
    /// Where the cells lie on the screen: a tip's arrows around a stone stay inside it.
    virtual Engine::cRect getTipArea() const = 0;
};
