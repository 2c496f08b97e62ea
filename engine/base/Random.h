#pragma once
#include "engine/base/Types.h"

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
} // namespace Engine
