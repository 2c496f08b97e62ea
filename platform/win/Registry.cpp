/*
 * Keeps text settings in one in-process map, keyed by lower-cased key path and value name, behind
 * registry-style calls. setRegistryValue fills or clears entries; a reader opens a key, queries
 * values through the handle and closes it. The handle holds just the lowered path, so a query sees
 * the table as it is at that moment, including changes made after opening.
 */
#include "platform/win/Registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <utility>

namespace Platform
{
struct sRegistryKey
{
    std::string path; // lower case: key names ignore case
};

namespace
{
std::string lowered(std::string _text)
{
    std::transform(_text.begin(), _text.end(), _text.begin(),
                   [](unsigned char _c) { return static_cast<char>(std::tolower(_c)); });
    return _text;
}

std::map<std::pair<std::string, std::string>, std::string>& values()
{
    static std::map<std::pair<std::string, std::string>, std::string> table;
    return table;
}
} // namespace

LSTATUS RegOpenKeyExA(HKEY _root, const char* _sub_key, DWORD, DWORD, HKEY* _result)
{
    if (!_result)
        return ERROR_INVALID_HANDLE;
    *_result = nullptr;
    if (_root != HKEY_CURRENT_USER || !_sub_key)
        return ERROR_FILE_NOT_FOUND;
    *_result = new sRegistryKey{lowered(_sub_key)};
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY _key, const char* _name, DWORD*, DWORD* _type, std::uint8_t* _data, DWORD* _size)
{
    // The root is a fixed number and not an allocated sRegistryKey, so it must be refused before
    // the path is read.
    if (!_key || _key == HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    const auto found = values().find({_key->path, lowered(_name ? _name : "")});
    if (found == values().end())
        return ERROR_FILE_NOT_FOUND;
    const std::string& text = found->second;
    // Counts the terminating zero: "abc" needs 4 bytes, and a buffer of 3 gets ERROR_MORE_DATA.
    const DWORD needed = static_cast<DWORD>(text.size() + 1);
    if (_type)
        *_type = REG_SZ;
    if (!_data)
    {
        if (_size)
            *_size = needed;
        return ERROR_SUCCESS;
    }
    if (!_size)
        return ERROR_INVALID_HANDLE;
    if (*_size < needed)
    {
        *_size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(_data, text.c_str(), needed);
    *_size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY _key)
{
    if (!_key || _key == HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    delete _key;
    return ERROR_SUCCESS;
}

void setRegistryValue(const std::string& _sub_key, const std::string& _name, std::optional<std::string> _value)
{
    const std::pair<std::string, std::string> where{lowered(_sub_key), lowered(_name)};
    if (_value)
        values()[where] = std::move(*_value);
    else
        values().erase(where);
}
} // namespace Platform
