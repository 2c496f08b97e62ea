#include "engine/UI/MeshUnit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{
void expectMatrix(const Matrix4& _m, const Float (&_expected)[16])
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(_m.m[i], _expected[i], 1e-5f) << "element " << i;
}

constexpr Float HALF_PI = 1.5707964f;
} // namespace

TEST(MeshUnit, WorldMatrixFlipsScalesTurnsAndPlaces)
{
    expectMatrix(makeUnitWorld({1, 1, 1}, 0, 0, {100, 50}, 2), {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 100, 50, 2, 1});
    expectMatrix(makeUnitWorld({2, 3, 4}, 0, 0, {0, 0}, 0), {2, 0, 0, 0, 0, -3, 0, 0, 0, 0, -4, 0, 0, 0, 0, 1});

    // A yaw of 90 degrees turns the mesh's x into z.
    const Matrix4 yawed = makeUnitWorld({1, 1, 1}, HALF_PI, 0, {0, 0}, 0);
    const Vector3 x = transformCoord({1, 0, 0}, yawed);
    EXPECT_NEAR(x.x, 0.0f, 1e-5f);
    EXPECT_NEAR(x.z, 1.0f, 1e-5f);
    // A pitch of 90 degrees turns y towards z: the mesh's up becomes the screen's depth.
    const Matrix4 pitched = makeUnitWorld({1, 1, 1}, 0, HALF_PI, {0, 0}, 0);
    const Vector3 y = transformCoord({0, 1, 0}, pitched);
    EXPECT_NEAR(y.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(y.z), 1.0f, 1e-5f);
}

TEST(MeshUnit, MaterialFadesEveryColourWithTheTree)
{
    const auto m =
        makeUnitMaterial({1, 0.5f, 0.25f, 1}, {0.1f, 0.2f, 0.3f, 0.8f}, {1, 1, 1, 0.5f}, {0, 0, 0, 1}, 7, 0.5f);
    EXPECT_FLOAT_EQ(m.Diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(m.Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(m.Ambient.b, 0.3f);
    EXPECT_FLOAT_EQ(m.Ambient.a, 0.4f);
    EXPECT_FLOAT_EQ(m.Specular.a, 0.25f);
    EXPECT_FLOAT_EQ(m.Emissive.a, 0.5f);
    EXPECT_FLOAT_EQ(m.Power, 7.0f);
}

TEST(MeshUnit, TheBlendWeightFallsLinearlyOverTheBlendTime)
{
    Float countdown = 0.15f;
    const Float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f};
    for (Float weight : expected)
        EXPECT_NEAR(stepAnimBlend(countdown, 0.0375f, 0.15f), weight, 1e-5f);
    EXPECT_EQ(countdown, 0.0f);

    countdown = 0.1f; // a long frame ends the blend at once
    EXPECT_EQ(stepAnimBlend(countdown, 1.0f, 0.15f), 0.0f);

    countdown = 0.0f; // no blend time: no blend, and no division by zero
    EXPECT_EQ(stepAnimBlend(countdown, 0.01f, 0.0f), 0.0f);
}
