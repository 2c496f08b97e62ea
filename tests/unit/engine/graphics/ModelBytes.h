/*
 * Assembles binary mesh and animation files as strings, from single numbers up to whole files. The
 * larger builders join the smaller ones, and the sentinel SRAT marks the places where a part
 * starts or ends. Since the results are plain strings, a test can cut or extend them to make
 * damaged files.
 */
#pragma once
#include "engine/base/Math.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

// Little-endian byte builders for mesh and animation files in tests.
namespace TestSupport
{
inline const std::string SRAT = "srat";

inline std::string u32(std::uint32_t _value)
{
    // Lowest byte first: 0x102 becomes 02 01 00 00.
    return std::string{char(_value), char(_value >> 8), char(_value >> 16), char(_value >> 24)};
}

inline std::string u16s(std::initializer_list<std::uint16_t> _values)
{
    std::string bytes;
    for (std::uint16_t value : _values)
        bytes += std::string{char(value), char(value >> 8)};
    return bytes;
}

inline std::string f32s(std::initializer_list<float> _values)
{
    std::string bytes;
    for (float value : _values)
    {
        std::uint32_t bits = 0;
        // Copying the bytes keeps the float's exact bit pattern, where a cast would convert the
        // value.
        std::memcpy(&bits, &value, 4);
        bytes += u32(bits);
    }
    return bytes;
}

inline std::string matrix(const Engine::Matrix4& _m)
{
    std::string bytes;
    for (float value : _m.m)
        bytes += f32s({value});
    return bytes;
}

/// A mesh file: header, vertex bytes, indices, and for the skinned format the bone part.
inline std::string meshFile(std::uint32_t _fvf, std::uint32_t _vertices, const std::string& _vertexBytes,
                            std::initializer_list<std::uint16_t> _indices)
{
    // The header with its two sentinels takes 20 bytes, so vertex data starts at offset 20.
    return SRAT + u32(_fvf) + u32(_vertices) + u32(std::uint32_t(_indices.size())) + SRAT + _vertexBytes + SRAT +
           u16s(_indices) + SRAT;
}

/// An animation bone record with its keys (matrix, time) and closing sentinel.
struct sKeySpec
{
    Engine::Matrix4 matrix;
    float time;
};
inline std::string boneRecord(std::uint32_t _parent, std::initializer_list<sKeySpec> _keys)
{
    // A key takes 68 bytes, 64 for the matrix and 4 for the time.
    std::string bytes = u32(std::uint32_t(_keys.size())) + u32(_parent);
    for (const sKeySpec& key : _keys)
        bytes += matrix(key.matrix) + f32s({key.time});
    return bytes + SRAT;
}

inline std::string animationFile(float _length, std::initializer_list<std::string> _bones)
{
    std::string bytes = SRAT + u32(std::uint32_t(_bones.size())) + f32s({_length});
    for (const std::string& bone : _bones)
        bytes += bone;
    return bytes;
}

inline Engine::Matrix4 translation(float _x, float _y, float _z)
{
    // The offset sits in the fourth row, because points are row vectors multiplied from the left.
    Engine::Matrix4 m = Engine::Matrix4::identity();
    m(3, 0) = _x;
    m(3, 1) = _y;
    m(3, 2) = _z;
    return m;
}
} // namespace TestSupport
