/*
 * Drives cGraphics against a recording Direct3D device and a headless desktop, and checks what
 * reaches the device: parameters, draws, states, scissor boxes and pixels. The setup,
 * configuration and work area must be in place before create(). After that, frame() runs one
 * frame's drawing and device() is asked what happened, often after clearRecord() has dropped the
 * earlier calls. A frame is presented when the next one starts, so several tests end with one
 * frame more just to see it shown. Loops that need a fresh device reset the fixture's objects or
 * run TearDown and SetUp.
 */
#include "engine/graphics/Graphics.h"

#include "engine/base/Log.h"
#include "engine/base/LogicState.h"
#include "engine/base/Text.h"
#include "engine/graphics/Texture.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/engine/graphics/GraphicsFixture.h"
#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <tuple>
#include <sstream>
#include <utility>
#include <fstream>
#include <iterator>
#include <vector>

using namespace Engine;
using namespace Platform;
using namespace GraphicsTest;

TEST_F(cGraphicsFixture, WindowedDeviceTakesItsSizeFromTheSettings)
{
    // The first string goes to the game's constants, the second to the player's settings.
    useConfig({"multisample=\"2\"", "width=\"1024\" height=\"768\" fullscreen=\"0\""});
    cGraphics& graphics = create();

    const D3DPRESENT_PARAMETERS& p = device().parameters();
    EXPECT_TRUE(p.Windowed);
    EXPECT_EQ(p.BackBufferWidth, 1024u);
    EXPECT_EQ(p.BackBufferHeight, 768u);
    // Multisampling needs the discard swap effect; without it the window uses the copy effect,
    // which partial redraws rely on.
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_2_SAMPLES);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(graphics.getWidth(), 1024);
    EXPECT_FALSE(graphics.isFullscreen());

    // Centred on the work area (1280 x 984 on the headless desktop).
    RECT client;
    WINDOWINFO info;
    ASSERT_TRUE(GetWindowInfo(m_hwnd, &info));
    client = info.rcClient;
    EXPECT_EQ(client.left, (1280 - 1024) / 2);
    EXPECT_EQ(client.right - client.left, 1024);
    EXPECT_EQ(client.bottom - client.top, 768);
}

TEST_F(cGraphicsFixture, AMultisampleLevelTheAdapterRefusesFallsBackToNoneWithALogLine)
{
    // The adapter offers up to 2 samples and the game asks for 4: the result is no multisampling
    // at all, not the nearest level that would work.
    m_setup.max_multisample = D3DMULTISAMPLE_2_SAMPLES;
    useConfig({"multisample=\"4\"", ""});
    create();
    EXPECT_EQ(device().parameters().MultiSampleType, D3DMULTISAMPLE_NONE);
    ASSERT_NE(cLogManager::getInstance(), nullptr);
    // The line is looked for in the file on disk while the log manager is still alive, so it must
    // have been written out by now.
    std::ifstream syslog(toNarrow(cLogManager::getInstance()->getLog(L"syslog", false)->getPath()),
                         std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(syslog), {}};
    EXPECT_NE(log.find("Multisampling with 4 samples is not available: the game draws without it.\n"),
              std::string::npos)
        << log;
}

TEST_F(cGraphicsFixture, MissingKeysKeepTheDefaultsAndTheSizeIsWrittenBackAtTheEnd)
{
    // Both strings are empty, so the values below are the defaults for absent keys.
    useConfig({"", ""});
    cGraphics& graphics = create();
    EXPECT_EQ(graphics.getWidth(), 800);
    EXPECT_EQ(graphics.getHeight(), 600);
    EXPECT_EQ(graphics.getReserveSpriteCount(), 1024u);
    EXPECT_FALSE(graphics.isFullscreen());
    EXPECT_EQ(graphics.getBackColor().toARGB(), 0xFF000000u);
    EXPECT_EQ(graphics.composeOverlay(), L"");
    // The settings are read back after the graphics is destroyed, and both variables start at 0,
    // so a value that was not saved cannot pass.
    m_graphics.reset();

    UInt reserve = 0;
    Int width = 0;
    EXPECT_TRUE(m_settings->getPropertyT("graphics", "reserve_sprite_count", reserve));
    EXPECT_TRUE(m_settings->getPropertyT("graphics", "width", width));
    EXPECT_EQ(reserve, 1024u);
    EXPECT_EQ(width, 800);
}

TEST_F(cGraphicsFixture, ADesignTooLargeForTheWorkAreaStartsInFullScreenAndRemembersIt)
{
    // 1600 x 1200 exceeds the 1280 x 984 work area in both directions. Full screen then takes the
    // desktop's mode, 1920 x 1080, not the size asked for.
    useConfig({"vsync=\"1\"", "width=\"1600\" height=\"1200\" fullscreen=\"0\""});
    cGraphics& graphics = create();
    EXPECT_TRUE(graphics.isFullscreen());
    const D3DPRESENT_PARAMETERS& p = device().parameters();
    EXPECT_FALSE(p.Windowed);
    EXPECT_EQ(p.BackBufferWidth, 1920u);
    EXPECT_EQ(p.BackBufferHeight, 1080u);
    // Waiting for the vertical sync is done through the swap effect; the presentation interval
    // stays immediate.
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
    EXPECT_EQ(p.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    // The configuration said 0 and this variable starts false, so a true can come from nowhere but
    // the value saved at start.
    Bool fullscreen = false;
    m_settings->getPropertyT("graphics", "fullscreen", fullscreen);
    EXPECT_TRUE(fullscreen);
}

TEST_F(cGraphicsFixture, AWindowExactlyAsLargeAsTheWorkAreaStaysWindowedAndOnePixelMoreDoesNot)
{
    Headless::setWorkArea({0, 0, 1000, 800});
    // Adjusting an empty client rectangle leaves the frame alone: its width and height are what
    // the borders and the caption add.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRect(&frame, WS_CAPTION | WS_SYSMENU, false); // the fixture window's style
    struct sCase
    {
        int extra_width;
        int extra_height;
        bool fullscreen;
    };
    for (const sCase& c : {sCase{0, 0, false}, sCase{1, 0, true}, sCase{0, 1, true}})
    {
        SCOPED_TRACE(std::to_string(c.extra_width) + " x " + std::to_string(c.extra_height));
        // The graphics goes first, while the settings it saves to still exist; useConfig then
        // builds the rest anew for the next case.
        m_graphics.reset();
        m_settings.reset();
        m_constants.reset();
        m_resources.reset();
        m_files.reset();
        SetWindowLong(m_hwnd, GWL_STYLE, WS_CAPTION | WS_SYSMENU); // full screen took the frame away
        // The outer rectangle, frame included, is the work area plus the extra pixels.
        const int width = 1000 - (frame.right - frame.left) + c.extra_width;
        const int height = 800 - (frame.bottom - frame.top) + c.extra_height;
        useConfig(
            {"", "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fullscreen=\"0\""});
        EXPECT_EQ(create().isFullscreen(), c.fullscreen);
        EXPECT_EQ(device().parameters().Windowed, !c.fullscreen);
        // Starts as the opposite of the expected value, so a key that was not written fails the
        // test.
        Bool saved = !c.fullscreen;
        EXPECT_TRUE(m_settings->getPropertyT("graphics", "fullscreen", saved));
        EXPECT_EQ(saved, c.fullscreen);
    }
}

TEST_F(cGraphicsFixture, FullScreenLetterboxesTheDesignAreaToFourThirds)
{
    struct sCase
    {
        UINT width, height;
        Float scale, offset_x, offset_y;
    };
    // The scale is the smaller of the two ratios. For 1920 x 1080 these are 2.4 and 1.8, so the
    // picture is 1440 wide and (1920 - 1440) / 2 = 240 is left at each side. For 1280 x 1024 they
    // are 1.6 and about 1.71: the picture is 960 high, with 32 above and below.
    for (const sCase& c : {sCase{1920, 1080, 1.8f, 240, 0}, sCase{1280, 1024, 1.6f, 0, 32}})
    {
        SCOPED_TRACE(c.width);
        m_setup.display_mode = {c.width, c.height, 60, D3DFMT_X8R8G8B8};
        Headless::setWorkArea({0, 0, 400, 300}); // the 800 x 600 window cannot fit: full screen
        cGraphics& graphics = create();
        ASSERT_TRUE(graphics.isFullscreen());
        Vector2 screen, design;
        graphics.designToScreen({100, 100}, screen);
        EXPECT_FLOAT_EQ(screen.x, 100 * c.scale + c.offset_x);
        EXPECT_FLOAT_EQ(screen.y, 100 * c.scale + c.offset_y);
        graphics.screenToDesign(screen, design);
        EXPECT_NEAR(design.x, 100.0f, 1e-4f);
        EXPECT_NEAR(design.y, 100.0f, 1e-4f);
        // The next display mode takes effect only with a new device, so the old graphics is
        // dropped here.
        m_graphics.reset();
    }
}

TEST_F(cGraphicsFixture, TheCursorFollowsThePictureWhenTheWindowHasAnotherSize)
{
    // A window manager (or the player) gives the 800 x 600 window another size: the back buffer is
    // stretched over it, and so is the cursor's way back to design coordinates.
    struct sCase
    {
        const char* settings;
        int width, height;
        Vector2 window_point, design_point;
    };
    // In the first case x is halved, 400 to 200, and y shrinks by 600/900, 450 to 300. In the last
    // the window point doubles to (420, 180) in the back buffer; less the 240 bar and divided by
    // 1.8 that is (100, 100).
    for (const sCase& c : {sCase{"fullscreen=\"0\"", 1600, 900, {400, 450}, {200, 300}},
                           sCase{"fullscreen=\"0\"", 800, 600, {10, 20}, {10, 20}},
                           // full screen on a 1920 x 1080 desktop whose window came out at half that size
                           sCase{"fullscreen=\"1\"", 960, 540, {210, 90}, {100, 100}}})
    {
        SCOPED_TRACE(c.settings + std::string(" ") + std::to_string(c.width));
        m_graphics.reset();
        m_settings.reset();
        m_constants.reset();
        m_resources.reset();
        m_files.reset();
        m_setup.display_mode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
        useConfig({"", c.settings});
        cGraphics& graphics = create();
        WINDOWINFO info;
        ASSERT_TRUE(GetWindowInfo(m_hwnd, &info));
        // SetWindowPos takes the outer size, so the frame's share, window minus client, is added
        // to the client size wanted.
        SetWindowPos(m_hwnd, HWND_NOTOPMOST, info.rcWindow.left, info.rcWindow.top,
                     c.width + (info.rcWindow.right - info.rcWindow.left) - (info.rcClient.right - info.rcClient.left),
                     c.height + (info.rcWindow.bottom - info.rcWindow.top) - (info.rcClient.bottom - info.rcClient.top),
                     SWP_NOACTIVATE);
        Vector2 design;
        graphics.screenToDesign(c.window_point, design);
        EXPECT_NEAR(design.x, c.design_point.x, 1e-3f);
        EXPECT_NEAR(design.y, c.design_point.y, 1e-3f);
        // And back, to screen pixels: the window's origin added.
        Vector2 screen;
        // designToScreen gives desktop pixels while screenToDesign takes a point inside the
        // window, so one undoes the other only after the window's origin is allowed for.
        graphics.designToScreen(c.design_point, screen);
        ASSERT_TRUE(GetWindowInfo(m_hwnd, &info));
        const RECT& origin = graphics.isFullscreen() ? info.rcWindow : info.rcClient;
        EXPECT_NEAR(screen.x, c.window_point.x + Float(origin.left), 1e-3f);
        EXPECT_NEAR(screen.y, c.window_point.y + Float(origin.top), 1e-3f);
    }
}

TEST_F(cGraphicsFixture, DeviceFailuresAtCreationAreReportedWithTheirText)
{
    // With D24S8 not on offer the next usable depth format is taken; with an empty list creation
    // fails.
    m_setup.depth_formats = {D3DFMT_D15S1};
    EXPECT_EQ(create().getDepthStencilFormat(), D3DFMT_D15S1);
    m_graphics.reset();

    m_setup.depth_formats = {};
    // The message proper is 49 characters long; the comparison leaves out what follows it.
    EXPECT_EQ(thrownText([&] { create(); }).substr(0, 49), "Default video card dosn't support stensil buffer.");

    m_setup.depth_formats = {D3DFMT_D24S8};
    m_setup.create_device_result = E_OUTOFMEMORY;
    EXPECT_EQ(thrownText([&] { create(); }).find("Direct3D function call failed\nCreateDevice("), 0u);

    // The frame buffers fall back to the managed pool; a failure there is an error, not a null buffer.
    m_setup.create_device_result = D3D_OK;
    // The size in the calls below is 1024 quads x 4 corners x 24 bytes = 98304. The vertex buffer
    // is asked for twice, since the first request is refused in video memory.
    m_setup.video_memory_failures = 2;
    create();
    EXPECT_EQ(device().countCalls("CreateVertexBuffer(98304, "), 2u); // 1024 quads, default pool, then managed
    EXPECT_EQ(device().countCalls("CreateVertexBuffer(98304, 0x00000208, 0x00000142, D3DPOOL_MANAGED)"), 1u);
    m_graphics.reset();
    m_setup.video_memory_failures = 0;
    // Now the managed pool refuses as well, so there is nothing left to fall back to.
    m_setup.creation_failures = sRecordingSetup::ALWAYS;
    EXPECT_NE(thrownText([&] { create(); }).find("CreateVertexBuffer"), std::string::npos);
}

TEST_F(cGraphicsFixture, ResourceBuffersRetryInTheManagedPoolAndReportOtherFailures)
{
    cGraphics& graphics = create();
    IDirect3DIndexBuffer8* indices = nullptr;
    // The device exists already, so the failure is set through the adapter rather than in m_setup.
    m_adapter->setup().video_memory_failures = 1;
    graphics.getResource(6, indices, RLT_VIDEOMEM);
    ASSERT_NE(indices, nullptr);
    D3DINDEXBUFFER_DESC desc;
    indices->GetDesc(&desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    // Six 16-bit indices, the two triangles of one quad, take 12 bytes.
    EXPECT_EQ(desc.Size, 12u);
    indices->Release();

    IDirect3DVertexBuffer8* vertices = nullptr;
    m_adapter->setup().creation_failures = 1;
    // This request names the managed pool from the start, so a single failure is final and the
    // pointer stays null.
    EXPECT_NE(thrownText([&] { graphics.getResource(4, 24, D3DFVF_XYZ, vertices, RLT_MANAGED); })
                  .find("Direct3D function call failed\nCreateVertexBuffer"),
              std::string::npos);
    EXPECT_EQ(vertices, nullptr);
}

TEST_F(cGraphicsFixture, FramesArePresentedByTheNextFrameAndSkippedWhileTheDeviceIsLost)
{
    cGraphics& graphics = create();
    frame([](cGraphics& g) { g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0, 0); });
    EXPECT_EQ(device().presentCount(), 0u); // the first frame presents nothing
    EXPECT_EQ(device().draws().size(), 1u);

    // The loss comes between frames. The next one cannot present what was drawn and is skipped
    // whole.
    device().loseDevice();
    device().clearRecord();
    frame([](cGraphics& g) { g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0, 0); });
    EXPECT_FALSE(graphics.isInFrame());
    EXPECT_TRUE(device().draws().empty()); // a skipped frame draws nothing

    // From here the device accepts a reset. The next frame does it once and then draws as usual.
    device().makeResettable();
    frame([](cGraphics& g) { g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0, 0); });
    EXPECT_EQ(device().resetCount(), 1u);
    EXPECT_EQ(device().draws().size(), 1u);
    frame([](cGraphics&) {});
    EXPECT_EQ(device().presentCount(), 1u); // only this one: the tries while lost showed nothing
}

TEST_F(cGraphicsFixture, AFrameThatShowsNothingNewIsNotDrawnAgainUntilSomethingChanges)
{
    // The reference frame: a case that draws this again, with nothing else changed, has given no
    // reason to redraw.
    const auto same = [](cGraphics& _g) { _g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0, 0); };
    struct sCase
    {
        const char* change;
        std::function<void(cGraphics&)> before; // done between the unchanged frame and the next
        std::function<void(cGraphics&)> draw;   // the next frame's drawing
    };
    // Each case changes one thing, either between the frames or in what the next frame draws.
    // Changes outside the drawing count too, such as a new texture or the window's size, and so
    // does half a second on the clock.
    const std::vector<sCase> cases = {
        {"nothing", [](cGraphics&) {}, same},
        {"a quad moved", [](cGraphics&) {},
         [](cGraphics& _g) { _g.render(square(1, 0, 10), static_cast<cTexture*>(nullptr), 0, 0); }},
        {"another render type", [](cGraphics&) {},
         [](cGraphics& _g) { _g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 2, 0); }},
        {"a quad more", [](cGraphics&) {},
         [&](cGraphics& _g) { same(_g), _g.render(square(20, 0, 10), static_cast<cTexture*>(nullptr), 0, 0); }},
        {"the frame text", [](cGraphics&) {}, [&](cGraphics& _g) { same(_g), _g.textOut(L"hello"); }},
        {"a texture made", [](cGraphics& _g) { _g.noteTextureChange(); }, same},
        {"the wireframe switch", [](cGraphics& _g) { _g.showTriangles(true); }, same},
        {"the window's size", [this](cGraphics&) { MoveWindow(m_hwnd, 0, 0, 320, 240, false); }, same},
        {"half a second gone", [this](cGraphics&) { m_clock.advance(500); }, same},
        {"skipping turned off", [](cGraphics& _g) { _g.setSkipUnchangedFrames(false); }, same},
        // Nothing of it could show: no pass is worth drawing.
        {"a quad more outside the window", [](cGraphics&) {},
         [&](cGraphics& _g) { same(_g), _g.render(square(-90, -90, 20), static_cast<cTexture*>(nullptr), 0, 0); }},
        // Nor could a quad that covers no pixel.
        {"a quad more of no size", [](cGraphics&) {},
         [&](cGraphics& _g) { same(_g), _g.render(square(40, 40, 0), static_cast<cTexture*>(nullptr), 0, 0); }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.change);
        cGraphics& graphics = create();
        frame(same);
        device().clearRecord();
        // The second identical frame is skipped: it neither draws nor clears, so the picture on
        // screen stays as it was.
        frame(same);
        EXPECT_TRUE(graphics.isFrameSkipped());
        EXPECT_TRUE(device().draws().empty());
        EXPECT_EQ(device().countCalls("Clear("), 0u);

        c.before(graphics);
        frame(c.draw);
        // These three cases change nothing that can be seen: the quad at -90 with size 20 ends
        // left of and above the window, and one of size 0 covers no pixel.
        const Bool drawn = std::string(c.change) != "nothing" && std::string(c.change) != "a quad more outside the window" &&
                           std::string(c.change) != "a quad more of no size";
        EXPECT_EQ(graphics.isFrameSkipped(), !drawn);
        EXPECT_EQ(device().draws().empty(), !drawn); // the frame text adds the system font's draws
        // An empty frame, run so that its start presents the frame before it.
        frame([](cGraphics&) {});
        // The very first frame accounts for one presentation and the changed frame for the second.
        // The skipped frames add none, and clearRecord() does not touch this count.
        EXPECT_EQ(device().presentCount(), drawn ? 2u : 1u) << "only drawn frames are presented";
        // A fresh fixture for each case, because the comparison with the last frame lives in the
        // graphics object.
        TearDown();
        SetUp();
    }
}

TEST_F(cGraphicsFixture, AFrameThatChangesAFewQuadsRedrawsOnlyTheBoxesAroundThem)
{
    const auto quads = [](std::vector<std::array<Float, 3>> _squares)
    {
        // The squares are captured by value, because the returned function is called after the
        // argument is gone.
        return [_squares](cGraphics& _g)
        {
            for (const auto& [left, top, size] : _squares)
                _g.render(square(left, top, size), static_cast<cTexture*>(nullptr), 0, 0);
        };
    };
    // Lists the scissor calls in the order made, the final one that lifts the limit included.
    const auto scissors = [this]
    {
        std::vector<std::string> found;
        for (const std::string& call : device().calls())
            if (call.rfind("SetScissorRect(", 0) == 0)
                found.push_back(call);
        return found;
    };
    struct sCase
    {
        const char* change;
        std::vector<std::array<Float, 3>> next; // the second frame's squares; the first has these two
        std::vector<std::string> scissors;      // what the second frame limits its passes to, in order
        std::array<UInt, 2> inside{20, 20};     // a pixel the second frame draws again
        UInt emptied = 0;                       // passes over a hidden quad alone: a clear, nothing drawn
    };
    const std::vector<std::array<Float, 3>> first = {{10, 10, 20}, {500, 400, 20}};
    // A worked box: the square at 10 covers 9.5 to 29.5 and, moved to 12, 11.5 to 31.5. Together
    // they span 9.5 to 31.5, which rounds outwards to 9 and 32 and with the extra pixel gives 8
    // and 33. Downwards nothing moved, so 9.5 to 29.5 becomes 8 to 31. An empty list means that
    // the whole window is drawn again.
    const std::vector<sCase> cases = {
        // Old and new place in one box (the quads sit half a pixel up and left), a pixel more on each side.
        {"one quad moved", {{12, 10, 20}, {500, 400, 20}}, {"SetScissorRect(8, 8, 33, 31)", "SetScissorRect(NULL)"}},
        // Far apart: one box each, one pass each.
        {"both moved",
         {{12, 10, 20}, {500, 403, 20}},
         {"SetScissorRect(8, 8, 33, 31)", "SetScissorRect(498, 398, 521, 424)", "SetScissorRect(NULL)"}},
        // Shown or hidden between quads that stay: only its own box.
        {"a quad more",
         {{10, 10, 20}, {50, 50, 5}, {500, 400, 20}},
         {"SetScissorRect(48, 48, 56, 56)", "SetScissorRect(NULL)"},
         {52, 52}},
        {"a quad fewer", {{500, 400, 20}}, {"SetScissorRect(8, 8, 31, 31)", "SetScissorRect(NULL)"}, {20, 20}, 1},
        // A quad hidden while another moves further on: each keeps its box.
        {"one hidden, one moved",
         {{500, 403, 20}},
         {"SetScissorRect(8, 8, 31, 31)", "SetScissorRect(498, 398, 521, 424)", "SetScissorRect(NULL)"},
         {20, 20},
         1},
        // Six changes far apart: a pass each, where four boxes used to join over most of the window.
        {"six far apart",
         {{10, 10, 20}, {500, 400, 20}, {750, 10, 5}, {10, 550, 5}, {450, 400, 5}, {200, 250, 5}, {600, 150, 5},
          {300, 60, 5}},
         {"SetScissorRect(748, 8, 756, 16)", "SetScissorRect(8, 548, 16, 556)", "SetScissorRect(448, 398, 456, 406)",
          "SetScissorRect(198, 248, 206, 256)", "SetScissorRect(598, 148, 606, 156)",
          "SetScissorRect(298, 58, 306, 66)", "SetScissorRect(NULL)"},
         {752, 12}},
        // Four pointers shown round an item, apart by more than their size: a pass each, where one box over
        // them all would fill the item under it through every layer.
        {"four pointers round an item",
         {{10, 10, 20}, {500, 400, 20}, {300, 260, 10}, {260, 300, 10}, {340, 300, 10}, {300, 340, 10}},
         {"SetScissorRect(298, 258, 311, 271)", "SetScissorRect(258, 298, 271, 311)",
          "SetScissorRect(338, 298, 351, 311)", "SetScissorRect(298, 338, 311, 351)", "SetScissorRect(NULL)"},
         {302, 262}},
        {"most of the screen", {{10, 10, 20}, {0, 0, 700}}, {}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.change);
        create();
        // Drawing in part depends on the copy effect, which keeps the back buffer's contents after
        // Present.
        ASSERT_EQ(device().parameters().SwapEffect, D3DSWAPEFFECT_COPY);
        frame(quads(first));
        // No clear or draw here writes this grey, so a pixel that still has it afterwards was not
        // touched.
        device().backBuffer().pixels.assign(device().backBuffer().pixels.size(), 0x7F); // the frame shown
        device().clearRecord();
        frame(quads(c.next));
        EXPECT_EQ(scissors(), c.scissors);
        // The last call in the list lifts the limit and is no pass, hence one less than the calls.
        // Without any scissor call there is a single pass over the window.
        const std::size_t passes = c.scissors.empty() ? 1 : c.scissors.size() - 1;
        EXPECT_EQ(device().countCalls("Clear("), passes);
        // Where a quad has vanished and no other meets its box, the clear alone removes it, so
        // that pass has no draw.
        EXPECT_EQ(device().draws().size(), passes - c.emptied) << "a pass draws the quads of its box in one draw";
        // The recording device's clear paints its back buffer: only inside the boxes, or everywhere.
        const detail::sBackBufferImage& shown = device().backBuffer();
        // Four bytes a pixel; the first is enough to tell cleared from untouched.
        const auto at = [&shown](UInt _x, UInt _y) { return shown.pixels[(_y * shown.width + _x) * 4]; };
        EXPECT_EQ(at(c.inside[0], c.inside[1]), 0);
        // (300, 300) lies outside all the boxes, even between the four pointers, whose boxes stop
        // at 271 or begin at 298 and 338 on at least one axis.
        EXPECT_EQ(at(300, 300), c.scissors.empty() ? 0 : 0x7F);
        frame(quads(c.next));
        EXPECT_TRUE(m_graphics->isFrameSkipped()) << "the same frame again draws nothing";
        // The next frame's start shows the window the rectangle round the boxes alone; a whole frame all
        // of it.
        std::optional<RECT> around;
        // Stops one short of the end, since the last entry is the call with NULL and has no
        // numbers to read.
        for (std::size_t box = 0; box + 1 < c.scissors.size(); ++box)
        {
            RECT r{};
            ASSERT_EQ(std::sscanf(c.scissors[box].c_str(), "SetScissorRect(%d, %d, %d, %d)", &r.left, &r.top,
                                  &r.right, &r.bottom),
                      4);
            // Grows the rectangle to hold each box in turn. For the boxes (8, 8, 33, 31) and (498,
            // 398, 521, 424) it becomes (8, 8, 521, 424).
            around = around ? RECT{std::min(around->left, r.left), std::min(around->top, r.top),
                                   std::max(around->right, r.right), std::max(around->bottom, r.bottom)}
                            : r;
        }
        const std::optional<RECT>& shownPart = device().presentedPart();
        // A whole frame is presented with no part given, which matches the empty rectangle of a
        // case without boxes.
        ASSERT_EQ(shownPart.has_value(), around.has_value());
        if (around)
        {
            EXPECT_EQ(std::tie(shownPart->left, shownPart->top, shownPart->right, shownPart->bottom),
                      std::tie(around->left, around->top, around->right, around->bottom));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(cGraphicsFixture, APassOverPartOfTheWindowDrawsOnlyTheQuadsAndChunksThatMeetItsBox)
{
    // Three quads in one chunk and one in a chunk of its own (another render type), moved in turn.
    struct sSquare
    {
        Float left, top;
        ULong render_type;
    };
    const auto draw = [](std::vector<sSquare> _squares)
    {
        // Quads of unlike render types cannot share a chunk, so the fourth square below starts a
        // second one while the order stays that of the list.
        return [_squares](cGraphics& _g)
        {
            for (const auto& [left, top, render_type] : _squares)
                _g.render(square(left, top, 20), static_cast<cTexture*>(nullptr), render_type, 0);
        };
    };
    struct sDrawn
    {
        UINT min_index, vertex_count, start_index, primitive_count;
        bool operator==(const sDrawn&) const = default;
    };
    struct sCase
    {
        const char* change;
        std::vector<sSquare> next;
        std::vector<sDrawn> drawn; // the passes' draws, in order
    };
    // Linear filtering changes the state but not the shape, which is enough to split the chunk.
    constexpr ULong LINEAR = 0x20;
    const std::vector<sSquare> first = {{10, 10, 0}, {100, 10, 0}, {500, 400, 0}, {560, 400, LINEAR}};
    // Quad n, counted from 0, owns vertices 4n to 4n + 3 and indices 6n to 6n + 5, so the second
    // quad is {4, 4, 6, 2}. In the last case the moved quad starts at 520.5 and its box at 519,
    // while the third quad reaches 519.5. They meet, and as they are in different chunks there are
    // two draws.
    const std::vector<sCase> cases = {
        {"the second quad", {{10, 10, 0}, {102, 10, 0}, {500, 400, 0}, {560, 400, LINEAR}}, {{4, 4, 6, 2}}},
        // Side by side now, in one box: the run of them in one draw (the second's old place, far off, is a
        // pass of its own that meets no quad).
        {"the first two", {{12, 10, 0}, {32, 10, 0}, {500, 400, 0}, {560, 400, LINEAR}}, {{0, 8, 0, 4}}},
        // The first and the third in passes of their own; the other chunk touches neither.
        {"the first and the third",
         {{12, 10, 0}, {100, 10, 0}, {500, 403, 0}, {560, 400, LINEAR}},
         {{0, 4, 0, 2}, {8, 4, 12, 2}}},
        // Its box reaches the third quad, a pixel apart, which is drawn again with it.
        {"the other chunk's", {{10, 10, 0}, {100, 10, 0}, {500, 400, 0}, {521, 400, LINEAR}}, {{8, 4, 12, 2}, {12, 4, 18, 2}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.change);
        create();
        frame(draw(first));
        device().clearRecord();
        frame(draw(c.next));
        // Without this a frame drawn whole could be mistaken for a wrong choice of quads.
        ASSERT_GE(device().countCalls("SetScissorRect(NULL)"), 1u) << "drawn in part";
        std::vector<sDrawn> drawn;
        for (const sRecordedDraw& d : device().draws())
            drawn.push_back({d.min_index, d.vertex_count, d.start_index, d.primitive_count});
        EXPECT_EQ(drawn, c.drawn);
        TearDown();
        SetUp();
    }
}

TEST_F(cGraphicsFixture, AFrameDrawnInPartIsDrawnWholeWhereTheBackBufferIsNotKept)
{
    useConfig({"multisample=\"2\"", ""}); // a multisampled back buffer is discarded by Present
    create();
    ASSERT_EQ(device().parameters().SwapEffect, D3DSWAPEFFECT_DISCARD);
    frame([](cGraphics& _g) { _g.render(square(10, 10, 20), static_cast<cTexture*>(nullptr), 0, 0); });
    device().clearRecord();
    frame([](cGraphics& _g) { _g.render(square(12, 10, 20), static_cast<cTexture*>(nullptr), 0, 0); });
    // The box is worked out and asked for as usual, and it is the device's refusal that turns the
    // frame into a whole one: one clear, one draw, and no limit to lift afterwards.
    EXPECT_EQ(device().countCalls("SetScissorRect(8, 8, 33, 31) -> D3DERR_NOTAVAILABLE"), 1u);
    EXPECT_EQ(device().countCalls("SetScissorRect(NULL)"), 0u);
    EXPECT_EQ(device().countCalls("Clear("), 1u);
    EXPECT_EQ(device().draws().size(), 1u);
}

TEST_F(cGraphicsFixture, AScreenshotAfterAnUndrawnFrameDrawsItFirst)
{
    useConfig({"", ""});
    cGraphics& graphics = create();
    const auto draw = [](cGraphics& _g) { _g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0, 0); };
    frame(draw);
    // The same drawing again is skipped, which leaves the graphics with a frame that was asked for
    // but never drawn.
    frame(draw);
    ASSERT_TRUE(graphics.isFrameSkipped());
    device().clearRecord();
    // The picture is read from the back buffer, so the skipped frame has to be drawn now.
    graphics.screenshot(L"shot.jpg", 0, 0, 20, 20);
    EXPECT_EQ(device().draws().size(), 1u);
    EXPECT_TRUE(m_files->isExist("shot.jpg"));
    frame(draw);
    // The second frame presented the first, and this one presents the frame drawn for the
    // screenshot.
    EXPECT_EQ(device().presentCount(), 2u); // the frame drawn for the picture is shown too
}

TEST_F(cGraphicsFixture, AResetThatKeepsFailingFallsBackToTheWindowThenGivesUp)
{
    useConfig({"", "width=\"800\" height=\"600\" fullscreen=\"1\""});
    cGraphics& graphics = create();
    ASSERT_TRUE(graphics.isFullscreen());

    // Full screen refused every time: after the bounded tries the window is used instead.
    m_adapter->setup().reset_failures = cGraphics::RESET_ATTEMPTS;
    graphics.setNeedReset(true);
    // beginRender() carries out the pending reset.
    graphics.beginRender();
    graphics.endRender();
    EXPECT_FALSE(graphics.isFullscreen());
    EXPECT_FALSE(graphics.isNeedReset());
    EXPECT_TRUE(device().parameters().Windowed);
    EXPECT_EQ(device().countCalls("Reset("), UInt(cGraphics::RESET_ATTEMPTS) + 1);

    // Windowed and refused every time: a clear error instead of waiting forever.
    m_adapter->setup().reset_failures = sRecordingSetup::ALWAYS;
    // The device is windowed now, so there is no other mode to turn to and the error must come
    // out.
    graphics.setNeedReset(true);
    EXPECT_NE(thrownText([&] { graphics.beginRender(); }).find("Direct3D function call failed\nReset("),
              std::string::npos);
}

TEST_F(cGraphicsFixture, ADeviceLostInFullScreenWhileLoadingTurnsTheSettingToWindowed)
{
    useConfig({"", "width=\"800\" height=\"600\" fullscreen=\"1\""});
    cGraphics& graphics = create();
    cLogic logic;
    logic.setKeepRunning(true);
    frame([](cGraphics&) {});
    device().loseDevice();
    graphics.beginRender();
    EXPECT_FALSE(graphics.isInFrame());
    EXPECT_TRUE(graphics.isNeedReset());
    // Starts true, as the configuration did, so the test passes only if the setting was rewritten.
    Bool fullscreen = true;
    m_settings->getPropertyT("graphics", "fullscreen", fullscreen);
    EXPECT_FALSE(fullscreen);
}

TEST_F(cGraphicsFixture, AResetRequestInFullScreenWaitsUntilTheWindowWouldFit)
{
    // An 800 x 600 window cannot fit here, so the graphics starts in full screen and a reset would
    // have no window to go to.
    Headless::setWorkArea({0, 0, 400, 300});
    cGraphics& graphics = create();
    ASSERT_TRUE(graphics.isFullscreen());
    graphics.setNeedReset(true);
    frame([](cGraphics&) {});
    // The request is neither carried out nor dropped: no reset is made and the flag stays set for
    // a later frame.
    EXPECT_EQ(device().resetCount(), 0u);
    EXPECT_TRUE(graphics.isNeedReset());
}

TEST_F(cGraphicsFixture, StatesReachTheDeviceOnlyWhenTheyChange)
{
    create();
    device().clearRecord();
    frame(
        [](cGraphics& g)
        {
            // The two render types alternate, so no quad can join the chunk before it: three
            // rounds of two give six chunks and six draws.
            for (int i = 0; i < 3; ++i)
            {
                g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0, 0);
                g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0x40, 0); // another chunk each time
            }
        });
    EXPECT_EQ(device().draws().size(), 6u);
    // Blending flips at every chunk after the first; the alpha reference, already 0, is never set again.
    EXPECT_EQ(device().countCalls("SetRenderState(D3DRS_SRCBLEND"), 5u);
    EXPECT_EQ(device().countCalls("SetRenderState(D3DRS_ALPHAREF"), 0u);
    EXPECT_EQ(device().countCalls("SetRenderState(D3DRS_ALPHABLENDENABLE"), 0u);
}

TEST_F(cGraphicsFixture, RenderTypeBitsChooseTheDrawStates)
{
    struct sCase
    {
        ULong render_type;
        D3DRENDERSTATETYPE state;
        DWORD value;
        // True when the state belongs to texture stage 0. Such a state is cast to the render
        // state's type so that both kinds fit in one table.
        bool stage;
    };
    // Bits combine: 0x80 alone asks for anisotropic reduction but with 0x20 (0xA0) it is linear,
    // and 0x4000 alone clamps but with 0x200 (0x4200) it mirrors.
    const sCase cases[] = {
        {0x2, D3DRS_ALPHABLENDENABLE, 0, false},
        {0x2, D3DRS_ALPHATESTENABLE, 0, false},
        {0x40, D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR, false},
        {0x1, D3DRS_DESTBLEND, D3DBLEND_SRCALPHA, false},
        {0x100, D3DRS_ALPHAREF, 160, false},
        {0x400, D3DRS_ALPHAREF, 77, false},
        {0x0, D3DRS_ALPHAREF, 0, false},
        {0x20, D3DRENDERSTATETYPE(D3DTSS_MAGFILTER), D3DTEXF_LINEAR, true},
        {0x80, D3DRENDERSTATETYPE(D3DTSS_MINFILTER), D3DTEXF_ANISOTROPIC, true},
        {0xA0, D3DRENDERSTATETYPE(D3DTSS_MINFILTER), D3DTEXF_LINEAR, true},
        {0x200, D3DRENDERSTATETYPE(D3DTSS_ADDRESSU), D3DTADDRESS_WRAP, true},
        {0x4200, D3DRENDERSTATETYPE(D3DTSS_ADDRESSV), D3DTADDRESS_MIRROR, true},
        {0x4000, D3DRENDERSTATETYPE(D3DTSS_ADDRESSV), D3DTADDRESS_CLAMP, true},
    };
    create().setSkipUnchangedFrames(false); // two cases in a row may draw the very same frame
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.render_type << " " << c.state);
        device().clearRecord();
        // Each quad passes 77 as its alpha reference, yet it reaches the device only with 0x400:
        // plain quads use 0 and 0x100 uses 160.
        frame([&](cGraphics& g) { g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), c.render_type, 77); });
        ASSERT_EQ(device().draws().size(), 1u);
        const sRecordedDraw& draw = device().draws()[0];
        // The states are those in force at the draw, so a value left over from an earlier case
        // counts as well as one set just now.
        EXPECT_EQ(c.stage ? draw.stage0[c.state] : draw.render[c.state], c.value);
    }
}

TEST_F(cGraphicsFixture, AMaskPassMarksTheStencilBeforeTheChunkIsDrawn)
{
    // The first chunk of the device's life masks too: its vertex format must be set before the mask draw.
    create();
    frame(
        [](cGraphics& g)
        {
            g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0x4, 0);
            g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0x2004, 0); // mask only
            g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0x8, 0);
        });
    const auto& draws = device().draws();
    // 0x4 gives two draws, mask and picture, 0x2004 the mask alone and 0x8 one draw: masks at 0
    // and 2, pictures at 1 and 3.
    ASSERT_EQ(draws.size(), 4u);
    for (int mask : {0, 2})
    {
        EXPECT_EQ(draws[mask].render[D3DRS_STENCILENABLE], 1u);
        EXPECT_EQ(draws[mask].render[D3DRS_STENCILPASS], DWORD(D3DSTENCILOP_REPLACE));
        EXPECT_EQ(draws[mask].render[D3DRS_ALPHAREF], 136u);
        // Source times zero plus destination times one leaves the colours as they are, so the mask
        // changes the stencil and not the picture.
        EXPECT_EQ(draws[mask].render[D3DRS_SRCBLEND], DWORD(D3DBLEND_ZERO));
        EXPECT_EQ(draws[mask].render[D3DRS_DESTBLEND], DWORD(D3DBLEND_ONE));
    }
    EXPECT_EQ(draws[1].render[D3DRS_STENCILENABLE], 0u);
    EXPECT_EQ(draws[1].render[D3DRS_SRCBLEND], DWORD(D3DBLEND_SRCALPHA));
    // The last quad draws only where the stencil holds the value compared with, which ties it to
    // the masks drawn before.
    EXPECT_EQ(draws[3].render[D3DRS_STENCILFUNC], DWORD(D3DCMP_EQUAL));
    EXPECT_EQ(draws[3].render[D3DRS_STENCILENABLE], 1u);
}

TEST_F(cGraphicsFixture, AFrameOfMoreQuadsThanReservedGrowsItsBuffers)
{
    // Room for 4 quads is reserved and 10 are drawn, so the buffers must grow in the middle of the
    // frame without losing what they hold.
    useConfig({"show_triangles=\"1\"", "reserve_sprite_count=\"4\""});
    cGraphics& graphics = create();
    EXPECT_EQ(graphics.getReserveSpriteCount(), 4u);
    frame(
        [](cGraphics& g)
        {
            for (int i = 0; i < 10; ++i)
                g.render(square(Float(10 * i), 0, 10), static_cast<cTexture*>(nullptr), 0, 0);
        });
    ASSERT_EQ(device().draws().size(), 2u) << "the quads, then the overlay's text";
    const sRecordedDraw& draw = device().draws()[0];
    // Ten quads of two triangles and four corners each, still in one draw.
    EXPECT_EQ(draw.primitive_count, 20u);
    EXPECT_EQ(draw.vertex_count, 40u);
    // 54 counts indices: 9 quads x 6 come before the last one. That quad is drawn at x 90, and the
    // half-pixel shift makes it 89.5.
    EXPECT_FLOAT_EQ(draw.read<float>(54, 0), 89.5f); // the last quad's first corner, kept across the growth
    // The overlay's own text is a draw of its own but is not counted in these numbers.
    EXPECT_EQ(graphics.getShownText(), L"Triangles: 20\nChunks: 1\n\n");
}

TEST_F(cGraphicsFixture, TheOverlayShowsTextureMemoryInTheLargestWholeUnit)
{
    useConfig({"show_texture_memory=\"1\"", ""});
    cGraphics& graphics = create();
    struct sCase
    {
        UInt bytes;
        const wchar_t* line;
    };
    // The values sit on the borders of the units: 1023 still shows as bytes and 1024 is the first
    // to show as kilobytes. The last one, 3 x 1024 x 1024 x 1024, is beyond a signed 32-bit
    // number.
    for (const sCase& c : {sCase{1023, L"Tex mem: 1023 Bytes\n"}, sCase{1024, L"Tex mem: 1 KBytes\n"},
                           sCase{1048576, L"Tex mem: 1 MBytes\n"}, sCase{3221225472u, L"Tex mem: 3 GBytes\n"}})
    {
        // Takes away all that is counted so far, so the line shows this case's bytes alone.
        graphics.subTextureMemory(graphics.getTextureMemory());
        graphics.addTextureMemory(c.bytes);
        frame([](cGraphics& g) { g.textOut(L"abc"); });
        // The frame's own text comes first, on a line of its own, then the memory line, and an
        // empty line closes the whole.
        EXPECT_EQ(graphics.getShownText(), WString(L"abc\n") + c.line + L"\n");
    }
}

TEST_F(cGraphicsFixture, EveryFrameClearsToTheBackColourUnlessTrianglesAreShown)
{
    struct sCase
    {
        const char* constants;
        std::uint8_t blue, green, red;
    };
    // The colour is written as alpha, red, green, blue, so FF1E2A48 has red 1E, green 2A and blue
    // 48. With triangles shown the clear is black whatever the constant says.
    for (const sCase& c : {sCase{"back_color=\"FF1E2A48\"", 0x48, 0x2A, 0x1E},
                           sCase{"back_color=\"FF1E2A48\" show_triangles=\"1\"", 0, 0, 0}})
    {
        SCOPED_TRACE(c.constants);
        useConfig({c.constants, ""});
        create();
        frame([](cGraphics&) {});
        // The back buffer stores blue first, then green and red, the reverse of the written order.
        const auto& pixels = device().backBuffer().pixels;
        ASSERT_GE(pixels.size(), 4u);
        EXPECT_EQ(pixels[0], c.blue);
        EXPECT_EQ(pixels[1], c.green);
        EXPECT_EQ(pixels[2], c.red);
        TearDown();
        SetUp();
    }
}

TEST_F(cGraphicsFixture, AUnitDrawnFirstLeavesAnEmptyChunkThatDrawsNothing)
{
    cGraphics& graphics = create();
    device().clearRecord();
    sUnit unit;
    frame(
        [&](cGraphics& g)
        {
            // With no chunk open yet, the unit makes one that gets no quads. The empty chunk is
            // counted but must not reach the device as a draw.
            g.render(unit, 0, 0);
            EXPECT_EQ(graphics.getChunkCount(), 1u);
            g.render(square(0, 0, 10), std::string(), 0, 33); // no name: no texture, alpha reference kept
        });
    EXPECT_EQ(device().draws().size(), 1u);
    // The depth test goes on for the unit and off again for the square, once each.
    EXPECT_EQ(device().countCalls("SetRenderState(D3DRS_ZENABLE, TRUE)"), 1u);
    EXPECT_EQ(device().countCalls("SetRenderState(D3DRS_ZENABLE, FALSE)"), 1u);
}

namespace
{
// Paints the recording back buffer: each pixel gets the colour _colour(x, y) gives (R, G, B).
template <class F> void paint(cRecordingDevice& _device, F&& _colour)
{
    auto& image = _device.backBuffer();
    for (UINT y = 0; y < image.height; ++y)
        for (UINT x = 0; x < image.width; ++x)
        {
            const std::array<std::uint8_t, 3> rgb = _colour(x, y);
            std::uint8_t* p = image.pixels.data() + (std::size_t(y) * image.width + x) * 4;
            // The colour comes as red, green, blue, but the buffer is laid out blue first.
            p[0] = rgb[2], p[1] = rgb[1], p[2] = rgb[0], p[3] = 255;
        }
}
} // namespace

TEST_F(cGraphicsFixture, AScreenshotSavesTheRectangleOfTheBackBufferAsJpeg)
{
    useConfig({"", ""});
    cGraphics& graphics = create();
    frame([](cGraphics&) {});
    // Four blocks that meet at (60, 45) of the back buffer, (50, 25) of the capture.
    paint(
        device(),
        [](UINT _x, UINT _y) {
            return std::array<std::uint8_t, 3>{std::uint8_t(_x < 60 ? 220 : 20), std::uint8_t(_y < 45 ? 220 : 20), 120};
        });
    // The edges lose their fractions: 10 to 110 and 20 to 70 make 100 x 50 pixels. Rounding to the
    // nearest would have made the height 51.
    graphics.screenshot(L"Shots\\One.jpg", 10.7f, 20.2f, 110.9f, 70.9f);

    // The name is found in lower case and with a forward slash, though it was given with capitals
    // and a backslash.
    EXPECT_TRUE(m_files->isExist("shots/one.jpg"));
    const auto shot = TestSupport::decodeJpeg((m_folder->path() / "user/GraphicsTest/shots/one.jpg").string());
    ASSERT_EQ(shot.width, 100u);
    ASSERT_EQ(shot.height, 50u);
    struct sPoint
    {
        unsigned x, y;
        int red, green;
    };
    // The points keep away from the seams between the blocks, where JPEG blurs the colours; the
    // tolerance of 12 takes up the loss that remains elsewhere.
    for (const sPoint& p :
         {sPoint{8, 6, 220, 220}, sPoint{90, 6, 20, 220}, sPoint{8, 44, 220, 20}, sPoint{90, 44, 20, 20}})
    {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_NEAR(shot.at(p.x, p.y)[0], p.red, 12);
        EXPECT_NEAR(shot.at(p.x, p.y)[1], p.green, 12);
        EXPECT_NEAR(shot.at(p.x, p.y)[2], 120, 12);
    }

    // Nothing is written for an empty name or a rectangle with no pixels in it.
    graphics.screenshot(L"", 0, 0, 0, 0);
    // Cut to whole pixels, 10 to 10.5 is no pixel wide. The next rectangle lies wholly outside the
    // 800 x 600 window.
    graphics.screenshot(L"empty.jpg", 10, 10, 10.5f, 20);
    graphics.screenshot(L"outside.jpg", 900, 700, 950, 750);
    EXPECT_FALSE(m_files->isExist("empty.jpg"));
    EXPECT_FALSE(m_files->isExist("outside.jpg"));
}

TEST_F(cGraphicsFixture, AFullScreenScreenshotCoversTheLetterboxedAreaOnly)
{
    m_setup.display_mode = {1920, 1200, 60, D3DFMT_X8R8G8B8}; // scale 2, offset (160, 0)
    useConfig({"", ""});
    Headless::setWorkArea({0, 0, 400, 300});
    cGraphics& graphics = create();
    ASSERT_TRUE(graphics.isFullscreen());
    frame([](cGraphics&) {});
    paint(device(),
          [](UINT _x, UINT)
          {
              // The picture is 1600 wide, from 160 up to but not including 1760. The bars are
              // painted black and the picture white.
              const std::uint8_t v = (_x < 160 || _x >= 1760) ? 0 : 255;
              return std::array<std::uint8_t, 3>{v, v, v};
          });
    // With all four values zero the whole design area is saved, at the size it has on screen.
    graphics.screenshot(L"whole.jpg", 0, 0, 0, 0);
    const auto shot = TestSupport::decodeJpeg((m_folder->path() / "user/GraphicsTest/whole.jpg").string());
    ASSERT_EQ(shot.width, 1600u);
    ASSERT_EQ(shot.height, 1200u);
    // White comes back slightly changed from JPEG, hence 240. A capture shifted into either bar
    // would turn one of these corners dark.
    EXPECT_GT(shot.at(0, 0)[0], 240);
    EXPECT_GT(shot.at(1599, 1199)[1], 240);
}

TEST_F(cGraphicsFixture, FullScreenDrawsTheSceneInsideThePictureAndLeavesTheBarsClear)
{
    // 1920 x 1080: the 800 x 600 design scaled 1.8 from x 240, with bars of 240 on either side. A quad
    // reaching past the design's left edge (a particle, a zoomed comic) must not paint the bar.
    m_setup.display_mode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    Headless::setWorkArea({0, 0, 400, 300});
    cGraphics& graphics = create();
    ASSERT_TRUE(graphics.isFullscreen());
    device().clearRecord();
    frame([](cGraphics& _g) { _g.render(square(-50, 100, 100), static_cast<cTexture*>(nullptr), 0, 0); });
    ASSERT_FALSE(device().draws().empty());
    std::vector<std::string> order;
    // Keeps the clears, scissor calls and draws in order. Runs of draws or of clears are folded
    // into one entry, but each scissor call stays, so the order reads clear, limit, draw, lift.
    for (const std::string& call : device().calls())
        if (call.rfind("SetScissorRect(", 0) == 0 || call.rfind("Clear(", 0) == 0 || call.rfind("Draw", 0) == 0)
            if (order.empty() || order.back().substr(0, 4) != call.substr(0, 4) || call[0] == 'S')
                order.push_back(call.substr(0, call.find(')') + 1));
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0].substr(0, 6), "Clear(") << "the bars are cleared with the picture";
    // The right edge is 240 + 800 x 1.8 = 1680. The quad starts at design x -50, which would be
    // 150 on screen, inside the bar.
    EXPECT_EQ(order[1], "SetScissorRect(240, 0, 1680, 1080)");
    EXPECT_EQ(order[2].substr(0, 4), "Draw");
    EXPECT_EQ(order[3], "SetScissorRect(NULL)");
}

TEST_F(cGraphicsFixture, TheWireframeSwitchDrawsUntexturedOutlinesUntilItIsTurnedOff)
{
    const TestSupport::tBytes png = TestSupport::makePng(TestSupport::sPixels::pattern(4, 4));
    m_data_files["t.png"] = std::string(png.begin(), png.end());
    useConfig({});
    cGraphics& graphics = create();
    auto* texture = static_cast<cTexture*>(cResourceManager::getInstance()->getTexture("t.png"));
    // On first and then off, with one graphics object, so the second round shows that the solid,
    // textured drawing comes back.
    for (const bool wireframe : {true, false})
    {
        SCOPED_TRACE(wireframe);
        graphics.showTriangles(wireframe);
        device().clearRecord();
        // The texture is passed both times; in wireframe the graphics leaves it out by itself.
        frame([&](cGraphics& g) { g.render(square(0, 0, 10), texture, 0, 0); });
        ASSERT_FALSE(device().draws().empty());
        const sRecordedDraw& draw = device().draws()[0];
        EXPECT_EQ(draw.render[D3DRS_FILLMODE], DWORD(wireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID));
        EXPECT_EQ(draw.texture == nullptr, wireframe);
        EXPECT_EQ(graphics.isWireframe(), wireframe);
    }
    // Gives back the reference taken by getTexture.
    texture->release();
}

// The overlay's rate lines and cursor lines, on the whole engine: the rates are those of the drawn frames,
// the logic and the timer, and the cursor is the logic's, in design units.
TEST(GraphicsOverlay, ShowsTheFrameRatesAndTheCursorPosition)
{
    TestSupport::cEngineHarness harness;
    harness.data("sys/constants.xml", R"(<constants>
        <game window_title="Sunstones" app_directory="Sunstones" DumpStrings="0"/>
        <graphics ShowSysCursor="1" only_windowed="0" show_fps="1" show_cursor_pos="1"/>
        <Time MinFps="10" MaxFps="60"/></constants>)");
    harness.start();
    harness.setCursor(200, 100);
    // 40 frames of 16 ms make 640 ms for the rates to be measured over.
    harness.stepFrames(40);
    const WString text = cGraphics::getInstance()->getShownText();
    // The lines in their order, each a label and a number.
    std::wistringstream lines(text);
    std::vector<std::pair<WString, Float>> found;
    // The overlay's block ends with an empty line, which also ends the loop.
    for (WString line; std::getline(lines, line) && !line.empty();)
    {
        const std::size_t colon = line.find(L": ");
        ASSERT_NE(colon, WString::npos) << toNarrow(line);
        found.emplace_back(line.substr(0, colon), std::stof(line.substr(colon + 2)));
    }
    ASSERT_EQ(found.size(), 5u) << toNarrow(text);
    const wchar_t* labels[] = {L"FPS", L"PPS", L"TPS", L"X", L"Y"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(found[i].first, labels[i]);
    // 16 ms a frame would be 62.5 a second, held to 60 by MaxFps. The test accepts 40 to 70,
    // because a rate measured over so short a run is rough.
    for (std::size_t rate = 0; rate < 3; ++rate)
        EXPECT_NEAR(found[rate].second, 55.0f, 15.0f) << toNarrow(found[rate].first) << ": 16 ms frames, at most 60 a second";
    const Vector2& cursor = iLogicState::getInstance()->getCursorPos();
    // Rules out a cursor still at 0, where the comparison of x below would prove little.
    EXPECT_GT(cursor.x, 0.0f);
    EXPECT_NEAR(found[3].second, cursor.x, 0.01f);
    EXPECT_NEAR(found[4].second, cursor.y, 0.01f);
}

TEST_F(cGraphicsFixture, AWindowThePlayerResizesShowsThePictureWholeWithBarsAndKeepsTheSize)
{
    useConfig({"", "fullscreen=\"0\""});
    cGraphics& graphics = create();
    WINDOWINFO info;
    ASSERT_TRUE(GetWindowInfo(m_hwnd, &info));
    const int frame_width = (info.rcWindow.right - info.rcWindow.left) - (info.rcClient.right - info.rcClient.left);
    const int frame_height = (info.rcWindow.bottom - info.rcWindow.top) - (info.rcClient.bottom - info.rcClient.top);
    // Three steps in order: the window gets its new outer size, the graphics is told the client
    // size, and the frame that follows carries out the reset, so the device can be checked on
    // return.
    auto resize = [&](int _width, int _height)
    {
        SetWindowPos(m_hwnd, HWND_NOTOPMOST, info.rcWindow.left, info.rcWindow.top, _width + frame_width,
                     _height + frame_height, SWP_NOACTIVATE);
        graphics.onWindowSized(_width, _height);
        frame([](cGraphics&) {});
    };

    // Wider than the design's shape: bars at the sides, the picture 600 high.
    resize(1200, 600);
    EXPECT_TRUE(graphics.isScaled());
    EXPECT_EQ(device().parameters().BackBufferWidth, 1200u);
    EXPECT_EQ(device().parameters().BackBufferHeight, 600u);
    Vector2 design;
    graphics.screenToDesign({200 + 400, 300}, design); // the picture's centre
    EXPECT_NEAR(design.x, 400.0f, 1e-3f);
    EXPECT_NEAR(design.y, 300.0f, 1e-3f);
    // Taller: bars above and below, the picture at half the design size.
    resize(400, 500);
    graphics.screenToDesign({0, 100}, design);
    EXPECT_NEAR(design.x, 0.0f, 1e-3f);
    EXPECT_NEAR(design.y, 0.0f, 1e-3f);

    // Sizes no window takes from the player: larger than the work area (a mode switch on its way), too small.
    for (const auto& [width, height] : {std::pair{1800, 900}, std::pair{100, 80}})
    {
        SCOPED_TRACE(width);
        graphics.onWindowSized(width, height);
        EXPECT_FALSE(graphics.isNeedReset());
    }

    // The next start opens the window at the player's size.
    Int kept_width = 0, kept_height = 0;
    EXPECT_TRUE(m_settings->getPropertyT("graphics", "window_width", kept_width));
    EXPECT_TRUE(m_settings->getPropertyT("graphics", "window_height", kept_height));
    // The last accepted size is the one kept; the two refused ones have left no trace.
    EXPECT_EQ(std::pair(kept_width, kept_height), std::pair(400, 500));
    // Only the graphics is rebuilt. The settings stay, as they would from one start to the next,
    // and the new window takes its size from them.
    m_graphics.reset();
    create();
    ASSERT_TRUE(GetWindowInfo(m_hwnd, &info));
    EXPECT_EQ(info.rcClient.right - info.rcClient.left, 400);
    EXPECT_EQ(info.rcClient.bottom - info.rcClient.top, 500);
    EXPECT_EQ(device().parameters().BackBufferWidth, 400u);
}
