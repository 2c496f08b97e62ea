/*
 * Checks the pseudo-random generator, whose single state is shared by every helper. Seeding that
 * state makes the following draws repeatable, and the tests rely on this to predict what the Float
 * helpers must return.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Engine;

namespace
{
TEST(Random, StaysInRangeAndReplaysAfterTheSameSeed)
{
    seedRandom(7);
    Int first[100];
    Int highest = 0;
    for (Int& value : first)
    {
        value = nextRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RAND_LIMIT);
        highest = std::max(highest, value);
    }
    // A highest value below the midpoint would mean that the top bit of the range is never set.
    EXPECT_GT(highest, 16384); // uses the upper half of its range
    seedRandom(7);
    for (Int value : first)
        EXPECT_EQ(nextRandom(), value);
}

TEST(Random, FloatHelpersMapOntoTheirRangeAndReseedOnlyForPositiveSeeds)
{
    const Float a = randomFloat(-20.0f, 20.0f, 5.0f);
    const Float b = randomFloat(-20.0f, 20.0f, 5.9f); // integer part 5: the same draw
    EXPECT_EQ(a, b);
    EXPECT_GE(a, -20.0f);
    EXPECT_LE(a, 20.0f);
    seedRandom(3);
    const Int raw = nextRandom();
    seedRandom(3);
    // The seed 0 must not reseed, so this call uses the first draw after seedRandom(3), the same
    // one that raw holds.
    EXPECT_FLOAT_EQ(randomUnitFloat(0.0f), static_cast<Float>(raw) / 32767.0f);
}
TEST(Random, RandomFloatReachesBothBounds)
{
    // Finds how many draws after seed 1 the lowest and the highest raw values come, then asks
    // randomFloat for exactly that draw.
    const auto drawsBefore = [](Int _value)
    {
        // Reseeding on each call makes the count independent of earlier draws. The loop ends only
        // because the wanted value does occur in the sequence.
        seedRandom(1);
        int count = 0;
        while (nextRandom() != _value)
            ++count;
        return count;
    };
    const int beforeLowest = drawsBefore(0);
    const int beforeHighest = drawsBefore(RAND_LIMIT);
    const auto drawAfter = [](int _count, Float _min, Float _max)
    {
        seedRandom(1);
        // Throws away the draws before the wanted one, so that randomFloat gets the extreme raw
        // value itself.
        for (int i = 0; i < _count; ++i)
            nextRandom();
        return randomFloat(_min, _max);
    };
    for (const auto& [low, high] : {std::pair{-20.0f, 20.0f}, std::pair{0.0f, 1.0f}, std::pair{1.5f, 2.5f}})
    {
        SCOPED_TRACE(std::to_string(low) + " .. " + std::to_string(high));
        // Exact equality is intended: the scaling must not round past a bound or stop just short
        // of it.
        EXPECT_EQ(drawAfter(beforeLowest, low, high), low);
        EXPECT_EQ(drawAfter(beforeHighest, low, high), high);
    }
}
} // namespace
