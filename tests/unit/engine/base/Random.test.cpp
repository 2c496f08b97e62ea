#include "engine/base/Random.h"

#include <gtest/gtest.h>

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
    EXPECT_FLOAT_EQ(randomUnitFloat(0.0f), static_cast<Float>(raw) / 32767.0f);
}
} // namespace
