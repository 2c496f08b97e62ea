/*
 * Checks the rolling lid of the loading bar, first through static calls with plain numbers, then
 * through a preloader that reads its layout from XML. The engine tests store Preloader.xml and
 * start the harness before they construct the preloader.
 */
#include "src/Common/Preloader.h"

#include "engine/UI/Progress.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
TEST(Preloader, TheLidRollsByTheDistanceTheBarGrew)
{
    struct sCase
    {
        float value, width, radius;
        int side;
        float angle;
    };
    // Half of a 300 wide bar is 150; over the circumference 20 * 6.2831855 = 125.66 that is 1.1937
    // turns, or 429.7183 degrees. Full turns stay in the angle, and side 1 flips its sign.
    const sCase cases[] = {
        {0.5f, 300.0f, 20.0f, 0, 429.7183f},
        {0.5f, 300.0f, 20.0f, 1, -429.7183f},
        {0.0f, 300.0f, 20.0f, 0, 0.0f},
        {1.0f, 300.0f, 0.0f, 0, 0.0f}, // a lid of no size does not turn (and divides by nothing)
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.radius << " " << c.side);
        const float angle = cPreloader::lidAngle(c.value, c.width, c.radius * 6.2831855f, c.side);
        EXPECT_NEAR(angle, c.angle, 0.01f);
    }
}

TEST(Preloader, TheLidRadiusIsGivenOrTakenFromTheLidsLargerSide)
{
    const Engine::Vector2 wide(40.0f, 30.0f), tall(30.0f, 50.0f);
    EXPECT_EQ(cPreloader::lidRadius(20.0f, &wide), 20.0f);
    // Zero or a negative radius selects the larger side whole, not half of it; without a lid the
    // result is 0.
    EXPECT_EQ(cPreloader::lidRadius(0.0f, &wide), 40.0f);
    EXPECT_EQ(cPreloader::lidRadius(-1.0f, &tall), 50.0f);
    EXPECT_EQ(cPreloader::lidRadius(0.0f, nullptr), 0.0f);
}

TEST(Preloader, ReadsItsLayoutTurnsTheLidAndIsOneOfAKind)
{
    TestSupport::cEngineHarness harness;
    harness.data("Preloader.xml", R"(<Preloader Visible="0" LidRadius="20">
        <Progress size="300,20" position="400,300" Side="1" ProgressMaxValue="1"><Lid size="40,30"/></Progress>
    </Preloader>)");
    harness.start();
    cPreloader preloader;
    EXPECT_EQ(cPreloader::getInstance(), &preloader);
    EXPECT_EQ(preloader.getLidRadius(), 20.0f);
    EXPECT_FLOAT_EQ(preloader.getLidCircumference(), 125.66371f);
    preloader.setCurrent(0.5f);
    EXPECT_EQ(preloader.getBar()->current, 0.5f);
    ASSERT_NE(preloader.getBar()->getLid(), nullptr);
    EXPECT_NEAR(preloader.getBar()->getLid()->getAngle(), -429.7183f, 0.01f); // side 1 turns the other way
    // The angle follows the current value rather than adding up, so going back to 0 unrolls the
    // lid.
    preloader.setCurrent(0.0f);
    EXPECT_EQ(preloader.getBar()->getLid()->getAngle(), 0.0f);

    // The first preloader is still alive here, so the second constructor must throw, and what it
    // throws is a plain C string.
    try
    {
        cPreloader second;
        FAIL() << "a second loading screen was made";
    }
    catch (const char* _text)
    {
        EXPECT_STREQ(_text, "Object already exist.");
    }
}
TEST(Preloader, WithoutARadiusTheLidsLargerSideIsIt)
{
    TestSupport::cEngineHarness harness;
    harness.data("Preloader.xml", R"(<Preloader><Progress size="300,20"><Lid size="40,30"/></Progress></Preloader>)");
    harness.start();
    cPreloader preloader;
    EXPECT_EQ(preloader.getLidRadius(), 40.0f);
}
} // namespace
