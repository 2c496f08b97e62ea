/*
 * Finds each texel's bit by the same row-by-row numbering for reading and writing, and treats
 * texels outside the size as clear and not writable.
 */
#include "engine/graphics/Mask.h"

#include <algorithm>

namespace Engine
{
void cMask::resize(UInt _width, UInt _height)
{
    if (_width == m_width && _height == m_height)
        return;
    m_width = _width;
    m_height = _height;
    // The extra byte holds the bits left over by the division: 10 x 3 gives 30 / 8 + 1 = 4 bytes.
    m_bits.assign(std::size_t{_width} * _height / 8 + 1, 0);
}

Bool cMask::get(UInt _x, UInt _y) const
{
    if (_x >= m_width || _y >= m_height)
        return false;
    // At width 10, texel (3, 1) is bit 13: byte 1, mask 0x80 >> 5 = 0x04.
    const std::size_t k = std::size_t{_y} * m_width + _x;
    return (m_bits[k / 8] & (0x80 >> (k % 8))) != 0;
}

void cMask::set(UInt _x, UInt _y, Bool _on)
{
    if (_x >= m_width || _y >= m_height)
        return;
    const std::size_t k = std::size_t{_y} * m_width + _x;
    const Byte bit = Byte(0x80 >> (k % 8));
    m_bits[k / 8] = _on ? Byte(m_bits[k / 8] | bit) : Byte(m_bits[k / 8] & ~bit);
}

Bool cMask::any() const
{
    // Whole bytes can be tested because set never touches the spare bits past the last texel.
    return std::any_of(m_bits.begin(), m_bits.end(), [](Byte _b) { return _b != 0; });
}
} // namespace Engine
