#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <vector>

// What the mesh and animation readers share: the "srat" sentinel between sections, little-endian reads
// that check every length against the bytes left, and the whole-file read.

namespace Engine
{
constexpr UInt MODEL_SENTINEL = 0x74617273; // the bytes "srat"

UInt readU32(const char* _at);

/// Reads a file image from the front. Every read first checks that the bytes are there and throws
/// "Unexpected end of source" otherwise; a sentinel that differs throws "Invalid resource format".
class cModelReader
{
public:
    cModelReader(const char* _source, ULong _size) : m_source(_source), m_size(_size) {}

    /// Throws unless _bytes more bytes are left (counted in 64 bits, so no product overflows first).
    void require(std::uint64_t _bytes) const;
    std::uint64_t remaining() const { return m_size - m_position; }
    ULong position() const { return m_position; }
    void skip(std::uint64_t _bytes);
    UInt readU32();
    Float readFloat();
    /// 16 floats in the element order of Matrix4.
    void readMatrix(Matrix4& _out);
    void expectSentinel();
    /// Copies _bytes bytes into _out (replacing what it held).
    void copy(std::uint64_t _bytes, std::vector<Byte>& _out);

private:
    const char* m_source;
    ULong m_size;
    ULong m_position = 0;
};

/// The whole contents of a file of the file manager (which throws when it is missing).
std::vector<char> readWholeFile(const String& _name);
} // namespace Engine
