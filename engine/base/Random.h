#pragma once
#include "engine/base/Types.h"

#include <iterator>
#include <utility>

namespace Engine
{
/// The engine's one pseudo-random generator. Game formulas assume its range 0..RAND_LIMIT, so it
/// never defers to the C library's rand(), whose range differs by platform.
constexpr Int RAND_LIMIT = 32767;

Int nextRandom();            // next value, 0..RAND_LIMIT
void seedRandom(UInt _seed); // restarts the sequence; the generator starts as if seeded with 1

/// min + nextRandom() * (max - min) / RAND_LIMIT, so both bounds can be reached; a seed above 0 first
/// reseeds with its integer part.
Float randomFloat(Float _min, Float _max, Float _seed = 0.0f);
/// nextRandom() / RAND_LIMIT, 0 to 1 inclusive; a seed above 0 first reseeds with its integer part.
Float randomUnitFloat(Float _seed = 0.0f);
/// An index below _count: the truncation of _count x (nextRandom() / 32768) in single precision, as the
/// board's draws compute it. 0 for a count of 0.
UInt randomIndex(UInt _count);

/// Fisher-Yates over the engine generator, so a seed replays the same order.
template <class RandomIt> void shuffleRandom(RandomIt _first, RandomIt _last)
{
    const auto count = std::distance(_first, _last);
    for (auto i = count - 1; i > 0; --i)
        std::iter_swap(_first + i, _first + randomIndex(UInt(i + 1)));
}
} // namespace Engine
