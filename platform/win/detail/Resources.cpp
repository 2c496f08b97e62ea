#include "platform/win/detail/Resources.h"

#include <cmath>
#include <numbers>

namespace Platform::detail
{
namespace
{
sIconHandle drawSun()
{
    constexpr int Size = 32;
    constexpr float Centre = (Size - 1) * 0.5f;
    sIconHandle icon;
    icon.width = Size;
    icon.height = Size;
    icon.pixels.assign(Size * Size, 0);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
        {
            const float dx = static_cast<float>(x) - Centre;
            const float dy = static_cast<float>(y) - Centre;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Eight rays: narrow wedges around every 45 degrees, between the disc and the rim.
            const float angle = std::atan2(dy, dx) * 4.0f / std::numbers::pi_v<float>;
            const bool onRay = std::fabs(angle - std::round(angle)) < 0.12f && distance > 10.0f && distance < 15.5f;
            std::uint32_t& pixel = icon.pixels[static_cast<std::size_t>(y * Size + x)];
            if (distance < 8.5f)
                pixel = 0xFFFFD21Fu; // disc
            else if (distance < 9.5f)
                pixel = 0xFFF39C12u; // its rim
            else if (onRay)
                pixel = 0xFFF7B731u;
        }
    return icon;
}
} // namespace

sIconHandle& sunIcon()
{
    static sIconHandle icon = drawSun();
    return icon;
}

sCursorHandle& arrowCursor()
{
    static sCursorHandle arrow{1};
    return arrow;
}
} // namespace Platform::detail
