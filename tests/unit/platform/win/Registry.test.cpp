/*
 * Follows one text value of an open key from missing, to fitting the buffer, to too long for it.
 */
#include "platform/win/Registry.h"

#include <gtest/gtest.h>

namespace
{
using namespace Platform;

TEST(Registry, TextValuesComeBackWithTheirZeroOrAskForMoreRoom)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Mouse", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    std::uint8_t buffer[2]{};
    DWORD size = sizeof(buffer);
    EXPECT_EQ(RegQueryValueExA(key, "SwapMouseButtons", nullptr, nullptr, buffer, &size), ERROR_FILE_NOT_FOUND);

    setRegistryValue("control panel\\mouse", "SwapMouseButtons", "1");
    // The size is the room on the way in and the length on the way out, so it is set again before
    // each query.
    size = sizeof(buffer);
    EXPECT_EQ(RegQueryValueExA(key, "SwapMouseButtons", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(buffer[0], '1');

    setRegistryValue("Control Panel\\Mouse", "SwapMouseButtons", "10");
    size = sizeof(buffer);
    // "10" needs 3 bytes with its zero and the buffer has 2; the size then tells the room needed.
    EXPECT_EQ(RegQueryValueExA(key, "SwapMouseButtons", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);

    setRegistryValue("Control Panel\\Mouse", "SwapMouseButtons", std::nullopt);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}
} // namespace
