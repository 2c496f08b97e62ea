#include "engine/base/Random.h"

namespace Engine
{
namespace
{
UInt s_state = 1;

void reseedFrom(Float _seed)
{
    if (_seed > 0.0f)
        seedRandom(static_cast<UInt>(_seed));
}
} // namespace

Int nextRandom()
{
    // The portable linear congruential generator of the C standard's example: 15 bits per draw.
    s_state = s_state * 1103515245u + 12345u;
    return static_cast<Int>((s_state / 65536u) % 32768u);
}

void seedRandom(UInt _seed)
{
    s_state = _seed;
}

Float randomFloat(Float _min, Float _max, Float _seed)
{
    reseedFrom(_seed);
    return _min + static_cast<Float>(nextRandom()) * (_max - _min) / static_cast<Float>(RAND_LIMIT);
}

Float randomUnitFloat(Float _seed)
{
    reseedFrom(_seed);
    return static_cast<Float>(nextRandom()) / static_cast<Float>(RAND_LIMIT);
}

UInt randomIndex(UInt _count)
{
    const UInt index =
        static_cast<UInt>(static_cast<Float>(_count) * (static_cast<Float>(nextRandom()) * (1.0f / 32768.0f)));
    // Large counts round up in single precision; the index stays inside the range.
    return index < _count ? index : (_count ? _count - 1 : 0);
}
} // namespace Engine
