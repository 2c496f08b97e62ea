#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Inputs that stand for large ones. libFuzzer's inputs stay short (its length limit, and mutations that
// rarely repeat a part a hundred thousand times), so files that are wide, deep or large by their size
// alone are out of its reach. An input that starts with GROW_MARK is a recipe instead:
//
//     GROW_MARK, count (3 bytes, little-endian), then three parts each led by its length (2 bytes,
//     little-endian): a head, a part repeated count times, a second part repeated count times; the
//     rest of the input is the tail.
//
// It grows to head, first part x count, second part x count, tail: "<r>", "<a/>", "" gives a document
// of count children; "<e>", "</e>" one nested count deep. Grown inputs are capped at 4 MiB, enough for
// every fault found this way and small enough that a million inputs stay within an hour or so.
namespace FuzzSupport
{
constexpr std::uint8_t GROW_MARK = 0xFE;

/// True with _grown set when the input is a recipe that grows within the cap.
inline bool grow(const std::uint8_t* _data, std::size_t _size, std::string& _grown)
{
    if (_size < 4 || _data[0] != GROW_MARK)
        return false;
    const std::size_t count = _data[1] | std::size_t{_data[2]} << 8 | std::size_t{_data[3]} << 16;
    std::size_t at = 4;
    std::string parts[3];
    for (std::string& part : parts)
    {
        if (_size - at < 2)
            return false;
        const std::size_t length = _data[at] | std::size_t{_data[at + 1]} << 8;
        at += 2;
        if (length > _size - at)
            return false;
        part.assign(reinterpret_cast<const char*>(_data + at), length);
        at += length;
    }
    const std::size_t tail = _size - at;
    const std::size_t repeated = parts[1].size() + parts[2].size();
    constexpr std::size_t CAP = 4u << 20;
    if (parts[0].size() + tail > CAP || (repeated != 0 && count > (CAP - parts[0].size() - tail) / repeated))
        return false;
    _grown.clear();
    _grown.reserve(parts[0].size() + count * repeated + tail);
    _grown += parts[0];
    for (std::size_t i = 0; i < count; ++i)
        _grown += parts[1];
    for (std::size_t i = 0; i < count; ++i)
        _grown += parts[2];
    _grown.append(reinterpret_cast<const char*>(_data + at), tail);
    return true;
}
} // namespace FuzzSupport
