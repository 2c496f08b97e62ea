/*
 * Pins the numeric results and conventions of the vector, matrix and colour helpers. Points are
 * row vectors multiplied from the left, and the translation sits in the fourth row. Exact
 * comparisons are used where a result must not be rounded, tolerances where it is computed in
 * Float or is an approximation by design. Several tests feed the result of one helper into
 * another, so that a sign or order change in only one of them shows up.
 */
#include "engine/base/Math.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{
constexpr Float PI = 3.14159265f;

// Compares in the storage order of m, row by row. The list must not hold more than 16 values, and
// a shorter one leaves the remaining elements unchecked.
void expectMatrix(const Matrix4& _m, std::initializer_list<Float> _expected, Float _tolerance = 1e-6f)
{
    int i = 0;
    for (const Float value : _expected)
    {
        EXPECT_NEAR(_m.m[i], value, _tolerance) << "element " << i;
        ++i;
    }
}

TEST(Math, RotateVector2TurnsByDegreesAsTheRowVectorTimesTheRotationMatrix)
{
    struct sCase
    {
        Vector2 v;
        Float degrees;
        Vector2 result;
    };
    // Positive degrees turn clockwise when y points up: (1, 0) at 90 goes to (0, -1).
    const sCase cases[] = {
        {{1, 0}, 90, {0, -1}},
        {{1, 0}, 0, {1, 0}},
        {{0, 2}, 90, {2, 0}},
        {{3, 4}, 180, {-3, -4}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        // rotateVector2 overwrites its argument, and the original is needed again for the matrix
        // product below.
        Vector2 v = c.v;
        rotateVector2(v, c.degrees);
        EXPECT_NEAR(v.x, c.result.x, 1e-6f);
        EXPECT_NEAR(v.y, c.result.y, 1e-6f);

        Matrix3 r;
        makeRotationMatrix(r, c.degrees);
        EXPECT_NEAR(c.v.x * r(0, 0) + c.v.y * r(1, 0), v.x, 1e-6f);
        EXPECT_NEAR(c.v.x * r(0, 1) + c.v.y * r(1, 1), v.y, 1e-6f);
    }
}

TEST(Math, NormalizeGivesExactLengthIn2DAndAnApproximationIn3D)
{
    Vector2 flat(3, 4);
    flat.normalize();
    EXPECT_FLOAT_EQ(flat.x, 0.6f);
    EXPECT_FLOAT_EQ(flat.y, 0.8f);

    Vector3 v(3, 0, 4);
    v.normalize();
    // The exact answer would be 0.6 and 0.8. The 3D version comes out slightly short, at 0.5979
    // and 0.7972 with length 0.9965, and these values are pinned so that a more precise formula
    // would fail here.
    EXPECT_NEAR(v.x, 0.5979f, 1e-4f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_NEAR(v.z, 0.7972f, 1e-4f);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 0.9965f, 1e-4f);
    for (const Vector3& light : {Vector3(0, 0, 1), Vector3(1, 1, 1), Vector3(-5, 2, 0.5f), Vector3(100, 0, 0)})
    {
        Vector3 n = light;
        n.normalize();
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 0.007f);
    }
}

TEST(Math, FastInvSqrtIsExactAtOneAndWithinAHundredthOfAPercent)
{
    EXPECT_EQ(fastInvSqrt(1.0f), 1.0f);
    // Steps by a constant factor so that small and large magnitudes are sampled equally densely.
    // The error is therefore measured relative to the exact value.
    for (Float x = 1e-4f; x < 1e6f; x *= 1.37f)
    {
        SCOPED_TRACE(x);
        const Float exact = 1.0f / std::sqrt(x);
        EXPECT_LT(std::fabs(fastInvSqrt(x) - exact) / exact, 1e-4f);
    }
}

TEST(Math, TransformCoordUsesRowThreeAsTheTranslationWithoutDivision)
{
    Matrix4 m = Matrix4::identity();
    m(3, 0) = 10;
    m(3, 1) = 20;
    m(3, 2) = 30;
    m(0, 3) = 5; // the fourth column is ignored: no division by w
    // Each coordinate only gains its offset: 1 + 10, 2 + 20, 3 + 30. A division would have used w
    // = 1 * 5 + 1 = 6.
    EXPECT_EQ(transformCoord(Vector3(1, 2, 3), m), Vector3(11, 22, 33));
}

TEST(Math, AxisAngleRotationFollowsTheRowVectorConvention)
{
    Matrix4 m;
    rotationMatrixFromAxisAngle(m, Vector3(0, 0, 1), 0);
    expectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    rotationMatrixFromAxisAngle(m, Vector3(0, 0, 1), PI / 2);
    // Row 0 is the image of the x axis, here (0, 1, 0). This is the opposite sense to
    // rotateVector2, which sends (1, 0) to (0, -1) for 90 degrees, and this function takes
    // radians.
    expectMatrix(m, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    const Vector3 p = transformCoord(Vector3(1, 0, 0), m);
    EXPECT_NEAR(p.x, 0, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);

    // A longer axis still gives a rotation: every row keeps unit length.
    rotationMatrixFromAxisAngle(m, Vector3(0, 3, 4), 1.0f);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(m(row, 0) * m(row, 0) + m(row, 1) * m(row, 1) + m(row, 2) * m(row, 2), 1.0f, 1e-5f);
}

TEST(Math, MatricesFromAxesAndBlends)
{
    const Matrix4 axes = matrixFromAxes({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
    expectMatrix(axes, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1});

    // w1 A + w2 B, not orthonormalised again.
    const Matrix4 blend = addMatrices(scaledMatrix(Matrix4::identity(), 0.25f), scaledMatrix(axes, 0.75f));
    // On the diagonal both parts count: 0.25 * 1 + 0.75 * 5 = 4. Elsewhere only the scaled axes
    // remain, such as 0.75 * 2 = 1.5. The corner stays 1 because the weights add up to 1.
    expectMatrix(blend, {1, 1.5f, 2.25f, 0, 3, 4, 4.5f, 0, 5.25f, 6, 7, 0, 7.5f, 8.25f, 9, 1});
}

TEST(Math, Matrix3ProductUsesTheOldValuesOfTheLeftMatrix)
{
    Matrix3 m{{1, 2, 3, 4, 5, 6, 7, 8, 10}};
    const Matrix3 r{{0, 1, 0, 2, 0, 1, 1, 1, 1}};
    multiplyMatrix3InPlace(m, r);
    // The first row is 1*0 + 2*2 + 3*1 = 7, then 1*1 + 2*0 + 3*1 = 4. If the 7 had already
    // replaced the 1, the second value would come out as 10.
    const Float expected[9] = {7, 4, 5, 16, 10, 11, 26, 17, 18};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.m[i], expected[i]) << "element " << i;

    Matrix3 turn;
    makeRotationMatrix(turn, 30);
    Matrix3 more;
    makeRotationMatrix(more, 60);
    // Turns about the same point add up, so 30 and 60 degrees must equal 90.
    multiplyMatrix3InPlace(turn, more);
    Matrix3 quarter;
    makeRotationMatrix(quarter, 90);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(turn.m[i], quarter.m[i], 1e-6f) << "element " << i;

    Matrix3 identity;
    makeIdentityMatrix(identity);
    Matrix3 same = quarter;
    multiplyMatrix3InPlace(same, identity);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(same.m[i], quarter.m[i]);
}

TEST(Math, ColoursPackClampedInDirect3DOrder)
{
    struct sCase
    {
        DXColor colour;
        UInt argb;
    };
    // Channels are clamped to 0..1, then scaled to 255 and rounded: 0.5 gives 127.5 and becomes 80
    // hexadecimal, 0.999 gives 254.7 and becomes FF. A channel that is not a number counts as 0.
    const sCase cases[] = {
        {{1, 0.5f, 0, 1}, 0xFFFF8000u},
        {{1.7f, -0.2f, 0, 0}, 0x00FF0000u},
        {{0, 0, 1.0f / 255.0f * 0.49f, 0.999f}, 0xFF000000u}, // rounds to the nearest byte
        {{std::nanf(""), 0, 0, 1}, 0xFF000000u},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.argb);
        EXPECT_EQ(c.colour.toARGB(), c.argb);
    }

    const DXColor unpacked = DXColor::fromARGB(0x80FF0000u);
    EXPECT_EQ(unpacked.r, 1.0f);
    EXPECT_EQ(unpacked.g, 0.0f);
    EXPECT_EQ(unpacked.b, 0.0f);
    EXPECT_NEAR(unpacked.a, 0.50196f, 1e-5f);
    // Four different bytes, so a swap of two channels can't go unnoticed.
    EXPECT_EQ(DXColor::fromARGB(0x12345678u).toARGB(), 0x12345678u);
}

TEST(Math, DegreesPerRadianIsTheInverseOfTheDegreeConstant)
{
    EXPECT_NEAR(DEGREES_PER_RADIAN, 57.29578f, 1e-4f);
}
} // namespace
