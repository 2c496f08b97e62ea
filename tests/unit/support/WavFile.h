#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

namespace TestSupport
{
// The parts of a WAV file; every size can lie about what follows it.
struct sWavSpec
{
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint32_t format_size = 16; // declared; the block written is max(16, this) bytes up to 2000
    std::string between;            // a chunk between "fmt " and "data"
    std::uint32_t data_size = 8;    // declared
    std::uint32_t data_written = 8;

    sWavSpec& setTag(std::uint16_t _tag) { tag = _tag; return *this; }
    sWavSpec& setChannels(std::uint16_t _channels) { channels = _channels; return *this; }
    sWavSpec& setRate(std::uint32_t _rate) { rate = _rate; return *this; }
    sWavSpec& setBits(std::uint16_t _bits) { bits = _bits; return *this; }
    sWavSpec& setFormatSize(std::uint32_t _size) { format_size = _size; return *this; }
    sWavSpec& setBetween(std::string _chunk) { between = std::move(_chunk); return *this; }
    /// The declared data size; the bytes written stay as they are.
    sWavSpec& setDataSize(std::uint32_t _size) { data_size = _size; return *this; }
    /// Declared and written.
    sWavSpec& setData(std::uint32_t _size) { data_size = data_written = _size; return *this; }
};

inline void putLittle(std::string& _out, std::uint32_t _value, int _bytes)
{
    for (int i = 0; i < _bytes; ++i)
        _out += static_cast<char>((_value >> (8 * i)) & 0xFF);
}

inline std::string makeWav(const sWavSpec& _spec)
{
    std::string out = "RIFF";
    putLittle(out, 0, 4);
    out += "WAVEfmt ";
    putLittle(out, _spec.format_size, 4);
    std::string block;
    putLittle(block, _spec.tag, 2);
    putLittle(block, _spec.channels, 2);
    putLittle(block, _spec.rate, 4);
    putLittle(block, _spec.rate * _spec.channels * _spec.bits / 8, 4);
    putLittle(block, _spec.channels * _spec.bits / 8, 2);
    putLittle(block, _spec.bits, 2);
    block.resize(std::min<std::uint32_t>(std::max<std::uint32_t>(_spec.format_size, 16), 2000), '\0');
    out += block + _spec.between + "data";
    putLittle(out, _spec.data_size, 4);
    out += std::string(_spec.data_written, '\x11');
    return out;
}
} // namespace TestSupport
