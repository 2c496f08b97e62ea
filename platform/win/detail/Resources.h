#pragma once
#include "platform/win/Types.h"

#include <cstdint>
#include <vector>

// The cursor and icon objects behind HCURSOR and HICON: there are no resource files, so the one icon is
// drawn in memory.
struct Platform::sIconHandle
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows top down
};

struct Platform::sCursorHandle
{
    int id = 0;
};

struct Platform::sInstanceHandle
{
};

namespace Platform::detail
{
/// The program's icon: a yellow sun with eight rays on a transparent ground, 32 x 32.
sIconHandle& sunIcon();
sCursorHandle& arrowCursor();
} // namespace Platform::detail
