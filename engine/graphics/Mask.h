#pragma once
#include "engine/base/Types.h"

#include <vector>

namespace Engine
{
/// A one-bit hit mask: bit k = y x width + x is set when texel (x, y) of the mask image is solid. Bits are
/// packed most significant first: bit k is 0x80 >> (k mod 8) of byte k / 8; width x height / 8 + 1 bytes.
class cMask
{
public:
    /// Sizes the mask (all bits clear); no change at all when the size is already that.
    void resize(UInt _width, UInt _height);
    Bool get(UInt _x, UInt _y) const;
    void set(UInt _x, UInt _y, Bool _on);
    /// True when any bit is set.
    Bool any() const;

    UInt getWidth() const { return m_width; }
    UInt getHeight() const { return m_height; }
    const std::vector<Byte>& getBits() const { return m_bits; }

private:
    std::vector<Byte> m_bits;
    UInt m_width = 0;
    UInt m_height = 0;
};
} // namespace Engine
