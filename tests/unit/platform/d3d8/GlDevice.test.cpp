/*
 * Draws small scenes through the Direct3D 8 interface on its OpenGL backend and compares the
 * pixels read back with values worked out by hand. A fixture makes a window, a device on it and a
 * fixed set of states before a test; the test changes the states it is about, clears, draws
 * through the helpers or its own buffers, and reads the back buffer. States last as long as the
 * device, so a test that loops over cases sets what it varies in each round. A Reset loses them,
 * and the states have to be set again after it. Where the machine offers no window, sample level
 * or OpenGL context, the test is skipped and does not fail.
 */
#include "platform/d3d8/Device.h"

#include "platform/d3d8/detail/VertexShader.h"
#include "platform/d3d8/gl/GlCheck.h"
#include "platform/d3dx8/Font.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

#include "SkinnedVertex.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using namespace Platform;

// The window, the back buffer and the projection share this size, so one unit of a vertex position
// is one pixel. It is small enough to check every pixel of a frame.
constexpr int WIDTH = 32;
constexpr int HEIGHT = 24;

// The members lie in the order that FRAME_FVF prescribes: 12 bytes of position, 4 of colour, 8 of
// texture coordinates, 24 in all. The vertices are copied into the buffer as raw bytes, so a
// change here needs the same change in FRAME_FVF and in the vertex shader test's declaration.
struct sVertex
{
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
// D3DFVF_XYZ positions still go through the transforms, which is why the fixture has to set a
// projection.
constexpr DWORD FRAME_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The members stand in the byte order of a 32-bit Direct3D pixel in memory, blue first. An
// initialiser therefore reads backwards from a D3DCOLOR: 0xFFFF0000 is red and is expected as {0,
// 0, 255}.
struct sPixel
{
    int blue, green, red;
    bool operator==(const sPixel&) const = default;
};
// GoogleTest finds this by argument lookup and uses it in failure messages. It prints red first,
// the reverse of the order in which an sPixel is initialised.
std::ostream& operator<<(std::ostream& _out, const sPixel& _pixel)
{
    return _out << "(r " << _pixel.red << ", g " << _pixel.green << ", b " << _pixel.blue << ")";
}

// A window class must name a procedure; the tests handle no message, so each one gets the default
// treatment.
LRESULT windowProcedure(HWND _hwnd, UINT _message, WPARAM _wparam, LPARAM _lparam)
{
    return DefWindowProc(_hwnd, _message, _wparam, _lparam);
}

/// A window on SDL's offscreen driver with an OpenGL device on it, set up as the engine sets its device up:
/// alpha blending and the alpha test on, no lighting, culling or depth, textures modulated by the diffuse
/// colour and sampled by point, an orthographic projection of the back buffer's pixels.
class GlDevice : public ::testing::Test
{
protected:
    // The order matters: the samples before the window, the window before the device, the device
    // before its states. A failed ASSERT or a skip leaves this function early, and GoogleTest then
    // passes over the test body but still runs TearDown.
    void SetUp() override
    {
        // The last argument 0 keeps a driver already named in the environment, so the tests can be
        // run on another one without a rebuild.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSEX window_class;
        window_class.lpfnWndProc = windowProcedure;
        window_class.lpszClassName = L"sunstones-gl-device-test";
        ASSERT_NE(RegisterClassEx(&window_class), 0);
        // The surface gets its samples when the window is made, so the level is set just before
        // that call and put back to 0 straight after it, for the windows made later.
        setSurfaceSamples(m_samples);
        m_hwnd = CreateWindowEx(0, window_class.lpszClassName, L"test", 0, 0, 0, WIDTH, HEIGHT, nullptr, nullptr,
                                nullptr, nullptr);
        setSurfaceSamples(0);
        if (m_hwnd == nullptr)
            GTEST_SKIP() << "no window can be made";
        m_d3d = createDirect3D8(eDeviceBackend::OpenGL);
        const auto samples = D3DMULTISAMPLE_TYPE(m_samples);
        // The device has to be asked for the same level as the window's surface. With m_samples at
        // 0 the cast gives D3DMULTISAMPLE_NONE, the level for a surface without samples.
        if (FAILED(m_d3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                                     samples)))
            GTEST_SKIP() << "the display has no surface with " << m_samples << " samples a pixel";
        D3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = WIDTH;
        parameters.BackBufferHeight = HEIGHT;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        // With this swap effect the back buffer's content is not kept across a Present. The
        // scissor test relies on it first, to see the rectangle refused, and then resets the
        // device to D3DSWAPEFFECT_COPY.
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = m_hwnd;
        parameters.Windowed = true;
        parameters.MultiSampleType = samples;
        IDirect3DDevice8* device = nullptr;
        if (FAILED(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_hwnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                       &parameters, &device)))
            GTEST_SKIP() << "no OpenGL context can be made";
        // The device is owned through a plain unique_ptr, so it ends by delete and not by a
        // Release call. The buffers, textures and surfaces in the tests are held the same way.
        m_device.reset(device);
        // Taken once the device exists, so that TearDown holds the test to account only for errors
        // reported from here on.
        m_errors = gl::reportedErrors();
        setUpLikeTheEngine();
    }

    // Runs after a skipped or failed SetUp too, so the device, the Direct3D object and the window
    // may each be missing here.
    void TearDown() override
    {
        EXPECT_EQ(gl::reportedErrors(), m_errors) << "OpenGL reported errors";
        // The device goes first, since it draws on the window, then the object that made it, and
        // the window last.
        m_device.reset();
        m_d3d.reset();
        if (m_hwnd != nullptr)
            DestroyWindow(m_hwnd);
        // Every test registers the same class name, so it has to be free again before the next
        // SetUp.
        UnregisterClass(L"sunstones-gl-device-test", nullptr);
    }

    // Also called after each Reset, which puts the device's states back to their defaults. A
    // failed ASSERT in a helper such as this leaves only the helper and not the test that called
    // it.
    void setUpLikeTheEngine()
    {
        // D3DCMP_GREATER with a reference of 0 drops a pixel of alpha 0 and lets alpha 1 and above
        // through to the blending. Depth is neither tested nor written, so later draws cover
        // earlier ones.
        const std::pair<D3DRENDERSTATETYPE, DWORD> states[] = {
            {D3DRS_ALPHABLENDENABLE, 1},
            {D3DRS_ALPHATESTENABLE, 1},
            {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
            {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
            {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
            {D3DRS_BLENDOP, D3DBLENDOP_ADD},
            {D3DRS_ALPHAREF, 0},
            {D3DRS_LIGHTING, 0},
            {D3DRS_CULLMODE, D3DCULL_NONE},
            {D3DRS_ZENABLE, 0},
            {D3DRS_ZWRITEENABLE, 0},
        };
        for (const auto& [state, value] : states)
            ASSERT_EQ(m_device->SetRenderState(state, value), D3D_OK);
        // Colour and alpha are the product of the vertex's and the texture's, so a white opaque
        // vertex colour leaves a texel as it is. Point sampling keeps neighbouring texels from
        // mixing, which the exact comparisons need.
        const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> stage[] = {
            {D3DTSS_ALPHAOP, D3DTOP_MODULATE},    {D3DTSS_ALPHAARG1, D3DTA_DIFFUSE},
            {D3DTSS_ALPHAARG2, D3DTA_TEXTURE},    {D3DTSS_COLOROP, D3DTOP_MODULATE},
            {D3DTSS_COLORARG1, D3DTA_DIFFUSE},    {D3DTSS_COLORARG2, D3DTA_TEXTURE},
            {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP}, {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
            {D3DTSS_MAGFILTER, D3DTEXF_POINT},    {D3DTSS_MINFILTER, D3DTEXF_POINT},
        };
        for (const auto& [type, value] : stage)
            ASSERT_EQ(m_device->SetTextureStageState(0, type, value), D3D_OK);
        D3DXMATRIX projection;
        // Bottom is HEIGHT and top is 0, so y runs down the screen: (0, 0) lands at the top left
        // corner of clip space, (-1, 1), and (32, 24) at (1, -1). The depth range of -8000 to 8000
        // puts z = 0 in its middle.
        D3DXMatrixOrthoOffCenterLH(&projection, 0, WIDTH, HEIGHT, 0, -8000, 8000);
        ASSERT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
        ASSERT_EQ(m_device->SetVertexShader(FRAME_FVF), D3D_OK);
    }

    /// Draws one triangle list of _vertices (with the given 16-bit indices) inside a scene.
    void draw(const std::vector<sVertex>& _vertices, const std::vector<std::uint16_t>& _indices)
    {
        IDirect3DVertexBuffer8* vertices = nullptr;
        ASSERT_EQ(m_device->CreateVertexBuffer(UINT(_vertices.size() * sizeof(sVertex)),
                                               D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, FRAME_FVF, D3DPOOL_DEFAULT,
                                               &vertices),
                  D3D_OK);
        // Each buffer gets its owner as soon as it is made, so an ASSERT that leaves the function
        // further down still frees it.
        std::unique_ptr<IDirect3DVertexBuffer8> vertex_buffer(vertices);
        IDirect3DIndexBuffer8* indices = nullptr;
        // Two bytes an index, as D3DFMT_INDEX16 says: the six indices of a quad take 12 bytes.
        ASSERT_EQ(m_device->CreateIndexBuffer(UINT(_indices.size() * 2), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                              D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices),
                  D3D_OK);
        std::unique_ptr<IDirect3DIndexBuffer8> index_buffer(indices);
        std::uint8_t* data = nullptr;
        // Offset 0 with size 0 locks the whole buffer. D3DLOCK_DISCARD is meant for buffers made
        // with D3DUSAGE_DYNAMIC, as both are here.
        ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
        std::memcpy(data, _vertices.data(), _vertices.size() * sizeof(sVertex));
        ASSERT_EQ(vertices->Unlock(), D3D_OK);
        ASSERT_EQ(indices->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
        std::memcpy(data, _indices.data(), _indices.size() * 2);
        ASSERT_EQ(indices->Unlock(), D3D_OK);

        // The stride must be the size of one sVertex. The vertex format or shader is not set here,
        // so the draw uses whatever the test selected last.
        ASSERT_EQ(m_device->SetStreamSource(0, vertices, sizeof(sVertex)), D3D_OK);
        ASSERT_EQ(m_device->SetIndices(indices, 0), D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        // The last argument counts triangles: six indices make 6 / 3 = 2. The index count should
        // be a multiple of three, as the division drops a remainder.
        ASSERT_EQ(
            m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, UINT(_vertices.size()), 0, UINT(_indices.size() / 3)),
            D3D_OK);
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
    }

    /// A quad over the pixels _left.._right-1 by _top.._bottom-1, placed as the engine places a windowed sprite
    /// (corners moved up and left by half a pixel), with the whole texture on it.
    void drawQuad(float _left, float _top, float _right, float _bottom, D3DCOLOR _colour)
    {
        // Direct3D 8 has pixel centres at whole coordinates, so the shift puts the edges between
        // pixels. Left 10 and right 17 become 9.5 and 16.5, which takes in the centres 10 to 16;
        // at pixel 10 u is 0.5 / 7, the middle of the first of seven texels. Both triangles run
        // counter-clockwise on screen, which shows only because the fixture turns culling off.
        draw({{_left - 0.5f, _top - 0.5f, 0, _colour, 0, 0},
              {_right - 0.5f, _top - 0.5f, 0, _colour, 1, 0},
              {_left - 0.5f, _bottom - 0.5f, 0, _colour, 0, 1},
              {_right - 0.5f, _bottom - 0.5f, 0, _colour, 1, 1}},
             {0, 2, 1, 1, 2, 3});
    }

    // A count of 0 with no rectangles means the whole target, or the part inside the scissor
    // rectangle while one is set.
    void clear(D3DCOLOR _colour) { ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, _colour, 0.0f, 0), D3D_OK); }

    /// The back buffer as the screenshot code reads it.
    std::vector<sPixel> readBack()
    {
        // Reads the frame as it stands, with no Present needed first. An empty result means that
        // the surface could not be had or locked; the index y * WIDTH + x holds only for a full
        // one.
        IDirect3DSurface8* raw = nullptr;
        EXPECT_EQ(m_device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &raw), D3D_OK);
        std::unique_ptr<IDirect3DSurface8> surface(raw);
        D3DLOCKED_RECT locked;
        std::vector<sPixel> pixels;
        if (surface == nullptr || FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
            return pixels;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                // Rows are Pitch bytes apart, which may be more than WIDTH * 4. Pixel (3, 2)
                // starts at 2 * Pitch + 12; its fourth byte is unused in this format and is left
                // out.
                const auto* at = static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4;
                pixels.push_back({at[0], at[1], at[2]});
            }
        surface->UnlockRect();
        return pixels;
    }

    unsigned m_samples = 0; // of the window's drawing surface, and the device's multisample type
    HWND m_hwnd = nullptr;
    std::unique_ptr<IDirect3D8> m_d3d;
    std::unique_ptr<IDirect3DDevice8> m_device;
    // What gl::reportedErrors() gave when the device had just been made; TearDown expects the same
    // value.
    std::uint32_t m_errors = 0;
};

// The level is set in the constructor because SetUp reads it, and GoogleTest constructs the
// fixture before it calls SetUp.
class GlDeviceMultisampled : public GlDevice
{
protected:
    GlDeviceMultisampled() { m_samples = 4; }
};

// Mesa's software renderer gives such a surface its samples but draws no partly covered pixel on it, so
// what is checked here is what reaches OpenGL: the surface's samples and the switch that uses them.
TEST_F(GlDevice, LeavesMultisamplingOffUnlessAsked)
{
    // OpenGL starts with this switch on, so a false here means that the device turned it off.
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
}

TEST_F(GlDeviceMultisampled, DrawsWithTheSamplesOfItsWindow)
{
    GLint buffers = 0, samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(buffers, 1);
    // At least, and not exactly, four: OpenGL may give a surface more samples than were asked for.
    EXPECT_GE(samples, 4);
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    // Only levels up to the surface's are taken.
    EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                                D3DMULTISAMPLE_2_SAMPLES),
              D3D_OK);
    EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                                D3DMULTISAMPLE_16_SAMPLES),
              D3DERR_NOTAVAILABLE);
}

// Stands outside the fixture because it needs a window made with a level of its own. The 64
// samples are a wish: the window is still made, but its surface has none, so even two samples are
// refused and only D3DMULTISAMPLE_NONE is taken. No device is created.
TEST(GlMultisample, AWindowAskingForSamplesNoSurfaceHasIsMadeWithoutThem)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WNDCLASSEX window_class;
    window_class.lpfnWndProc = windowProcedure;
    window_class.lpszClassName = L"sunstones-gl-samples-test";
    ASSERT_NE(RegisterClassEx(&window_class), 0);
    setSurfaceSamples(64);
    const HWND hwnd = CreateWindowEx(0, window_class.lpszClassName, L"test", 0, 0, 0, WIDTH, HEIGHT, nullptr, nullptr,
                                     nullptr, nullptr);
    setSurfaceSamples(0);
    if (hwnd == nullptr)
        GTEST_SKIP() << "no window can be made";
    const std::unique_ptr<IDirect3D8> d3d = createDirect3D8(eDeviceBackend::OpenGL);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                              D3DMULTISAMPLE_2_SAMPLES),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                              D3DMULTISAMPLE_NONE),
              D3D_OK);
    DestroyWindow(hwnd);
    UnregisterClass(L"sunstones-gl-samples-test", nullptr);
}

TEST_F(GlDevice, ClearsToAColourThatReadsBack)
{
    // Alpha FF, red 33, green 66, blue 99; a swap of red and blue on the way in or out would show
    // in the comparison.
    clear(0xFF336699u);
    const std::vector<sPixel> pixels = readBack();
    ASSERT_EQ(pixels.size(), std::size_t{WIDTH * HEIGHT});
    for (const sPixel& pixel : pixels)
        ASSERT_EQ(pixel, (sPixel{0x99, 0x66, 0x33}));

    // The right and bottom edges are exclusive, so this is x 28 to 31 and y 22 to 23. OpenGL
    // counts rows from the bottom, and a rectangle in the bottom corner shows whether y was turned
    // over.
    const D3DRECT corner{WIDTH - 4, HEIGHT - 2, WIDTH, HEIGHT};
    ASSERT_EQ(m_device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF000000u, 0.0f, 0), D3D_OK);
    const std::vector<sPixel> cleared = readBack();
    // Two opposite corners of the rectangle, (31, 23) and (28, 22), then its nearest neighbours
    // outside: (31, 21) above and (27, 23) to the left.
    EXPECT_EQ(cleared[(HEIGHT - 1) * WIDTH + WIDTH - 1], (sPixel{0, 0, 0}));
    EXPECT_EQ(cleared[(HEIGHT - 2) * WIDTH + WIDTH - 4], (sPixel{0, 0, 0}));
    EXPECT_EQ(cleared[(HEIGHT - 3) * WIDTH + WIDTH - 1], (sPixel{0x99, 0x66, 0x33}));
    EXPECT_EQ(cleared[(HEIGHT - 1) * WIDTH + WIDTH - 5], (sPixel{0x99, 0x66, 0x33}));
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(GlDevice, DrawsATextureOneToOneExactly)
{
    // An odd-sized texture whose every texel differs from its neighbours.
    constexpr int TW = 7;
    constexpr int TH = 5;
    IDirect3DTexture8* raw = nullptr;
    ASSERT_EQ(m_device->CreateTexture(TW, TH, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &raw), D3D_OK);
    std::unique_ptr<IDirect3DTexture8> texture(raw);
    // Blue grows by 30 with x and green by 40 with y, so a flipped, swapped or shifted picture
    // gives different numbers. Texel (2, 1) has blue 65, green 47 and red 64. Red reaches at most
    // 242, so the mask changes nothing at this size.
    const auto texel = [](int _x, int _y) { return sPixel{_x * 30 + 5, _y * 40 + 7, (_x * 7 + _y * 50) & 0xFF}; };
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x)
        {
            auto* at = static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4;
            const sPixel p = texel(x, y);
            at[0] = std::uint8_t(p.blue);
            at[1] = std::uint8_t(p.green);
            at[2] = std::uint8_t(p.red);
            // Full alpha, or the alpha test and the blending that the fixture turns on would
            // change the colour.
            at[3] = 0xFF;
        }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

    clear(0xFF000000u);
    ASSERT_EQ(m_device->SetTexture(0, texture.get()), D3D_OK);
    // Seven by five pixels for seven by five texels, in white, so each pixel has to equal its
    // texel with no tolerance.
    drawQuad(10, 6, 10 + TW, 6 + TH, 0xFFFFFFFFu);

    const std::vector<sPixel> pixels = readBack();
    ASSERT_EQ(pixels.size(), std::size_t{WIDTH * HEIGHT});
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            const bool inside = x >= 10 && x < 10 + TW && y >= 6 && y < 6 + TH;
            const sPixel expected = inside ? texel(x - 10, y - 6) : sPixel{0, 0, 0};
            ASSERT_EQ(pixels[y * WIDTH + x], expected) << "at " << x << ", " << y;
        }
}

TEST_F(GlDevice, DrawsWhatAVertexShaderComputes)
{
    // oPos = v0 times the projection (its columns as c0..c3), oD0 = v5.
    using namespace Platform::detail;
    // Follows sVertex member by member. D3DVSDE_DIFFUSE is input register 5, which is why the
    // shader reads its colour from v5; the texture coordinates are declared but not read.
    const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
                                 D3DVSD_REG(D3DVSDE_TEXCOORD0, D3DVSDT_FLOAT2), D3DVSD_END()};
    // M4x4 takes the dot product of v0 with each of c0 to c3. The position has three floats and
    // gets w = 1, so the projection's translation counts as well.
    const DWORD function[] = {vs::VERSION_1_1,
                              vs::M4x4, vs::destination(vs::RASTER, 0), vs::source(vs::INPUT, 0), vs::source(vs::CONST, 0),
                              vs::MOV, vs::destination(vs::COLOUR, 0), vs::source(vs::INPUT, 5),
                              vs::END};
    DWORD shader = 0;
    ASSERT_EQ(m_device->CreateVertexShader(declaration, function, &shader, 0), D3D_OK);
    D3DXMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, 0, WIDTH, HEIGHT, 0, -8000, 8000);
    D3DXMATRIX columns;
    // D3DX multiplies a row vector by a matrix, so each output component is a dot product with a
    // column. A constant register holds one row of what is passed, hence the transpose; four
    // registers take the whole matrix.
    D3DXMatrixTranspose(&columns, &projection);
    ASSERT_EQ(m_device->SetVertexShaderConstant(0, &columns, 4), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &columns), D3D_OK); // must not apply twice
    // The handle takes the place of the FRAME_FVF code that the fixture set. The quad's draw
    // leaves it alone, so the shader is what runs.
    ASSERT_EQ(m_device->SetVertexShader(shader), D3D_OK);

    clear(0xFF000000u);
    drawQuad(4, 2, 12, 10, 0xFFFF0000u);
    const std::vector<sPixel> pixels = readBack();
    ASSERT_EQ(pixels.size(), std::size_t{WIDTH * HEIGHT});
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 10;
            ASSERT_EQ(pixels[y * WIDTH + x], inside ? (sPixel{0, 0, 255}) : (sPixel{0, 0, 0})) << x << ", " << y;
        }
    EXPECT_EQ(m_device->DeleteVertexShader(shader), D3D_OK);
}

TEST_F(GlDevice, DrawsSkinnedVerticesWhereTheirBonesPutThem)
{
    using sSkinned = sSkinnedVertex;
    const DWORD fvf = SKINNED_FVF;
    // The three weights 0, 1, 0 leave 1 - 1 = 0 for the fourth bone, and the indices 0, 1, 0, 0
    // pair the weight of 1 with bone 1. The corner is moved by half a pixel here, since drawQuad
    // is not used.
    const auto corner = [](float _x, float _y) { return sSkinned{_x - 0.5f, _y - 0.5f, 0, {0, 1, 0}, {0, 1, 0, 0}, 0, 0, -1, 0, 0}; };
    const sSkinned quad[] = {corner(0, 0), corner(6, 0), corner(0, 4), corner(6, 4)};
    const std::uint16_t order[] = {0, 2, 1, 1, 2, 3};
    IDirect3DVertexBuffer8* raw_vertices = nullptr;
    ASSERT_EQ(m_device->CreateVertexBuffer(sizeof quad, 0, fvf, D3DPOOL_MANAGED, &raw_vertices), D3D_OK);
    std::unique_ptr<IDirect3DVertexBuffer8> vertices(raw_vertices);
    IDirect3DIndexBuffer8* raw_indices = nullptr;
    ASSERT_EQ(m_device->CreateIndexBuffer(sizeof order, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &raw_indices), D3D_OK);
    std::unique_ptr<IDirect3DIndexBuffer8> indices(raw_indices);
    std::uint8_t* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, quad, sizeof quad);
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, order, sizeof order);
    ASSERT_EQ(indices->Unlock(), D3D_OK);

    // Vectors are rows in D3DX, so the translation stands in the matrix's last row.
    D3DXMATRIX bone;
    D3DXMatrixIdentity(&bone);
    bone(3, 0) = 20; // every vertex hangs on bone 1, which moves 20 pixels right and 10 down
    bone(3, 1) = 10;
    // Only bone 1 gets a matrix; the other weights are 0, so the other bones add nothing to the
    // position.
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLDMATRIX(1), &bone), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_3WEIGHTS), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1), D3D_OK);
    // Takes the place of FRAME_FVF, whose vertices carry no weights or bone indices.
    ASSERT_EQ(m_device->SetVertexShader(fvf), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, vertices.get(), sizeof(sSkinned)), D3D_OK);
    ASSERT_EQ(m_device->SetIndices(indices.get(), 0), D3D_OK);
    clear(0xFF000000u);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);

    const std::vector<sPixel> pixels = readBack();
    ASSERT_EQ(pixels.size(), std::size_t{WIDTH * HEIGHT});
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            // The 6 by 4 quad at the origin moves to x 20 to 25 and y 10 to 13. Without the bone
            // it would show at the top left, where black is expected.
            const bool inside = x >= 20 && x < 26 && y >= 10 && y < 14;
            ASSERT_EQ(pixels[y * WIDTH + x], inside ? (sPixel{255, 255, 255}) : (sPixel{0, 0, 0})) << x << ", " << y;
        }
}

TEST_F(GlDevice, BlendsAndTestsAlphaAsTheStatesSay)
{
    struct sCase
    {
        const char* what;
        DWORD blend;
        DWORD alpha_ref;
        D3DCOLOR colour;
        sPixel expected; // over opaque blue
    };
    // Alpha 0x80 is 128 of 255, so red comes to about 128 and the blue below keeps about 127.
    // Against a reference of 0x80 the test 128 > 128 fails and blue stays; against 0x7F, 128 > 127
    // passes. With blending off the alpha is still tested, but red is then written in full.
    const sCase cases[] = {
        {"half red over blue mixes", 1, 0, 0x80FF0000u, {127, 0, 128}},
        {"fully transparent is not drawn", 1, 0, 0x00FF0000u, {255, 0, 0}},
        {"alpha at the reference fails the greater-than test", 1, 0x80, 0x80FF0000u, {255, 0, 0}},
        {"alpha above the reference passes", 1, 0x7F, 0x80FF0000u, {127, 0, 128}},
        {"blending off replaces", 0, 0, 0x80FF0000u, {0, 0, 255}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both states are set in every round, since the one before may have changed them.
        ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, c.alpha_ref), D3D_OK);
        clear(0xFF0000FFu);
        drawQuad(4, 4, 12, 12, c.colour); // untextured: the diffuse colour alone
        const std::vector<sPixel> pixels = readBack();
        ASSERT_FALSE(pixels.empty());
        const sPixel got = pixels[8 * WIDTH + 8];
        // One step of tolerance, because OpenGL implementations may round a blend differently; the
        // pixel outside the quad is not blended and must match exactly.
        EXPECT_NEAR(got.red, c.expected.red, 1) << got;
        EXPECT_NEAR(got.green, c.expected.green, 1) << got;
        EXPECT_NEAR(got.blue, c.expected.blue, 1) << got;
        EXPECT_EQ(pixels[2 * WIDTH + 2], (sPixel{255, 0, 0})); // outside the quad
    }
}

TEST_F(GlDevice, CullsByTheWindingSeenOnScreen)
{
    // On screen (y down) top-left, top-right, bottom-left runs clockwise; the reverse order runs counter-clockwise.
    const std::vector<sVertex> corners = {
        {0, 0, 0, 0xFFFFFFFFu, 0, 0}, {WIDTH, 0, 0, 0xFFFFFFFFu, 0, 0}, {0, HEIGHT, 0, 0xFFFFFFFFu, 0, 0}};
    // D3DCULL_CCW drops what looks counter-clockwise, so the order 0, 1, 2 stays and 0, 2, 1 goes;
    // D3DCULL_CW does the reverse. D3DCULL_NONE is tried with the order that D3DCULL_CCW drops.
    const struct
    {
        DWORD cull;
        std::vector<std::uint16_t> order;
        bool drawn;
    } cases[] = {
        {D3DCULL_CCW, {0, 1, 2}, true}, {D3DCULL_CCW, {0, 2, 1}, false}, {D3DCULL_CW, {0, 1, 2}, false},
        {D3DCULL_CW, {0, 2, 1}, true},  {D3DCULL_NONE, {0, 2, 1}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "cull " << c.cull << " order " << c.order[1] << c.order[2]);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, c.cull), D3D_OK);
        clear(0xFF000000u);
        draw(corners, c.order);
        const std::vector<sPixel> pixels = readBack();
        ASSERT_FALSE(pixels.empty());
        // Pixel (2, 2) lies well inside the triangle, so the half-pixel shift can be left out of
        // the corners.
        EXPECT_EQ(pixels[2 * WIDTH + 2], (c.drawn ? sPixel{255, 255, 255} : sPixel{0, 0, 0}));
    }
}
} // namespace

namespace
{
TEST_F(GlDevice, AddressesTexturesBeyondTheEdgeAsTheStageSays)
{
    // Two texels, red then green, stretched over u 0..2 on four pixels: each pixel samples one half-texel step.
    IDirect3DTexture8* raw = nullptr;
    ASSERT_EQ(m_device->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &raw), D3D_OK);
    std::unique_ptr<IDirect3DTexture8> texture(raw);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Each texel is blue, green, red, alpha. There is a single row, so the copy needs no regard
    // for the pitch.
    const std::uint8_t texels[8] = {0, 0, 255, 255, 0, 255, 0, 255};
    std::memcpy(locked.pBits, texels, sizeof texels);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, texture.get()), D3D_OK);

    const sPixel red{0, 0, 255};
    const sPixel green{0, 255, 0};
    // The four pixel centres sample u at 0.25, 0.75, 1.25 and 1.75. Wrapping turns the last two
    // into 0.25 and 0.75, mirroring into 0.75 and 0.25, and clamping holds both at the edge, which
    // is the green texel.
    const struct
    {
        DWORD address;
        std::array<sPixel, 4> row;
    } cases[] = {
        {D3DTADDRESS_WRAP, {red, green, red, green}},
        {D3DTADDRESS_MIRROR, {red, green, green, red}},
        {D3DTADDRESS_CLAMP, {red, green, green, green}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "address " << c.address);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ADDRESSU, c.address), D3D_OK);
        clear(0xFF000000u);
        // Drawn with its own vertices because drawQuad stops at u = 1. The quad covers only the
        // first four pixels of the top row.
        draw({{-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, 0},
              {3.5f, -0.5f, 0, 0xFFFFFFFFu, 2, 0},
              {-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 1},
              {3.5f, 0.5f, 0, 0xFFFFFFFFu, 2, 1}},
             {0, 2, 1, 1, 2, 3});
        const std::vector<sPixel> pixels = readBack();
        ASSERT_FALSE(pixels.empty());
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[x], c.row[x]) << "pixel " << x;
    }
}
} // namespace

namespace
{
TEST_F(GlDevice, LightsADirectionalLightOnTheSideItShinesOn)
{
    // A quad facing the viewer (normal towards -z, as Direct3D's left-handed view looks along +z), red
    // material, no ambient light.
    struct sLitVertex
    {
        float x, y, z, nx, ny, nz;
    };
    // In the order of a triangle strip: top left, top right, bottom left, bottom right make two
    // triangles without indices.
    const sLitVertex quad[] = {{2, 2, 0, 0, 0, -1}, {30, 2, 0, 0, 0, -1}, {2, 22, 0, 0, 0, -1}, {30, 22, 0, 0, 0, -1}};
    IDirect3DVertexBuffer8* raw = nullptr;
    ASSERT_EQ(m_device->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_NORMAL, D3DPOOL_MANAGED,
                                           &raw),
              D3D_OK);
    std::unique_ptr<IDirect3DVertexBuffer8> buffer(raw);
    std::uint8_t* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, quad, sizeof quad);
    buffer->Unlock();

    D3DMATERIAL8 material;
    // The vertices have no colour of their own, so what is seen is the light's white times this
    // red.
    material.Diffuse = {1, 0, 0, 1};
    ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
    // The fixture turns lighting off. With the ambient light at 0, a face that the light misses
    // comes out black.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, 1), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_AMBIENT, 0), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, buffer.get(), sizeof(sLitVertex)), D3D_OK);

    const struct
    {
        const char* name;
        float direction_z; // the way the light travels
        // The brightness is the dot product of the normal and the reversed light direction, held
        // at 0 or above. Normal z is -1: a direction of 1 gives 1 and full red, a direction of -1
        // gives -1 and so black.
        sPixel centre;
    } cases[] = {{"a light travelling into the screen lights the face", 1.0f, {0, 0, 255}},
                 {"a light from behind leaves it dark", -1.0f, {0, 0, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        D3DLIGHT8 light;
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 1};
        light.Direction = {0, 0, c.direction_z};
        ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
        ASSERT_EQ(m_device->LightEnable(0, true), D3D_OK);
        clear(0xFF000000u);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
        const std::vector<sPixel> pixels = readBack();
        ASSERT_EQ(pixels.size(), std::size_t{WIDTH * HEIGHT});
        EXPECT_EQ(pixels[12 * WIDTH + 16], c.centre);
    }
}
} // namespace

namespace
{
TEST_F(GlDevice, PrintsTextInTheSystemFont)
{
    HFONT face = CreateFontW(16, 0, 0, 0, FW_BOLD, false, false, false, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Curier New");
    ID3DXFont* raw = nullptr;
    ASSERT_EQ(D3DXCreateFont(m_device.get(), face, &raw), D3D_OK);
    std::unique_ptr<ID3DXFont> font(raw);
    clear(0xFF000000u);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    RECT area{0, 0, WIDTH, HEIGHT};
    // The length -1 means that the text ends at its null character. The return value is the height
    // of the text, with 0 for a failure.
    EXPECT_GT(font->DrawTextW(L"W", -1, &area, DT_LEFT, 0xFFFFFFFFu), 0);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    const std::vector<sPixel> pixels = readBack();
    // Counts only fully white pixels, so softened glyph edges are left out. The bounds are loose
    // because the glyph's exact shape depends on the font that the system supplies.
    int lit = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (pixels[y * WIDTH + x] == sPixel{255, 255, 255})
            {
                ++lit;
                EXPECT_LT(x, 18) << "one glyph, at the left";
            }
    EXPECT_GT(lit, 10);
    DWORD blend = 0;
    // In spite of the variable's name this reads the alpha test state, which the fixture set to 1;
    // drawing text must not leave it changed.
    m_device->GetRenderState(D3DRS_ALPHATESTENABLE, &blend);
    EXPECT_EQ(blend, 1u) << "the states are put back";
    DeleteObject(face);
}
} // namespace

TEST_F(GlDevice, AKeptBackBufferRedrawsOnlyInsideTheScissorRectangleAndKeepsTheRest)
{
    const RECT part{4, 3, 12, 9};
    // The device still has the fixture's discarding swap effect at this point, so this check has
    // to come before the Reset.
    EXPECT_EQ(m_device->SetScissorRect(&part), D3DERR_NOTAVAILABLE) << "a discarded back buffer cannot be kept";

    D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = WIDTH;
    parameters.BackBufferHeight = HEIGHT;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_COPY;
    parameters.hDeviceWindow = m_hwnd;
    parameters.Windowed = true;
    ASSERT_EQ(m_device->Reset(&parameters), D3D_OK);
    setUpLikeTheEngine();
    // Its left edge, 12, lies beyond its right edge, 4.
    const RECT backwards{12, 3, 4, 9};
    EXPECT_EQ(m_device->SetScissorRect(&backwards), D3DERR_INVALIDCALL);

    // Starts from a full red frame, so each run is independent of what the mode before it left
    // behind. Its ASSERTs leave only the lambda.
    const auto redrawInPart = [&]
    {
        clear(0xFFFF0000u);
        ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // A frame redrawn in part: its clear and its drawing stay inside the rectangle, and the rest is the
        // last frame's, across the Present.
        ASSERT_EQ(m_device->SetScissorRect(&part), D3D_OK);
        clear(0xFF00FF00u);
        // Spans the full height and begins at x = 0, so the scissor rectangle has to cut it on
        // three sides; of its columns only 4 to 7 may change.
        drawQuad(0, 0, 8, HEIGHT, 0xFF0000FFu);
        const D3DRECT corner{10, 0, WIDTH, 4}; // cut to the rectangle: only (10..11, 3) is inside
        ASSERT_EQ(m_device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFFFFFFu, 0.0f, 0), D3D_OK);
        // Lifted before the Present, so that the next full clear reaches the whole target again.
        ASSERT_EQ(m_device->SetScissorRect(nullptr), D3D_OK);
        ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

        const std::vector<sPixel> pixels = readBack();
        ASSERT_EQ(pixels.size(), std::size_t{WIDTH * HEIGHT});
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
                // Inside the rectangle, (5, 3) is blue from the quad, (10, 3) white from the
                // second clear, and (9, 3) and (10, 4) green from the first. Everything outside,
                // such as (3, 3), is still the red of the frame before.
                const sPixel expected = !inside ? sPixel{0, 0, 0xFF}
                                        : x < 8 ? sPixel{0xFF, 0, 0}
                                        : y < 4 && x >= 10 ? sPixel{0xFF, 0xFF, 0xFF}
                                                           : sPixel{0, 0xFF, 0};
                ASSERT_EQ(pixels[y * WIDTH + x], expected) << "at " << x << ", " << y;
            }
    };
    redrawInPart();
    // Through full screen waiting for the vertical blank (a back buffer of the device's own), full screen as
    // the game presents it (at once, the window's own back buffer kept) and back: the window's kept again.
    const struct
    {
        const char* name;
        bool windowed;
        UINT interval;
    } modes[] = {{"full screen, waiting for the vertical blank", false, D3DPRESENT_INTERVAL_DEFAULT},
                 {"full screen, at once", false, D3DPRESENT_INTERVAL_IMMEDIATE},
                 {"back in the window", true, D3DPRESENT_INTERVAL_DEFAULT}};
    for (const auto& mode : modes)
    {
        SCOPED_TRACE(mode.name);
        // Only these two fields change between the modes; the size and the copying swap effect
        // stay as set above.
        parameters.Windowed = mode.windowed;
        parameters.FullScreen_PresentationInterval = mode.interval;
        ASSERT_EQ(m_device->Reset(&parameters), D3D_OK);
        setUpLikeTheEngine();
        redrawInPart();
    }
}

TEST_F(GlDevice, ATextureLockedAgainAfterItsUploadReadsBackWhatItHolds)
{
    IDirect3DTexture8* raw = nullptr;
    ASSERT_EQ(m_device->CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &raw), D3D_OK);
    std::unique_ptr<IDirect3DTexture8> texture(raw);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Texel (x, y) gets blue x * 50, green y * 90 and red 7, so a texel read from the wrong place
    // can be told by its numbers.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4,
                        std::array<std::uint8_t, 4>{std::uint8_t(x * 50), std::uint8_t(y * 90), 7, 0xFF}.data(), 4);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK); // the upload; the system copy may go now

    // A second lock (a font page adding a glyph) sees the texels as they were, and its change is drawn.
    const RECT texel{3, 1, 4, 2};
    // The first round reads what the upload left; the second reads the change that the first round
    // made.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const auto* bytes = static_cast<const std::uint8_t*>(locked.pBits);
        // Byte 4 is the blue of texel (1, 0). The next check reads the green of texel (3, 1): 90
        // as first written, then 200.
        EXPECT_EQ(bytes[4 + 0], 50);
        EXPECT_EQ(bytes[locked.Pitch + 3 * 4 + 1], round == 0 ? 90 : 200);
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        ASSERT_EQ(texture->LockRect(0, &locked, &texel, 0), D3D_OK);
        // With a rectangle locked, pBits points at its first texel, so byte 1 is the green of
        // texel (3, 1).
        static_cast<std::uint8_t*>(locked.pBits)[1] = 200;
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    }
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Size, 4u * 2u * 4u);

    clear(0xFF000000u);
    ASSERT_EQ(m_device->SetTexture(0, texture.get()), D3D_OK);
    drawQuad(0, 0, 4, 2, 0xFFFFFFFFu);
    const std::vector<sPixel> pixels = readBack();
    ASSERT_EQ(pixels.size(), std::size_t{WIDTH * HEIGHT});
    // Texel (1, 0) was left alone while (3, 1) has only its green replaced, which shows that
    // locking one texel keeps the rest of the picture.
    EXPECT_EQ(pixels[0 * WIDTH + 1], (sPixel{50, 0, 7}));
    EXPECT_EQ(pixels[1 * WIDTH + 3], (sPixel{150, 200, 7}));
}
