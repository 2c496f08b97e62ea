#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

namespace TestSupport
{
// The parts of a WAV file; every size can lie about what follows it.
struct sWavLayout
{
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint32_t format_size = 16; // declared; the block written is max(16, this) bytes up to 2000
    std::string between;            // a chunk between "fmt " and "data"
    std::uint32_t data_size = 8;    // declared
    std::uint32_t data_written = 8;

    sWavLayout& setTag(std::uint16_t _tag)
    {
        tag = _tag;
        return *this;
    }
    sWavLayout& setChannels(std::uint16_t _channels)
    {
        channels = _channels;
        return *this;
    }
    sWavLayout& setRate(std::uint32_t _rate)
    {
        rate = _rate;
        return *this;
    }
    sWavLayout& setBits(std::uint16_t _bits)
    {
        bits = _bits;
        return *this;
    }
    sWavLayout& setFormatSize(std::uint32_t _size)
    {
        format_size = _size;
        return *this;
    }
    sWavLayout& setBetween(std::string _chunk)
    {
        between = std::move(_chunk);
        return *this;
    }
    /// The declared data size; the bytes written stay as they are.
    sWavLayout& setDataSize(std::uint32_t _size)
    {
        data_size = _size;
        return *this;
    }
    /// Declared and written.
    sWavLayout& setData(std::uint32_t _size)
    {
        data_size = data_written = _size;
        return *this;
    }
};

inline void putLittle(std::string& _out, std::uint32_t _value, int _bytes)
{
    for (int i = 0; i < _bytes; ++i)
        _out += static_cast<char>((_value >> (8 * i)) & 0xFF);
}

inline std::string makeWav(const sWavLayout& _layout)
{
    std::string out = "RIFF";
    putLittle(out, 0, 4);
    out += "WAVEfmt ";
    putLittle(out, _layout.format_size, 4);
    std::string block;
    putLittle(block, _layout.tag, 2);
    putLittle(block, _layout.channels, 2);
    putLittle(block, _layout.rate, 4);
    putLittle(block, _layout.rate * _layout.channels * _layout.bits / 8, 4);
    putLittle(block, _layout.channels * _layout.bits / 8, 2);
    putLittle(block, _layout.bits, 2);
    block.resize(std::min<std::uint32_t>(std::max<std::uint32_t>(_layout.format_size, 16), 2000), '\0');
    out += block + _layout.between + "data";
    putLittle(out, _layout.data_size, 4);
    out += std::string(_layout.data_written, '\x11');
    return out;
}
} // namespace TestSupport
