#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

/// What the board and its items ask of the running level. The level controller implements it; while
/// no level runs, getInstance is null and callers skip what needs a level.
class iLevelPlay : public Engine::cSingleton<iLevelPlay>
{
public:
    ~iLevelPlay() noexcept(false) override = default;

    /// The background chosen last; the board picks its cell look by it.
    virtual Engine::UInt getBackIndex() const = 0;
    /// The finished board is full and still: it goes and the finish panel comes. _data is what the
    /// level handed to the board's finish.
    virtual void onFinishBoard(void* _data) = 0;
    /// The board is in view and playable again.
    virtual void onPlaying() = 0;
    /// 0 does nothing.
    virtual void addScore(const Engine::Long& _score) = 0;
    /// The part of a score that addScore would count now: the bar stands still at a crystal not yet taken.
    virtual Engine::Long getScoreTaken(const Engine::Long& _score) const { return _score; }
    /// A move that made a match costs one step.
    virtual void decStep() = 0;
    virtual void takeCrystal() = 0;
    /// Crystals the progress bar still waits for; above 0 asks the board for one.
    virtual Engine::UInt getCrystalsLeft() const = 0;
    /// A crystal has left for the bar: one fewer is waited for (never below 0).
    virtual void decCrystalsLeft() = 0;
    /// The bar's next crystal socket, where a flying crystal lands.
    virtual Engine::Vector2 getPositionOfNextCrystal() const = 0;
    /// The bar's crystal hint: true when it agreed, and then it has shown its effect.
    virtual Engine::Bool showRedminer() = 0;
    virtual Engine::UInt getProgressTipCounter() const = 0;
    /// Where the progress bar's current progress point is, and where the time bar is.
    virtual Engine::Vector2 getPositionOfProgress() const = 0;
    virtual Engine::Vector2 getTimeBarPosition() const = 0;
};
