/*
 * Tests D3DXCreateTextureFromFileInMemoryEx from file bytes to locked texture pixels, using a
 * recording device in place of a graphics card. The fixture makes a new device for each test, and
 * changes to m_d3d.setup() steer how that device answers. Covered are a plain load, enlargement to
 * powers of two, and the two failures: bytes that are no image, and a device that refuses the
 * texture.
 */
#include "platform/d3dx8/Texture.h"

#include "platform/d3d8/recording/RecordingDevice.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"
#include "tests/unit/support/ImageFiles.h"
#include "tests/unit/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace Platform;
using namespace TestSupport;

class D3DXTexture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_device = TestSupport::makeRecordingDevice(m_d3d, 8, 8);
        // A fatal failure in SetUp keeps the test body from running with a null device.
        ASSERT_NE(m_device, nullptr);
    }

    // Width and height 0 take the size from the file, and one mip level is asked for. _info may be
    // null when the caller does not need the description.
    HRESULT create(const tBytes& _file, IDirect3DTexture8*& _texture, D3DXIMAGE_INFO* _info,
                   D3DFORMAT _format = D3DFMT_UNKNOWN, D3DPOOL _pool = D3DPOOL_MANAGED)
    {
        return D3DXCreateTextureFromFileInMemoryEx(m_device.get(), _file.data(), UINT(_file.size()), 0, 0, 1, 0,
                                                   _format, _pool, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, _info,
                                                   nullptr, &_texture);
    }

    // Declared before m_device, so it is destroyed after the device made from it.
    cRecordingDirect3D m_d3d;
    std::unique_ptr<IDirect3DDevice8> m_device;
};

TEST_F(D3DXTexture, FillsATextureOfTheImageSizeAndDescribesTheFile)
{
    const sPixels pixels = sPixels::pattern(5, 3);
    IDirect3DTexture8* texture = nullptr;
    D3DXIMAGE_INFO info;
    ASSERT_EQ(create(makeTga32(pixels, false), texture, &info), D3D_OK);
    // Takes ownership at once, so the texture is freed even when a later ASSERT leaves the test
    // early.
    std::unique_ptr<IDirect3DTexture8> owned(texture);
    EXPECT_EQ(info.Width, 5u);
    EXPECT_EQ(info.Height, 3u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_TGA);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 5u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Rows are Pitch bytes apart, which may be more than the 5 x 4 = 20 bytes of pixels. The
    // second row of the pattern is therefore bytes 20 to 39.
    const auto* row1 = static_cast<const std::uint8_t*>(locked.pBits) + locked.Pitch;
    EXPECT_EQ(tBytes(row1, row1 + 20), tBytes(pixels.bgra.begin() + 20, pixels.bgra.begin() + 40));
    texture->UnlockRect(0);
}

TEST_F(D3DXTexture, EnlargesToPowersOfTwoWhenTheDeviceAsksForThem)
{
    // Must be set before the texture is created. The sides 5 and 3 then grow to 8 and 4, while
    // info still gives the file's own width.
    m_d3d.setup().power_of_two_textures = true;
    const sPixels pixels = sPixels::pattern(5, 3);
    IDirect3DTexture8* texture = nullptr;
    D3DXIMAGE_INFO info;
    ASSERT_EQ(create(makePng(pixels), texture, &info), D3D_OK);
    std::unique_ptr<IDirect3DTexture8> owned(texture);
    EXPECT_EQ(info.Width, 5u);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
    EXPECT_EQ(tBytes(bits, bits + 4), tBytes(pixels.bgra.begin(), pixels.bgra.begin() + 4));
    // Byte 20 is x = 5 in the first row, the first pixel beyond the image.
    EXPECT_EQ(tBytes(bits + 20, bits + 24), tBytes(4, 0)) << "right of the image is transparent black";
    texture->UnlockRect(0);
}

TEST_F(D3DXTexture, AnswersInvalidDataOrTheDevicesRefusal)
{
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(create(tBytes(30, 0x55), texture, nullptr), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    // rfind with position 0 matches only at the start, so the text must begin with this prefix.
    EXPECT_EQ(lastReadError().rfind("TGA image: ", 0), 0u) << lastReadError();

    // The PNG is valid and gets past the reader, so this refusal comes from the device and must be
    // passed on unchanged.
    m_d3d.setup().video_memory_failures = 1;
    EXPECT_EQ(create(makePng(sPixels::pattern(2, 2)), texture, nullptr, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(texture, nullptr);
}
} // namespace
