#pragma once
#include "platform/win/Types.h"

#include <cstdint>
#include <optional>
#include <string>

// The per-user settings the program reads from the system. Linux has no registry: the values live in
// this process and start empty, so every key opens and every value is missing until someone sets it
// (tests do, to stand for the user's choice in the desktop's control panel).
namespace Platform
{
struct sRegistryKey;
using HKEY = sRegistryKey*;
using LSTATUS = std::int32_t;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_MORE_DATA = 234;
constexpr DWORD KEY_QUERY_VALUE = 0x1;
constexpr DWORD REG_SZ = 1;

/// Any key under HKEY_CURRENT_USER opens; the handle is freed by RegCloseKey.
LSTATUS RegOpenKeyExA(HKEY _root, const char* _sub_key, DWORD _options, DWORD _access, HKEY* _result);
/// A text value with its terminating zero. With a buffer too small for it: ERROR_MORE_DATA and *_size set
/// to the size needed; nothing is copied.
LSTATUS RegQueryValueExA(HKEY _key, const char* _name, DWORD* _reserved, DWORD* _type, std::uint8_t* _data,
                         DWORD* _size);
LSTATUS RegCloseKey(HKEY _key);

/// Sets (or, with no value, removes) a text value under HKEY_CURRENT_USER.
void setRegistryValue(const std::string& _sub_key, const std::string& _name, std::optional<std::string> _value);
} // namespace Platform
