#pragma once
#include "engine/base/Types.h"

#include <cstring>

namespace Engine
{
// Little-endian values of the binary files the engine reads and writes; the caller has checked the bytes
// are there.

inline UInt16 readLE16(const Byte* _at)
{
    return UInt16(_at[0] | _at[1] << 8);
}

inline UInt readLE32(const Byte* _at)
{
    return UInt(_at[0]) | UInt(_at[1]) << 8 | UInt(_at[2]) << 16 | UInt(_at[3]) << 24;
}

inline Float readLEFloat(const Byte* _at)
{
    const UInt bits = readLE32(_at);
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void writeLE32(Byte* _at, UInt _value)
{
    _at[0] = Byte(_value);
    _at[1] = Byte(_value >> 8);
    _at[2] = Byte(_value >> 16);
    _at[3] = Byte(_value >> 24);
}

/// The float's bits as they are: a NaN or an infinity is written unchanged.
inline void writeLEFloat(Byte* _at, Float _value)
{
    UInt bits;
    std::memcpy(&bits, &_value, sizeof bits);
    writeLE32(_at, bits);
}
} // namespace Engine
