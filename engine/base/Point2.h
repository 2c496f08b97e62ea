#pragma once
#include "engine/base/Types.h"

namespace Engine
{
/// A grid position or step: column and row, either may be negative in a step.
struct cPoint2
{
    Int x = 0; // column
    Int y = 0; // row

    constexpr cPoint2() = default;
    constexpr cPoint2(Int _x, Int _y) : x(_x), y(_y) {}

    friend constexpr cPoint2 operator+(const cPoint2& _a, const cPoint2& _b) { return {_a.x + _b.x, _a.y + _b.y}; }
    friend constexpr bool operator==(const cPoint2&, const cPoint2&) = default;
};
} // namespace Engine
