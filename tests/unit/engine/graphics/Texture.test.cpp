/*
 * Checks how image files and atlas documents become textures, and how textures share atlases.
 * Files are placed in the fixture's map first, then the configuration is set and the graphics
 * created, and only then are paths asked of the resource manager. A path such as
 * "ui/menu.atlas:back" names a frame in an atlas, while a plain image path gets an atlas of its
 * own with one whole frame. The later tests cover damaged files, failed device creations, refresh
 * and release, and the sample art made by the build.
 */
#include "engine/graphics/Texture.h"

#include "engine/graphics/Atlas.h"
#include "engine/graphics/TextureCreation.h"
#include "tests/unit/engine/graphics/GraphicsFixture.h"
#include "tests/unit/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Engine;
using namespace Platform;
using namespace GraphicsTest;
using namespace TestSupport;

namespace
{
// The rect gives the frame's first and last pixel, both included, so "10,20,29,59" is 20 x 40
// pixels. The source size and offset describe the untrimmed picture it was cut from. The second
// frame shows that rotated may be left out.
const char* const menuAtlas = R"(<atlas texture="ui/menu.png">
    <frame id="Button_OK" rect="10,20,29,59" source_size="40,60" source_offset="5,10" rotated="0"/>
    <frame id="back" rect="0,0,3,3" source_size="4,4" source_offset="0,0"/>
</atlas>)";

class TextureFixture : public cGraphicsFixture
{
public:
    /// The texture of _path with the manager's reference, checked to be a cTexture.
    cTexture& texture(const String& _path)
    {
        iResource* resource = cResourceManager::getInstance()->getTexture(_path);
        m_held.push_back(resource);
        auto* texture = dynamic_cast<cTexture*>(resource);
        EXPECT_NE(texture, nullptr);
        return *texture;
    }
protected:
    // The textures are given back before the base fixture takes its own parts down.
    void TearDown() override
    {
        for (iResource* resource : m_held)
            resource->release();
        cGraphicsFixture::TearDown();
    }
    // Clearing the list keeps TearDown from releasing the same references a second time.
    void releaseAll()
    {
        for (iResource* resource : m_held)
            resource->release();
        m_held.clear();
    }

    std::vector<iResource*> m_held;
};

TEST_F(TextureFixture, APlainImageIsOneWholeFrame)
{
    m_data_files["logo/back.png"] = asText(makePng(sPixels::pattern(100, 50)));
    useConfig({});
    create();
    cTexture& back = texture("logo/back.png");
    EXPECT_TRUE(back.isFound());
    // A whole image has its last pixel as right and bottom, 99 and 49 for 100 x 50, unlike a frame
    // from a document, whose edges end one past the last pixel.
    EXPECT_EQ(back.getFrame(), (sAtlasFrame{0, 0, 99, 49, 100, 50, 0, 0, 0, 0}));
    ASSERT_NE(back.getAtlas(), nullptr);
    // A plain image has no document, so its atlas is registered under the path with a suffix.
    EXPECT_EQ(back.getAtlas()->getName(), "logo/back.png>null_atlas");
    EXPECT_EQ(back.getAtlas()->getScaleU(), 1.0f);
    // Four bytes a pixel: 100 * 50 * 4 = 20000.
    EXPECT_EQ(m_graphics->getTextureMemory(), 100u * 50u * 4u);
}

TEST_F(TextureFixture, AtlasFramesAreFoundByCaseInsensitiveIds)
{
    m_data_files["UI/Menu.atlas"] = menuAtlas;
    m_data_files["ui/menu.png"] = asText(makePng(sPixels::pattern(64, 64)));
    useConfig({});
    create();
    cTexture& ok = texture("ui/menu.atlas:button_ok");
    EXPECT_TRUE(ok.isFound());
    // Right and bottom are 29 + 1 and 59 + 1. The last two numbers are the trimmed margins: 40 - 5
    // - 20 = 15 on the right and 60 - 10 - 40 = 10 below.
    EXPECT_EQ(ok.getFrame(), (sAtlasFrame{10, 20, 30, 60, 40, 60, 5, 10, 15, 10}));
    EXPECT_EQ(&texture("UI/Menu.atlas:BUTTON_OK"), &ok) << "the manager lower-cases the whole path";
    cTexture& missing = texture("ui/menu.atlas:missing");
    // An unknown id is no load error: the texture exists with a default frame and still holds the
    // shared atlas.
    EXPECT_FALSE(missing.isFound());
    EXPECT_EQ(missing.getFrame(), sAtlasFrame{});
    EXPECT_EQ(missing.getAtlas(), ok.getAtlas()) << "one atlas, one device texture";
    EXPECT_TRUE(missing.getAtlas()->hasDocument());
}

TEST_F(TextureFixture, TellsTheControlsWhereItsPictureLies)
{
    m_data_files["ui/menu.atlas"] = menuAtlas;
    m_data_files["ui/menu.png"] = asText(makePng(sPixels::pattern(64, 32)));
    m_data_files["logo/back.png"] = asText(makePng(sPixels::pattern(100, 50)));
    useConfig({});
    create();
    const sTexturePlacement frame = texture("ui/menu.atlas:button_ok").getPlacement();
    EXPECT_TRUE(frame.on_page);
    EXPECT_EQ(frame.page_width, 64.0f);
    EXPECT_EQ(frame.page_height, 32.0f);
    EXPECT_EQ(frame.left, 10.0f);
    // The frame's numbers come from the document as they stand: 60 is kept although the page is
    // only 32 high.
    EXPECT_EQ(frame.bottom, 60.0f);
    EXPECT_EQ(frame.source_width, 40.0f);
    EXPECT_EQ(frame.margin_left, 5.0f);
    EXPECT_EQ(frame.margin_top, 10.0f);
    EXPECT_EQ(frame.margin_right, 15.0f);
    EXPECT_EQ(frame.margin_bottom, 10.0f);

    const sTexturePlacement image = texture("logo/back.png").getPlacement();
    EXPECT_FALSE(image.on_page); // drawn whole
    EXPECT_EQ(image.page_width, 100.0f);
    EXPECT_EQ(image.right, 99.0f);
}

TEST_F(TextureFixture, AnEnlargedTextureScalesItsCoordinates)
{
    // Has to be set before create, as it describes the device to be made.
    m_setup.power_of_two_textures = true;
    m_data_files["big.png"] = asText(makePng(sPixels::pattern(300, 200)));
    m_data_files["big.jng"] = asText(makeJng(sPixels::pattern(300, 200), true));
    useConfig({});
    create();
    for (const char* path : {"big.png", "big.jng"})
    {
        SCOPED_TRACE(path);
        const cAtlas& atlas = *texture(path).getAtlas();
        // 300 grows to 512 and 200 to 256. The image fills only part of the texture, so the scales
        // are 300 / 512 = 0.5859375 and 200 / 256 = 0.78125.
        EXPECT_EQ(atlas.getTextureWidth(), 512u);
        EXPECT_EQ(atlas.getTextureHeight(), 256u);
        EXPECT_EQ(atlas.getImageWidth(), 300u);
        EXPECT_FLOAT_EQ(atlas.getScaleU(), 0.5859375f);
        EXPECT_FLOAT_EQ(atlas.getScaleV(), 0.78125f);
    }
}

TEST_F(TextureFixture, EveryImageFormatLoadsByContent)
{
    const sPixels pixels = sPixels::pattern(4, 4);
    m_data_files["a.png565"] = asText(makePng(pixels));
    m_data_files["a.jng"] = asText(makeJng(pixels, false));
    m_data_files["a.tga"] = asText(makeTga32(pixels, true));
    m_data_files["a.bmp"] = asText(makeBmp32(pixels));
    m_data_files["a.dds"] = asText(makeDdsArgb(pixels));
    m_data_files["a.jpg"] = asText(makeJpeg(pixels));
    useConfig({});
    create();
    for (const char* path : {"a.png565", "a.jng", "a.tga", "a.bmp", "a.dds", "a.jpg"})
    {
        SCOPED_TRACE(path);
        const cAtlas& atlas = *texture(path).getAtlas();
        ASSERT_NE(atlas.getTexture(), nullptr);
        D3DSURFACE_DESC desc;
        atlas.getTexture()->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, 4u);
        // Direct3D restores managed textures by itself after a device reset, so the loaders must
        // not put images in another pool.
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    }
}

TEST_F(TextureFixture, TheLastTexturesReleaseUnloadsTheAtlasInTheSweep)
{
    m_data_files["ui/menu.atlas"] = menuAtlas;
    m_data_files["ui/menu.png"] = asText(makePng(sPixels::pattern(64, 64)));
    useConfig({});
    create();
    texture("ui/menu.atlas:back");
    cResourceManager& resources = *cResourceManager::getInstance();
    // Giving back the references does not promise the unload by itself; the sweep on the next line
    // does it. The atlas has no other holder than its textures, so it must go in that same sweep.
    releaseAll();
    resources.freeUselessResources();
    // Looks the atlas up without loading it, where getTexture would bring it back.
    EXPECT_EQ(resources.getLoadedResource("ui/menu.atlas"), nullptr);
    EXPECT_EQ(m_graphics->getTextureMemory(), 0u);
}

TEST_F(TextureFixture, ADrawnFrameBindsItsAtlasTexture)
{
    m_data_files["ui/menu.atlas"] = menuAtlas;
    m_data_files["ui/menu.png"] = asText(makePng(sPixels::pattern(64, 64)));
    useConfig({});
    create();
    // Holding the texture here keeps the atlas loaded, so the pointer compared after the frame is
    // the one that was drawn.
    const cAtlas& atlas = *texture("ui/menu.atlas:back").getAtlas();
    frame([](cGraphics& _g) { _g.render(square(0, 0, 10), String("ui/menu.atlas:back"), 0, 0); });
    ASSERT_EQ(device().draws().size(), 1u);
    EXPECT_EQ(device().draws()[0].texture, atlas.getTexture());
}

// Loads _path and hands back the text of the exception, so that the test can look for the reason
// and the file name in it.
std::string loadError(TextureFixture& _fixture, const String& _path)
{
    return thrownText([&] { _fixture.texture(_path); });
}

TEST_F(TextureFixture, BadImagesAndFailedCreationsNameTheFile)
{
    const tBytes png = makePng(sPixels::pattern(8, 8));
    // A PNG's signature and first chunk take 33 bytes, so a cut at 30 ends inside the header
    // chunk.
    m_data_files["cut.png"] = asText(tBytes(png.begin(), png.begin() + 30));
    m_data_files["cut.jng"] = asText(makeJng(sPixels::pattern(8, 8), false)).substr(0, 40);
    m_data_files["junk.tga"] = std::string(20, 'x');
    const tBytes jpeg = makeJpeg(sPixels::pattern(16, 16));
    m_data_files["cut.jpg"] = asText(tBytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
    tBytes wide_bmp = makeBmp32(sPixels::pattern(4, 4));
    // Bytes 18 to 21 of a BMP hold the width, lowest byte first. Setting the second to 1 adds 256
    // to the 4, while the file still has pixels for 4 x 4 only.
    wide_bmp[19] = 0x01; // 260 wide
    m_data_files["wide.bmp"] = asText(wide_bmp);
    m_data_files["good.png"] = asText(png);
    m_data_files["empty.png"] = "";
    useConfig({});
    create();
    EXPECT_NE(loadError(*this, "cut.png").find("Image file: \"cut.png\""), std::string::npos);
    EXPECT_NE(loadError(*this, "cut.jng").find("Image cannot be decoded"), std::string::npos);
    const std::string junk = loadError(*this, "junk.tga");
    // The reader's own reason, not only the error code
    EXPECT_NE(junk.find("Image cannot be decoded: TGA image: "), std::string::npos) << junk;
    EXPECT_NE(junk.find("Image file: \"junk.tga\""), std::string::npos) << junk;
    // A JPEG decoded straight into its texture gives its reason too
    const std::string cut = loadError(*this, "cut.jpg");
    EXPECT_NE(cut.find("Image cannot be decoded: JPEG image: "), std::string::npos) << cut;
    const std::string empty = loadError(*this, "empty.png");
    EXPECT_NE(empty.find("Image file \"empty.png\" is empty."), std::string::npos) << empty;
    // An empty file gets its own message before any Direct3D call, so no device error code may
    // appear in the text.
    EXPECT_EQ(empty.find("D3DERR_INVALIDCALL"), std::string::npos) << empty;
    const std::string wide = loadError(*this, "wide.bmp");
    EXPECT_NE(wide.find("Image cannot be decoded: BMP image: the pixels need"), std::string::npos) << wide;
    EXPECT_NE(wide.find("Image file: \"wide.bmp\""), std::string::npos) << wide;

    // Both the first creation and the power-of-two retry fail: an error, never a null texture.
    m_adapter->setup().creation_failures = 2;
    // The file itself is sound and the graphics already exist, so the failure can come only from
    // the device. The message quotes the failed call.
    const std::string failed = loadError(*this, "good.png");
    EXPECT_NE(failed.find("CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &res)"),
              std::string::npos)
        << failed;
}

TEST_F(TextureFixture, EmptyTexturesFallBackToTheManagedPoolOnlyFromVideoMemory)
{
    useConfig({});
    cGraphics& graphics = create();
    IDirect3DTexture8* texture = nullptr;
    // One failure uses up the video memory attempt, and the second attempt, in the managed pool,
    // succeeds.
    m_adapter->setup().video_memory_failures = 1;
    graphics.getResource(nullptr, 0, texture, RLT_VIDEOMEM, nullptr, 1, 1);
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    texture->Release();

    // The same single failure is final for a managed request, as there is no other pool to turn
    // to. Its error code must reach the caller.
    m_adapter->setup().creation_failures = 1;
    m_adapter->setup().creation_failure = D3DERR_OUTOFVIDEOMEMORY;
    const std::string error = thrownText([&] { graphics.getResource(nullptr, 0, texture, RLT_MANAGED, nullptr, 1, 1); });
    EXPECT_NE(error.find("D3DERR_OUTOFVIDEOMEMORY"), std::string::npos) << error;
}

TEST_F(TextureFixture, APvrFileDecodesEvenWithAPngSignature)
{
    // A 52-byte header and 64 blocks of 8 bytes, which cover 32 x 32 pixels in blocks of 4 x 4.
    tBytes pvr(52 + 64 * 8, 0);
    const UInt header[] = {52, 32, 32, 0, 25};
    std::memcpy(pvr.data(), header, sizeof header);
    // Overwrites only the first header field, the 52. The width and height behind it stay intact,
    // and the mark at byte 44 must win over the PNG signature.
    std::memcpy(pvr.data(), "\x89PNG", 4);
    std::memcpy(pvr.data() + 44, "PVR!", 4);
    useConfig({});
    create();
    IDirect3DTexture8* texture = nullptr;
    D3DXIMAGE_INFO info;
    ASSERT_TRUE(getTexture(pvr.data(), pvr.size(), texture, &info));
    EXPECT_EQ(info.Width, 32u);
    // The caller owns the texture that getTexture hands out, so the test has to release it.
    texture->Release();
}
} // namespace

namespace
{
// Reads in binary mode, so that image bytes and line ends stay unchanged. A file that cannot be
// opened gives an empty string, which the tests check before using it.
std::string sampleArt(const std::string& _name)
{
    std::ifstream file(std::filesystem::path(SUNSTONES_DATA_DIR) / "art" / _name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(TextureFixture, TheGeneratedSampleArtLoadsAndDraws)
{
    for (const char* name : {"shapes.atlas", "shapes.png", "sun.png", "sky.jpg"})
    {
        m_data_files[std::string("art/") + name] = sampleArt(name);
        ASSERT_FALSE(m_data_files[std::string("art/") + name].empty()) << name << " is made by the build";
    }
    useConfig({});
    create();
    cTexture& ring = texture("art/shapes.atlas:ring");
    // The frame is 24 x 24 pixels with 4 trimmed off on each side: 4 + 24 + 4 = 32.
    EXPECT_EQ(ring.getFrame(), (sAtlasFrame{96, 0, 120, 24, 32, 32, 4, 4, 4, 4})) << "trimmed inside its 32 x 32";
    EXPECT_EQ(ring.getAtlas()->getImageWidth(), 128u);
    EXPECT_TRUE(texture("art/shapes.atlas:square").isFound());
    EXPECT_EQ(texture("art/sun.png").getAtlas()->getImageWidth(), 64u);
    EXPECT_EQ(texture("art/sky.jpg").getAtlas()->getImageHeight(), 128u);
    frame(
        [](cGraphics& _g)
        {
            _g.render(square(0, 0, 32), String("art/shapes.atlas:circle"), 0, 0);
            _g.render(square(40, 0, 64), String("art/sun.png"), 0, 0);
        });
    EXPECT_EQ(device().draws().size(), 2u) << "two atlases, two draws";
}

TEST_F(TextureFixture, TheGeneratedAtlasesRepeatEachFramesEdgeJustOutsideIt)
{
    // A picture drawn larger than its pixels (the full screen scales the design up) is filtered between
    // neighbouring texels: at a frame's edge the texels just outside must be the frame's own edge pixels, or
    // the next frame's colours show as a seam line along it.
    const char* const atlases[] = {"shapes", "ui", "items"};
    for (const std::string name : atlases)
        for (const std::string& file : {name + ".atlas", name + ".png"})
        {
            m_data_files["art/" + file] = sampleArt(file);
            ASSERT_FALSE(m_data_files["art/" + file].empty()) << file << " is made by the build";
        }
    useConfig({});
    create();
    for (const std::string name : atlases)
    {
        SCOPED_TRACE(name);
        // The id after the colon is empty because only the atlas is needed here; the frames are
        // read from the document's text below.
        const cAtlas& atlas = *texture("art/" + name + ".atlas:").getAtlas();
        const int width = int(atlas.getImageWidth()), height = int(atlas.getImageHeight());
        D3DLOCKED_RECT locked;
        ASSERT_EQ(atlas.getTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Rows are Pitch bytes apart, which may be more than width * 4. The pointer into the
        // texture is valid only until UnlockRect.
        const auto texel = [&](int _x, int _y)
        {
            std::uint32_t value;
            std::memcpy(&value, static_cast<const std::uint8_t*>(locked.pBits) + _y * locked.Pitch + _x * 4, 4);
            return value;
        };
        const std::string document = m_data_files["art/" + name + ".atlas"];
        int frames = 0;
        // The space in the search text keeps it from matching longer element names that start with
        // "frame".
        for (std::size_t at = document.find("<frame "); at != std::string::npos; at = document.find("<frame ", at + 1))
        {
            ++frames;
            int left = 0, top = 0, right = 0, bottom = 0;
            const std::size_t rect = document.find("rect=\"", at);
            ASSERT_EQ(std::sscanf(document.c_str() + rect, "rect=\"%d,%d,%d,%d\"", &left, &top, &right, &bottom), 4);
            int seams = 0;
            // Walks the frame and a border one texel wide around it. Clamping finds the nearest
            // pixel of the frame: for a rect of 10,20,29,59, texel 30,40 is compared with 29,40
            // and the corner 9,19 with 10,20. Border texels beyond the image are skipped, as there
            // is nothing to read.
            for (int y = top - 1; y <= bottom + 1; ++y)
                for (int x = left - 1; x <= right + 1; ++x)
                {
                    const bool outside = x < left || x > right || y < top || y > bottom;
                    if (outside && x >= 0 && y >= 0 && x < width && y < height &&
                        texel(x, y) != texel(std::clamp(x, left, right), std::clamp(y, top, bottom)))
                        ++seams;
                }
            EXPECT_EQ(seams, 0) << "texels around " << document.substr(at, rect - at) << "differ from its edge";
        }
        // Without this, a document in which the search finds no frames would pass with nothing
        // compared.
        EXPECT_GT(frames, 3);
        atlas.getTexture()->UnlockRect(0);
    }
}
} // namespace

namespace
{
TEST_F(TextureFixture, NumberedImagesLoadByTheirNamesAndAMissingOneIsAnError)
{
    // What the pictures' numbered-frame walk asks of textures: "star.png" missing, "star#0.png" and
    // "star#1.png" loading, "star#2.png" refused with the file manager's error.
    m_data_files["fx/star#0.png"] = asText(makePng(sPixels::pattern(4, 4)));
    // Twice as wide as the first image, so the widths checked below tell which file was really
    // loaded.
    m_data_files["fx/star#1.png"] = asText(makePng(sPixels::pattern(8, 4)));
    useConfig({});
    create();
    EXPECT_FALSE(thrownText([&] { texture("fx/star.png"); }).empty());
    EXPECT_EQ(texture("fx/star#0.png").getAtlas()->getImageWidth(), 4u);
    EXPECT_EQ(texture("fx/star#1.png").getAtlas()->getImageWidth(), 8u);
    EXPECT_NE(thrownText([&] { texture("fx/star#2.png"); }).find("fx/star#2.png"), std::string::npos);
}

TEST_F(TextureFixture, ARefreshReloadsEveryAtlasAndKeepsTheMemoryCount)
{
    m_data_files["ui/menu.atlas"] = menuAtlas;
    m_data_files["ui/menu.png"] = asText(makePng(sPixels::pattern(64, 64)));
    useConfig({});
    create();
    const cAtlas& atlas = *texture("ui/menu.atlas:back").getAtlas();
    // The atlas object stays the same and only its contents are loaded again, so the reference
    // taken before is still used afterwards.
    cResourceManager::getInstance()->refresh();
    ASSERT_NE(atlas.getTexture(), nullptr);
    // The old texture's bytes must be taken off when the new one is counted, or the sum would be
    // twice 64 * 64 * 4 = 16384.
    EXPECT_EQ(m_graphics->getTextureMemory(), 64u * 64u * 4u);
    EXPECT_TRUE(texture("ui/menu.atlas:button_ok").isFound());
}
} // namespace

namespace
{
// With no frames to search, an id cannot be missing: even an empty one is found and gives the
// whole image. In a document that has frames, an unknown id is not found.
TEST_F(TextureFixture, ADocumentWithoutFramesGivesTheWholeImageForEveryId)
{
    m_data_files["ui/plain.atlas"] = R"(<atlas texture="ui/plain.png"/>)";
    m_data_files["ui/plain.png"] = asText(makePng(sPixels::pattern(20, 10)));
    useConfig({});
    create();
    for (const char* path : {"ui/plain.atlas:anything", "ui/plain.atlas:"})
    {
        SCOPED_TRACE(path);
        cTexture& whole = texture(path);
        EXPECT_TRUE(whole.isFound());
        // As with a plain image, right and bottom are the last pixel: 19 and 9 for 20 x 10.
        EXPECT_EQ(whole.getFrame(), (sAtlasFrame{0, 0, 19, 9, 20, 10, 0, 0, 0, 0}));
    }
}
} // namespace
