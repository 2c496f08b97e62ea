#pragma once
#include <cstdint>
#include <string>

namespace Engine
{
// The engine's basic types. Long, ULong and LongLong are distinct from Int, UInt and each other so that
// their parsers can differ (Long and ULong read 32-bit values, ULong also "0x" hexadecimal); values stored
// in files always use the fixed-width types.
using Bool = bool;
using Byte = std::uint8_t;
using UInt16 = std::uint16_t;
using Int = std::int32_t;
using UInt = std::uint32_t;
using Long = long;
using ULong = unsigned long;
using LongLong = long long; // not std::int64_t, which is Long on this platform: the parsers tell them apart
using Float = float;
using Double = double;

// Narrow text holds bytes (UTF-8 where the system text is meant); wide text holds one code point
// per character. UTF-16 appears only where files and libraries demand it.
using String = std::string;
using WString = std::wstring;
} // namespace Engine
