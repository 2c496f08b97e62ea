/*
 * Builds small images in memory, writes them as data files and checks the hit masks and colour
 * masks read from them. Hit masks keep one bit for a texel, colour masks a whole colour. The last
 * test covers a format that leaves the caller's mask alone and a damaged file whose error must
 * name it.
 */
#include "engine/graphics/Mask.h"

#include "engine/graphics/Graphics.h"
#include "tests/unit/engine/graphics/GraphicsFixture.h"
#include "tests/unit/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;
using namespace Platform;
using namespace GraphicsTest;
using namespace TestSupport;

namespace
{
/// w x h white texels, transparent except those listed (x, y, alpha).
sPixels shape(unsigned _w, unsigned _h, std::initializer_list<std::array<unsigned, 3>> _solid)
{
    sPixels pixels{_w, _h, tBytes(std::size_t{_w} * _h * 4, 255)};
    // Alpha is the fourth byte of a texel, so the walk starts at 3 and steps by 4. In a 3 x 3
    // image texel (1, 1) has its alpha at (1 * 3 + 1) * 4 + 3 = 19.
    for (std::size_t i = 3; i < pixels.bgra.size(); i += 4)
        pixels.bgra[i] = 0;
    for (const auto& [x, y, alpha] : _solid)
        pixels.bgra[(std::size_t{y} * _w + x) * 4 + 3] = std::uint8_t(alpha);
    return pixels;
}

TEST_F(cGraphicsFixture, HitMasksSetABitForEveryTexelWithAlpha)
{
    // Texture sizes are powers of two here, so rows lie a pitch of 16 bytes apart, not 3 x 4.
    m_setup.power_of_two_textures = true;
    m_data_files["centre.png"] = asText(makePng(shape(3, 3, {{1, 1, 1}})));
    m_data_files["centre.tga"] = asText(makeTga32(shape(3, 3, {{1, 1, 1}}), false));
    m_data_files["row.bmp"] = asText(makeBmp32(shape(8, 1, {{0, 0, 255}, {7, 0, 9}})));
    useConfig({});
    cGraphics& graphics = create();
    for (const char* path : {"centre.png", "centre.tga"})
    {
        SCOPED_TRACE(path);
        cMask mask;
        graphics.getMask(path, mask);
        EXPECT_EQ(mask.getWidth(), 3u);
        // Texel (1, 1) is number 4 counted row by row. Bits fill from the high end, so it sets
        // 0x80 >> 4 = 0x08. An alpha of 1 is enough.
        EXPECT_EQ(mask.getBits(), (std::vector<Byte>{0x08, 0x00}));
    }
    cMask row;
    graphics.getMask("row.bmp", row);
    // Texels 0 and 7 give 0x80 | 0x01 = 0x81. Eight texels still take two bytes.
    EXPECT_EQ(row.getBits(), (std::vector<Byte>{0x81, 0x00}));
}

TEST_F(cGraphicsFixture, ColourMasksReadEveryTexel)
{
    sPixels pixels = sPixels::pattern(3, 2);
    for (std::size_t i = 3; i < pixels.bgra.size(); i += 4)
        pixels.bgra[i] = 255;
    m_data_files["colours.tga"] = asText(makeTga32(pixels, false));
    m_data_files["colours.jng"] = asText(makeJng(pixels, false));
    useConfig({});
    cGraphics& graphics = create();
    // TGA keeps the bytes exactly, so no deviation is allowed. JNG stores colour as JPEG, which is
    // lossy, and 0.07 allows about 18 steps of 255.
    for (const auto& [path, tolerance] : {std::pair<const char*, float>{"colours.tga", 0.0f}, {"colours.jng", 0.07f}})
    {
        SCOPED_TRACE(path);
        std::vector<DXColor> colours;
        UInt width = 0, height = 0;
        graphics.getColorMask(path, colours, width, height);
        ASSERT_EQ(width, 3u);
        ASSERT_EQ(height, 2u);
        ASSERT_EQ(colours.size(), 6u);
        // Texel (2, 1): blue 32, green 16, red 200.
        EXPECT_NEAR(colours[5].r, 200 / 255.0f, tolerance);
        EXPECT_NEAR(colours[5].g, 16 / 255.0f, tolerance);
        EXPECT_NEAR(colours[5].b, 32 / 255.0f, tolerance);
        EXPECT_EQ(colours[5].a, 1.0f);
    }
}

TEST_F(cGraphicsFixture, PvrFilesLeaveMasksUntouchedAndBadFilesAreNamed)
{
    // A 52-byte header is followed by 512 bytes of data, half a byte for each of 32 x 32 texels.
    tBytes pvr(52 + 64 * 8, 0);
    pvr[16] = 25, pvr[4] = 32, pvr[8] = 32;
    std::memcpy(pvr.data() + 44, "PVR!", 4);
    m_data_files["mask.pvr"] = asText(pvr);
    m_data_files["short.png"] = "\x89PNG";
    useConfig({});
    cGraphics& graphics = create();
    cMask mask;
    // The mask, the single colour and the sizes of 7 are markers that any write would disturb.
    mask.resize(2, 2);
    mask.set(1, 1, true);
    graphics.getMask("mask.pvr", mask);
    EXPECT_EQ(mask.getWidth(), 2u);
    EXPECT_TRUE(mask.get(1, 1));
    std::vector<DXColor> colours{DXColor(1, 0, 0, 1)};
    UInt width = 7, height = 7;
    graphics.getColorMask("mask.pvr", colours, width, height);
    EXPECT_EQ(colours.size(), 1u);
    EXPECT_EQ(width, 7u);

    const std::string error = thrownText([&] { graphics.getMask("short.png", mask); });
    EXPECT_NE(error.find("Image file: \"short.png\""), std::string::npos) << error;
}
} // namespace
