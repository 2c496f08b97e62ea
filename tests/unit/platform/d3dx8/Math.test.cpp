/*
 * Tests the D3DX matrix functions against values worked out by hand. Points are row vectors
 * multiplied from the left, so translation sits in the last row and the left factor of a product
 * acts first. The multiply and transpose tests also let the output be one of the inputs.
 */
#include "platform/d3dx8/Math.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using namespace Platform;

/// The row vector (x, y, z, 1) times _m.
std::array<float, 4> transform(const D3DXMATRIX& _m, float _x, float _y, float _z)
{
    // Must start at zero, because the loop adds four products into each element.
    std::array<float, 4> out{};
    const float in[4] = {_x, _y, _z, 1.0f};
    for (int column = 0; column < 4; ++column)
        for (int k = 0; k < 4; ++k)
            out[column] += in[k] * _m(k, column);
    return out;
}

TEST(D3DXMatrix, OrthoOffCenterMapsTheDesignAreaOntoClipSpaceWithYDown)
{
    // The engine's projection: left 0, right 800, bottom 600, top 0, depth -8000..8000.
    D3DXMATRIX m;
    EXPECT_EQ(D3DXMatrixOrthoOffCenterLH(&m, 0, 800, 600, 0, -8000, 8000), &m);
    // 2 / (800 - 0) is 0.0025; the y scale is 2 / (0 - 600), negative because top is above bottom
    // on screen but smaller in value. Depth spans 16000, and its offset of 0.5 puts z = 0 halfway.
    EXPECT_FLOAT_EQ(m(0, 0), 0.0025f);
    EXPECT_FLOAT_EQ(m(1, 1), -1.0f / 300.0f);
    EXPECT_FLOAT_EQ(m(2, 2), 1.0f / 16000.0f);
    EXPECT_FLOAT_EQ(m(3, 0), -1.0f);
    EXPECT_FLOAT_EQ(m(3, 1), 1.0f);
    EXPECT_FLOAT_EQ(m(3, 2), 0.5f);
    EXPECT_FLOAT_EQ(m(3, 3), 1.0f);

    const struct
    {
        float x, y, z;
        std::array<float, 4> clip;
    } cases[] = {
        {0, 0, -8000, {-1, 1, 0, 1}},    // top-left, nearest
        {800, 600, 8000, {1, -1, 1, 1}}, // bottom-right, farthest
        {400, 300, 0, {0, 0, 0.5f, 1}},  // centre
    };
    for (const auto& c : cases)
    {
        const auto clip = transform(m, c.x, c.y, c.z);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(clip[i], c.clip[i], 1e-6f) << c.x << ", " << c.y << " element " << i;
    }
}

TEST(D3DXMatrix, MultiplyAppliesTheLeftMatrixFirstEvenInPlace)
{
    D3DXMATRIX scale;
    D3DXMATRIX move;
    D3DXMatrixScaling(&scale, 2, 3, 1);
    D3DXMatrixTranslation(&move, 10, 20, 0);
    EXPECT_EQ(move(3, 0), 10.0f); // translation in elements 12 to 14
    EXPECT_EQ(static_cast<const float*>(move)[13], 20.0f);

    D3DXMATRIX scale_then_move;
    D3DXMatrixMultiply(&scale_then_move, &scale, &move);
    // Scaling first takes (1, 1) to (2, 3), and moving gives (12, 23). In the other order (11, 21)
    // is scaled to (22, 63).
    EXPECT_EQ(transform(scale_then_move, 1, 1, 0), (std::array<float, 4>{12, 23, 0, 1}));
    EXPECT_EQ(transform(move * scale, 1, 1, 0), (std::array<float, 4>{22, 63, 0, 1}));

    // With the output also an input, writing elements straight into it would spoil values still
    // needed for later ones. Both the left and the right operand are tried.
    D3DXMATRIX in_place = scale;
    D3DXMatrixMultiply(&in_place, &in_place, &move);
    EXPECT_EQ(in_place, scale_then_move);
    in_place = move;
    D3DXMatrixMultiply(&in_place, &scale, &in_place);
    EXPECT_EQ(in_place, scale_then_move);
}

TEST(D3DXMatrix, TransposeSwapsRowsAndColumnsEvenInPlace)
{
    // All sixteen values differ, so an element left in its old place shows up.
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<float>(i);
    const D3DXMATRIX m(values);
    D3DXMATRIX t;
    D3DXMatrixTranspose(&t, &m);
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned column = 0; column < 4; ++column)
            EXPECT_EQ(t(row, column), m(column, row));
    D3DXMATRIX in_place = m;
    D3DXMatrixTranspose(&in_place, &in_place);
    EXPECT_EQ(in_place, t);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(m * identity, m);
}
} // namespace
