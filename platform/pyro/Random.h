#pragma once
#include <cstdint>

namespace Platform::pyro
{
/// The kit's own small generator (xorshift32), so that an emitter replays exactly from its seed.
class cRandom
{
public:
    explicit cRandom(std::uint32_t _seed = 1) { seed(_seed); }

    void seed(std::uint32_t _seed) { m_state = _seed != 0 ? _seed : 0x6D2B79F5u; }
    std::uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    /// A number in [0, 1).
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    /// A number between _low and _high.
    float range(float _low, float _high) { return _low + (_high - _low) * unit(); }

    /// Spreads a counter over the 32 bits, so that neighbouring seeds give unrelated sequences.
    static std::uint32_t mix(std::uint32_t _value)
    {
        _value += 0x9E3779B9u;
        _value = (_value ^ (_value >> 16)) * 0x85EBCA6Bu;
        _value = (_value ^ (_value >> 13)) * 0xC2B2AE35u;
        return _value ^ (_value >> 16);
    }

private:
    std::uint32_t m_state = 1;
};
} // namespace Platform::pyro
