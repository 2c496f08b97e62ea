/*
 * Checks the recording Direct3D 8 device: what it answers, what it logs and what it refuses. The
 * fixture creates an adapter and, from it, an 8 x 4 windowed device; a test drives that device
 * through the plain Direct3D interface and reads the outcome back through recording(). Failures
 * are arranged in m_d3d.setup(), which the living device still consults, so a test can change it
 * between two calls. Tests that draw first bind buffers with bindGeometry() or bindQuad(), and a
 * draw is accepted only between BeginScene and EndScene.
 */
#include "platform/d3d8/recording/RecordingDevice.h"

#include "platform/d3d8/Device.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
using namespace Platform;

/// A frame vertex as the engine writes it: position, packed colour, texture coordinates.
struct sVertex
{
    // The field order and the packing are fixed by FRAME_FVF and by the byte offsets the tests
    // read: x at 0, y at 4, z at 8, colour at 12, u at 16, v at 20, 24 bytes in all. Moving a
    // field breaks the draw.read() checks.
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
// Must describe exactly the fields of sVertex. The same code serves as the format of the vertex
// buffer and, passed to SetVertexShader, as the selection of the fixed-function pipeline.
constexpr DWORD FRAME_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Deleter for reference-counted Direct3D objects: they are given back with Release(), not with
// delete. unique_ptr calls it only for a non-null pointer, so no null check is needed here.
template <class T> struct sReleaser
{
    void operator()(T* _object) const { _object->Release(); }
};
// Owns exactly one reference. Wrap a raw pointer in it once, straight after the creating call, or
// the object is released twice.
template <class T> using tOwned = std::unique_ptr<T, sReleaser<T>>;

class RecordingDevice : public ::testing::Test
{
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so a body can rely on m_device
    // being set.
    void SetUp() override
    {
        // The small size keeps the expected numbers short: a row of the back buffer is 8 * 4 = 32
        // bytes, and the log writes a reset as "Reset(8, 4, windowed)".
        m_parameters.BackBufferWidth = 8;
        m_parameters.BackBufferHeight = 4;
        m_parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        m_parameters.BackBufferCount = 1;
        m_parameters.Windowed = true;
        // The automatic depth buffer is why D3DRS_ZENABLE is expected to start as 1 in the test of
        // the defaults.
        m_parameters.EnableAutoDepthStencil = true;
        m_parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        IDirect3DDevice8* device = nullptr;
        ASSERT_EQ(m_d3d.CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     &m_parameters, &device),
                  D3D_OK);
        m_device.reset(device);
        // The adapter has to know the device it made. The check also compares the pointer with the
        // result of the cast in recording().
        ASSERT_EQ(m_d3d.getDevice(), recording());
    }

    // The static_cast checks nothing at run time; it holds because m_device comes from
    // cRecordingDirect3D::CreateDevice. Don't call it after m_device has been reset.
    cRecordingDevice* recording() { return static_cast<cRecordingDevice*>(m_device.get()); }

    /// A vertex buffer holding _vertices and an index buffer holding _indices, both bound.
    void bindGeometry(std::initializer_list<sVertex> _vertices, std::initializer_list<std::uint16_t> _indices)
    {
        // Each buffer goes through a raw pointer because the creating call writes to a plain T**;
        // the owner takes it over only after success. A failed ASSERT leaves just this helper, not
        // the calling test, which then runs on with whatever is bound.
        IDirect3DVertexBuffer8* vertices = nullptr;
        ASSERT_EQ(m_device->CreateVertexBuffer(UINT(_vertices.size() * sizeof(sVertex)), D3DUSAGE_WRITEONLY, FRAME_FVF,
                                               D3DPOOL_MANAGED, &vertices),
                  D3D_OK);
        m_vertices.reset(vertices);
        std::uint8_t* data = nullptr;
        // Offset 0 with size 0 locks the whole buffer.
        ASSERT_EQ(m_vertices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, _vertices.begin(), _vertices.size() * sizeof(sVertex));
        ASSERT_EQ(m_vertices->Unlock(), D3D_OK);

        IDirect3DIndexBuffer8* indices = nullptr;
        // Two bytes for each index, in step with D3DFMT_INDEX16 and the std::uint16_t of the
        // parameter; 6 indices give 12 bytes.
        ASSERT_EQ(m_device->CreateIndexBuffer(UINT(_indices.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                              D3DPOOL_MANAGED, &indices),
                  D3D_OK);
        m_indices.reset(indices);
        ASSERT_EQ(m_indices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, _indices.begin(), _indices.size() * 2);
        ASSERT_EQ(m_indices->Unlock(), D3D_OK);

        // The stride equals the vertex size, so vertex n starts at byte n * 24. Draws stay
        // possible only with both buffers unlocked, which is why the binding comes after the
        // copies.
        ASSERT_EQ(m_device->SetStreamSource(0, m_vertices.get(), sizeof(sVertex)), D3D_OK);
        ASSERT_EQ(m_device->SetIndices(m_indices.get(), 0), D3D_OK);
        ASSERT_EQ(m_device->SetVertexShader(FRAME_FVF), D3D_OK);
    }

    /// A quad of 4 vertices (two triangles) at x 0..10, y 0..20.
    void bindQuad()
    {
        // The two triangles share the edge between vertices 1 and 2. The indices deliberately do
        // not run in vertex order, so a test can tell the order drawn from the order stored: the
        // second element drawn is vertex 2. The last colour has alpha 0x80 to make vertex 3
        // recognisable.
        bindGeometry({{0, 0, 0, 0xFFFF0000u, 0, 0},
                      {10, 0, 0, 0xFF00FF00u, 1, 0},
                      {0, 20, 0, 0xFF0000FFu, 0, 1},
                      {10, 20, 0, 0x80FFFFFFu, 1, 1}},
                     {0, 2, 1, 1, 2, 3});
    }

    // Members are destroyed in reverse order, so the buffers are released first, then the device
    // goes, then the adapter that made it. Keep this order when adding members; a test that wants
    // an object to outlive its device resets m_device by hand.
    cRecordingDirect3D m_d3d;
    D3DPRESENT_PARAMETERS m_parameters;
    // A plain unique_ptr: the device is deleted, not released like the buffers.
    std::unique_ptr<IDirect3DDevice8> m_device;
    tOwned<IDirect3DVertexBuffer8> m_vertices;
    tOwned<IDirect3DIndexBuffer8> m_indices;
};

TEST_F(RecordingDevice, AdapterAnswersFromItsSetup)
{
    // The device already exists at this point; the changed setup affects the questions asked of
    // the adapter from now on.
    m_d3d.setup().display_mode = {1280, 1024, 75, D3DFMT_X8R8G8B8};
    // Replaces the whole list, so D24S8 is no longer offered although the fixture's device was
    // created with it.
    m_d3d.setup().depth_formats = {D3DFMT_D15S1};
    // The limit is inclusive: 2 samples pass and 4 fail, while "none" passes as well.
    m_d3d.setup().max_multisample = D3DMULTISAMPLE_2_SAMPLES;

    D3DDISPLAYMODE mode;
    ASSERT_EQ(m_d3d.GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1280u);
    EXPECT_EQ(mode.Height, 1024u);
    EXPECT_EQ(mode.RefreshRate, 75u);

    const auto depth = [&](D3DFORMAT _format)
    {
        return m_d3d.CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                       D3DRTYPE_SURFACE, _format);
    };
    EXPECT_EQ(depth(D3DFMT_D24S8), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(depth(D3DFMT_D15S1), D3D_OK);

    const auto samples = [&](D3DMULTISAMPLE_TYPE _type)
    { return m_d3d.CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true, _type); };
    EXPECT_EQ(samples(D3DMULTISAMPLE_NONE), D3D_OK);
    EXPECT_EQ(samples(D3DMULTISAMPLE_2_SAMPLES), D3D_OK);
    EXPECT_EQ(samples(D3DMULTISAMPLE_4_SAMPLES), D3DERR_NOTAVAILABLE);

    // Makes the next creation fail with exactly this code. The out pointer starts with a non-null
    // value, so the null seen afterwards must have been written by the failing call.
    m_d3d.setup().create_device_result = D3DERR_NOTAVAILABLE;
    IDirect3DDevice8* second = reinterpret_cast<IDirect3DDevice8*>(&mode); // must be overwritten
    EXPECT_EQ(m_d3d.CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0, &m_parameters, &second),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(second, nullptr);
}

TEST_F(RecordingDevice, StartsFromDirect3DDefaultsAndKeepsWhatIsSet)
{
    // Pairs of a state and the value it must have before anything was set. They are read first,
    // since the calls further down change D3DRS_SRCBLEND.
    const struct
    {
        D3DRENDERSTATETYPE state;
        DWORD initial;
    } defaults[] = {
        {D3DRS_ZENABLE, 1}, // the device has an automatic depth buffer
        {D3DRS_ALPHABLENDENABLE, 0},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_LIGHTING, 1},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
    };
    for (const auto& d : defaults)
    {
        // A value that none of the expected defaults has, so a getter that returns D3D_OK without
        // writing is noticed.
        DWORD value = 12345;
        ASSERT_EQ(m_device->GetRenderState(d.state, &value), D3D_OK);
        EXPECT_EQ(value, d.initial) << d.state;
    }
    DWORD value = 0;
    // Only the first texture stage starts enabled: stage 0 modulates, stage 1 is off.
    ASSERT_EQ(m_device->GetTextureStageState(0, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, DWORD{D3DTOP_MODULATE});
    ASSERT_EQ(m_device->GetTextureStageState(1, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, DWORD{D3DTOP_DISABLE});

    EXPECT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    EXPECT_EQ(m_device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
    D3DXMATRIX projection;
    // Maps x 0..8 and y 0..4, with y pointing down, to clip space: 2 / 8 = 0.25 for x, 2 / (0 - 4)
    // = -0.5 for y, 1 / (1 - -1) = 0.5 for z, and the offsets -1, 1 and 0.5. These are the numbers
    // the log has to show below.
    D3DXMatrixOrthoOffCenterLH(&projection, 0, 8, 4, 0, -1, 1);
    EXPECT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    // Both refused calls use an index outside the valid range: there is no render state 999, and
    // the stages run from 0 to 7. They must leave the state alone but still appear in the log.
    EXPECT_EQ(m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(999), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_DISABLE), D3DERR_INVALIDCALL);

    ASSERT_EQ(m_device->GetRenderState(D3DRS_SRCBLEND, &value), D3D_OK);
    EXPECT_EQ(value, DWORD{D3DBLEND_SRCALPHA});
    ASSERT_EQ(m_device->GetTextureStageState(0, D3DTSS_ADDRESSU, &value), D3D_OK);
    EXPECT_EQ(value, DWORD{D3DTADDRESS_CLAMP});
    D3DXMATRIX kept;
    ASSERT_EQ(m_device->GetTransform(D3DTS_PROJECTION, &kept), D3D_OK);
    EXPECT_EQ(kept, projection);
    // A world matrix that was never set reads as identity rather than failing.
    ASSERT_EQ(m_device->GetTransform(D3DTS_WORLDMATRIX(3), &kept), D3D_OK);
    D3DXMATRIX identity;
    EXPECT_EQ(kept, *D3DXMatrixIdentity(&identity));

    // The complete log in call order. The getters above leave no entry, constants appear by name,
    // an unknown state appears as its number, and a result is appended only where the call failed.
    // Floats are written in their short form.
    const std::vector<std::string> expected = {
        "SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA)",
        "SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP)",
        "SetTransform(D3DTS_PROJECTION, 0.25 0 0 0 0 -0.5 0 0 0 0 0.5 0 -1 1 0.5 1)",
        "SetRenderState(999, 1) -> D3DERR_INVALIDCALL",
        "SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_DISABLE) -> D3DERR_INVALIDCALL",
    };
    EXPECT_EQ(recording()->calls(), expected);
    // countCalls takes the beginning of an entry, so the accepted call and the refused one are
    // both counted.
    EXPECT_EQ(recording()->countCalls("SetRenderState("), 2u);
}

TEST_F(RecordingDevice, PresentShowsAPartOfTheBackBufferAtItsOwnPlaceOnly)
{
    // The two parts have the same size, 8 x 9, and differ only in x. A refusal of the moved one is
    // thus about its place and not about scaling.
    const RECT part{2, 3, 10, 12};
    const RECT elsewhere{4, 3, 12, 12};
    // Empty because left equals right; the height of 4 does not help.
    const RECT empty{5, 5, 5, 9};
    struct sCase
    {
        const char* what;
        const RECT* source;
        const RECT* destination;
        HRESULT result;
    };
    // The order matters: the one accepted part comes before the refused cases, and the check after
    // the loop relies on that.
    const sCase cases[] = {
        {"all of it", nullptr, nullptr, D3D_OK},
        {"a part at its place", &part, &part, D3D_OK},
        {"a part moved", &part, &elsewhere, D3DERR_INVALIDCALL},
        {"a part to the whole window", &part, nullptr, D3DERR_INVALIDCALL},
        {"the whole back buffer to a part", nullptr, &part, D3DERR_INVALIDCALL},
        {"an empty part", &empty, &empty, D3DERR_INVALIDCALL},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Compared as a difference, so each case stands for itself: an accepted Present adds one
        // and a refused one adds nothing.
        const UINT before = recording()->presentCount();
        EXPECT_EQ(m_device->Present(c.source, c.destination, nullptr, nullptr), c.result);
        EXPECT_EQ(recording()->presentCount(), before + (c.result == D3D_OK ? 1u : 0u));
        if (c.result == D3D_OK)
        {
            // A Present of everything leaves no part, so a null source must read back as an empty
            // optional.
            EXPECT_EQ(recording()->presentedPart().has_value(), c.source != nullptr);
        }
    }
    // Still the part from the second case: the refused calls after it have not overwritten it.
    EXPECT_EQ(recording()->presentedPart()->right, 10);
}

TEST_F(RecordingDevice, LostDeviceWaitsThenResetsToDefaults)
{
    // Moves a state away from its default of 1, so that the end of the test can tell a device that
    // started over from one that kept its state.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // The device passes through two stages. While it is lost, Present, TestCooperativeLevel and
    // Reset all answer D3DERR_DEVICELOST; only after makeResettable() does it report
    // D3DERR_DEVICENOTRESET and accept a Reset.
    recording()->loseDevice();
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_device->Reset(&m_parameters), D3DERR_DEVICELOST); // too early

    recording()->makeResettable();
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // A new width shows that the reset takes over the parameters it is given and rebuilds the back
    // buffer with them.
    m_parameters.BackBufferWidth = 16;
    EXPECT_EQ(m_device->Reset(&m_parameters), D3D_OK);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // One Present before the loss and one after the reset. The Present on the lost device and the
    // early Reset are not counted.
    EXPECT_EQ(recording()->presentCount(), 2u);
    EXPECT_EQ(recording()->resetCount(), 1u);
    EXPECT_EQ(recording()->parameters().BackBufferWidth, 16u);
    EXPECT_EQ(recording()->backBuffer().width, 16u);
    DWORD lighting = 0;
    ASSERT_EQ(m_device->GetRenderState(D3DRS_LIGHTING, &lighting), D3D_OK);
    EXPECT_EQ(lighting, 1u); // a reset device starts over
}

TEST_F(RecordingDevice, FailsResetsAsOftenAsTold)
{
    // A countdown: each failing Reset uses up one, so the third call gets through. The device was
    // created before this line and still sees the new value.
    m_d3d.setup().reset_failures = 2;
    EXPECT_EQ(m_device->Reset(&m_parameters), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->Reset(&m_parameters), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->Reset(&m_parameters), D3D_OK);
    EXPECT_EQ(recording()->countCalls("Reset(8, 4, windowed) -> D3DERR_INVALIDCALL"), 2u);

    // ALWAYS is not counted down, which the 100 calls show. reset_failure picks the code that is
    // returned instead of the D3DERR_INVALIDCALL seen above.
    m_d3d.setup().reset_failures = sRecordingSetup::ALWAYS;
    m_d3d.setup().reset_failure = D3DERR_DEVICELOST;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(m_device->Reset(&m_parameters), D3DERR_DEVICELOST);
    // Only the one successful Reset from the first half counts.
    EXPECT_EQ(recording()->resetCount(), 1u);
}

TEST_F(RecordingDevice, RunsOutOfMemoryOnCreationAndLeavesNoObject)
{
    struct sCase
    {
        const char* what;
        // Failures still to come for objects in the default pool; managed objects neither fail
        // because of it nor depend on it.
        UINT video_memory_failures;
        // Failures still to come for an object in whatever pool, reported as E_OUTOFMEMORY.
        UINT creation_failures;
        D3DPOOL pool;
        HRESULT expected;
    };
    const sCase cases[] = {
        {"default pool out of video memory", 1, 0, D3DPOOL_DEFAULT, D3DERR_OUTOFVIDEOMEMORY},
        {"managed pool unaffected by video memory", 1, 0, D3DPOOL_MANAGED, D3D_OK},
        {"any pool out of memory", 0, 1, D3DPOOL_MANAGED, E_OUTOFMEMORY},
        {"no fault", 0, 0, D3DPOOL_DEFAULT, D3D_OK},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The three kinds are vertex buffer, index buffer and texture. The same expectations hold
        // for each of them.
        for (int kind = 0; kind < 3; ++kind)
        {
            // Set again for every kind, because a failed creation uses up its count. Set once per
            // case, the index buffer and the texture would succeed after the vertex buffer had
            // failed. It also clears what a managed creation left unused.
            m_d3d.setup().video_memory_failures = c.video_memory_failures;
            m_d3d.setup().creation_failures = c.creation_failures;
            IUnknown* made = nullptr;
            HRESULT result = D3D_OK;
            if (kind == 0)
            {
                // Starts as a non-null pointer that is no buffer, so the null expected after a
                // failure has to come from the device. It is never dereferenced.
                IDirect3DVertexBuffer8* buffer = reinterpret_cast<IDirect3DVertexBuffer8*>(this);
                result = m_device->CreateVertexBuffer(96, D3DUSAGE_DYNAMIC, FRAME_FVF, c.pool, &buffer);
                made = buffer;
            }
            else if (kind == 1)
            {
                IDirect3DIndexBuffer8* buffer = reinterpret_cast<IDirect3DIndexBuffer8*>(this);
                result = m_device->CreateIndexBuffer(12, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, c.pool, &buffer);
                made = buffer;
            }
            else
            {
                IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(this);
                result = m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, c.pool, &texture);
                made = texture;
            }
            EXPECT_EQ(result, c.expected) << "kind " << kind;
            // Holds both ways: a failure must leave null, and a success must hand out an object.
            EXPECT_EQ(made != nullptr, SUCCEEDED(c.expected)) << "kind " << kind;
            if (made != nullptr)
                made->Release();
        }
    }
    // ALWAYS never runs out.
    m_d3d.setup().video_memory_failures = sRecordingSetup::ALWAYS;
    for (int i = 0; i < 3; ++i)
    {
        IDirect3DVertexBuffer8* buffer = nullptr;
        EXPECT_EQ(m_device->CreateVertexBuffer(96, 0, 0, D3DPOOL_DEFAULT, &buffer), D3DERR_OUTOFVIDEOMEMORY);
    }
    // A failed creation is logged with "null" in place of the object, followed by the error.
    EXPECT_EQ(recording()->countCalls("CreateVertexBuffer(96, 0x00000000, 0x00000000, D3DPOOL_DEFAULT) = null -> "
                                      "D3DERR_OUTOFVIDEOMEMORY"),
              3u);
}

TEST_F(RecordingDevice, LocksOnlyInsideTheBuffer)
{
    IDirect3DVertexBuffer8* raw = nullptr;
    // 48 bytes, which is room for two vertices of 24 bytes.
    ASSERT_EQ(m_device->CreateVertexBuffer(48, 0, FRAME_FVF, D3DPOOL_DEFAULT, &raw), D3D_OK);
    tOwned<IDirect3DVertexBuffer8> buffer(raw);
    std::uint8_t* data = reinterpret_cast<std::uint8_t*>(this);
    // Bytes 40 to 56 run past the end at 48. The refused lock also has to clear the pointer, which
    // was non-null before the call.
    EXPECT_EQ(buffer->Lock(40, 16, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(data, nullptr);
    // An offset beyond the end is refused even though size 0 otherwise means "up to the end".
    EXPECT_EQ(buffer->Lock(49, 0, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL); // nothing locked

    std::uint8_t* whole = nullptr;
    // Buffer locks nest: the second lock succeeds while the first is held, and two Unlock calls
    // are needed. A texture level, further down, does not nest.
    ASSERT_EQ(buffer->Lock(0, 0, &whole, D3DLOCK_DISCARD), D3D_OK);
    ASSERT_EQ(buffer->Lock(24, 0, &data, 0), D3D_OK); // from 24 to the end
    EXPECT_EQ(data, whole + 24);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    D3DVERTEXBUFFER_DESC desc;
    ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 48u);
    EXPECT_EQ(desc.FVF, FRAME_FVF);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);

    IDirect3DTexture8* texture_raw = nullptr;
    // Level count 0 asks for the full chain down to 1 x 1. Each step halves both sides, rounding
    // down but not below 1.
    ASSERT_EQ(m_device->CreateTexture(5, 3, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_raw), D3D_OK);
    tOwned<IDirect3DTexture8> texture(texture_raw);
    EXPECT_EQ(texture->GetLevelCount(), 3u); // 5 x 3, 2 x 1, 1 x 1
    D3DLOCKED_RECT locked;
    // The right edge 6 lies beyond the width of 5.
    const RECT outside{4, 0, 6, 1};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    const RECT inside{1, 2, 3, 3};
    ASSERT_EQ(texture->LockRect(0, &locked, &inside, 0), D3D_OK);
    // The pitch is that of the whole level, 5 pixels * 4 bytes, and not of the locked part, which
    // is 2 pixels wide.
    EXPECT_EQ(locked.Pitch, 20);
    D3DLOCKED_RECT again;
    EXPECT_EQ(texture->LockRect(0, &again, nullptr, 0), D3DERR_INVALIDCALL); // a level locks once
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(texture->LockRect(0, &again, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The part began at x 1, y 2, so its first byte lies 2 rows and 1 pixel, 44 bytes, after the
    // start of the level. The addresses can be compared because both locks reach the same memory.
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits) - static_cast<std::uint8_t*>(again.pBits), 2 * 20 + 1 * 4);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    // The levels are 0 to 2, so 3 is the first one that does not exist.
    EXPECT_EQ(texture->UnlockRect(3), D3DERR_INVALIDCALL);
}

TEST_F(RecordingDevice, KeepsWhatEachDrawReadAndTheStateItUsed)
{
    bindQuad();
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);

    ASSERT_EQ(recording()->draws().size(), 1u);
    // A record holds the vertices in the order drawn, with the indices already resolved.
    // read<T>(n, offset) takes the n-th element drawn, not the n-th vertex of the buffer, and a
    // byte offset inside that vertex.
    const sRecordedDraw& draw = recording()->draws()[0];
    EXPECT_EQ(draw.call, "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2)");
    EXPECT_EQ(draw.indices, (std::vector<UINT>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(draw.elementCount(), 6u);
    EXPECT_EQ(draw.render[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(draw.texture, nullptr);
    EXPECT_EQ(draw.read<float>(1, 0), 0.0f); // second vertex drawn is vertex 2: (0, 20)
    EXPECT_EQ(draw.read<float>(1, 4), 20.0f);
    // Element 5 is vertex 3; its colour is at byte 12 and its u at byte 16.
    EXPECT_EQ(draw.read<D3DCOLOR>(5, 12), 0x80FFFFFFu);
    EXPECT_EQ(draw.read<float>(5, 16), 1.0f);

    // The buffer may change afterwards; the record keeps what was drawn.
    std::uint8_t* data = nullptr;
    ASSERT_EQ(m_vertices->Lock(0, 0, &data, 0), D3D_OK);
    // Overwrites all four vertices with zeros. A record that merely pointed into the buffer would
    // now read 0 instead of 20.
    std::memset(data, 0, 4 * sizeof(sVertex));
    ASSERT_EQ(m_vertices->Unlock(), D3D_OK);
    EXPECT_EQ(recording()->draws()[0].read<float>(1, 4), 20.0f);
}

TEST_F(RecordingDevice, RefusesDrawsThatWouldReadOutsideTheirBuffers)
{
    // Four vertices and nine indices, so three triangles, of which only the first two can be
    // drawn.
    bindGeometry({{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}},
                 {0, 1, 2, 2, 1, 3, 3, 1, 4}); // the last triangle names a fifth vertex
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    const struct
    {
        const char* what;
        // Added to each index before the vertex is fetched: with base 1 the indices 0 to 3 mean
        // vertices 1 to 4, and vertex 4 is past the buffer.
        UINT base_vertex;
        // The indices used must lie in min_index .. min_index + vertex_count - 1. With minimum 1
        // and count 3 that is 1 to 3, so the 0 in the first triangle is refused. A list reads 3
        // indices per primitive: start 6 with 2 primitives needs 12 indices where there are 9.
        UINT min_index, vertex_count, start_index, primitives;
        HRESULT expected;
    } cases[] = {
        {"the first two triangles", 0, 0, 4, 0, 2, D3D_OK},
        {"an index past the vertex count", 0, 0, 4, 0, 3, D3DERR_INVALIDCALL},
        {"an index below the minimum", 0, 1, 3, 0, 1, D3DERR_INVALIDCALL},
        {"a vertex range past the buffer", 0, 0, 5, 0, 3, D3DERR_INVALIDCALL},
        {"indices past the index buffer", 0, 0, 4, 6, 2, D3DERR_INVALIDCALL},
        {"a base vertex pushing past the buffer", 1, 0, 4, 0, 2, D3DERR_INVALIDCALL},
        {"no primitives draws nothing", 0, 0, 4, 0, 0, D3D_OK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The base vertex belongs to SetIndices and not to the draw call, so the index buffer is
        // bound again for each case.
        ASSERT_EQ(m_device->SetIndices(m_indices.get(), c.base_vertex), D3D_OK);
        EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, c.min_index, c.vertex_count, c.start_index,
                                                 c.primitives),
                  c.expected);
    }
    // Two cases succeed, but the one without primitives leaves no record.
    EXPECT_EQ(recording()->draws().size(), 1u);

    ASSERT_EQ(m_device->SetIndices(m_indices.get(), 0), D3D_OK);
    // Strips and fans need two vertices more than primitives: 2 triangles from vertex 0 use all 4
    // vertices, the same strip from vertex 1 would need a fifth, and so would a fan of 3.
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 3), D3DERR_INVALIDCALL);

    std::uint8_t* data = nullptr;
    ASSERT_EQ(m_vertices->Lock(0, 0, &data, 0), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL); // still locked
    ASSERT_EQ(m_vertices->Unlock(), D3D_OK);
    // 12 bytes hold just the position, while FRAME_FVF needs 24.
    ASSERT_EQ(m_device->SetStreamSource(0, m_vertices.get(), 12), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL); // stride below the vertex

    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    // Restores the right stride first, so that the missing scene is the only reason left for the
    // refusal.
    ASSERT_EQ(m_device->SetStreamSource(0, m_vertices.get(), sizeof(sVertex)), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL); // outside a scene
    // The indexed draw and the strip; refused draws leave no record.
    EXPECT_EQ(recording()->draws().size(), 2u);
}

TEST_F(RecordingDevice, ForgetsReleasedObjectsAndOutlivedObjectsStaySafe)
{
    bindQuad();
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(m_device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(recording()->draws().back().texture, texture);
    // Binding a texture does not keep it alive here: this Release ends it, and the device drops it
    // from stage 0. The next draw is accepted and records no texture.
    texture->Release();
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(recording()->draws().back().texture, nullptr);

    // A vertex buffer released while bound is dropped in the same way, but a draw cannot do
    // without its stream.
    m_vertices.reset();
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL); // no stream
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    // The log names objects by kind and number. The texture is the third object created, after the
    // two buffers of bindQuad().
    EXPECT_EQ(recording()->countCalls("SetTexture(0, texture 3)"), 1u);

    // Objects kept past their device refuse to work but release cleanly.
    m_device.reset();
    EXPECT_EQ(m_d3d.getDevice(), nullptr);
    std::uint8_t* data = nullptr;
    EXPECT_EQ(m_indices->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(data, nullptr);
    m_indices.reset();
}

TEST_F(RecordingDevice, StateBlocksRestoreWhatWasCapturedAndForgetReleasedObjects)
{
    bindQuad();
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(m_device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // Set before the block is created, so the block holds this value and not the default.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    DWORD token = 0;
    ASSERT_EQ(m_device->CreateStateBlock(D3DSBT_ALL, &token), D3D_OK);
    EXPECT_NE(token, 0u);
    ASSERT_EQ(m_device->SetTexture(0, texture), D3D_OK);
    // Captures again, now with the texture bound. Without this the block would hold the empty
    // stage from its creation, and applying it would bind nothing.
    ASSERT_EQ(m_device->CaptureStateBlock(token), D3D_OK);

    // Changes one value of each sort, so the block has something to restore: a render state, a
    // stage state, the texture and the stream.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, nullptr, 0), D3D_OK);
    // The scene is opened after the capture. Applying the block must not put back the "outside a
    // scene" of that moment.
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->ApplyStateBlock(token), D3D_OK);

    const auto& state = recording()->state();
    EXPECT_EQ(state.render[D3DRS_SRCBLEND], DWORD(D3DBLEND_SRCALPHA));
    // Never set explicitly before the capture, so the default came from the block.
    EXPECT_EQ(state.stage[0][D3DTSS_COLOROP], DWORD(D3DTOP_MODULATE));
    EXPECT_NE(state.textures[0], nullptr);
    EXPECT_NE(state.stream, nullptr);
    EXPECT_TRUE(state.in_scene); // the scene bracket is no state
    EXPECT_EQ(recording()->countCalls("ApplyStateBlock(" + std::to_string(token) + ")"), 1u);

    // A texture released while the block holds it is not bound again.
    texture->Release();
    ASSERT_EQ(m_device->ApplyStateBlock(token), D3D_OK);
    EXPECT_EQ(recording()->state().textures[0], nullptr);

    ASSERT_EQ(m_device->DeleteStateBlock(token), D3D_OK);
    // A deleted token is no longer known, so both applying and deleting it again are refused.
    EXPECT_EQ(m_device->ApplyStateBlock(token), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DeleteStateBlock(token), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateStateBlock(D3DSTATEBLOCKTYPE(7), &token), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
}

TEST_F(RecordingDevice, ClearPaintsTheBackBufferThatTheSurfaceReadsBack)
{
    // No rectangles means the whole target.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF102030u, 0.0f, 0),
              D3D_OK);
    // Left, top, right, bottom, with right and bottom excluded: the pixels x 6 to 7 and y 2 to 3.
    const D3DRECT corner{6, 2, 8, 4};
    // Alpha is 0 here, yet the pixels must read back as 0xFF, since the back buffer format
    // X8R8G8B8 carries no alpha.
    ASSERT_EQ(m_device->Clear(1, &corner, D3DCLEAR_TARGET, 0x00405060u, 0.0f, 0), D3D_OK);
    // Promises one rectangle but passes none.
    EXPECT_EQ(m_device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0), D3DERR_INVALIDCALL);

    IDirect3DSurface8* raw = nullptr;
    ASSERT_EQ(m_device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &raw), D3D_OK);
    tOwned<IDirect3DSurface8> surface(raw);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.Pitch, 32);
    // Takes locked by reference, so it follows every later LockRect. Coordinates count from the
    // start of the locked area, not of the surface.
    const auto pixel = [&](int _x, int _y)
    {
        const auto* at = static_cast<const std::uint8_t*>(locked.pBits) + _y * locked.Pitch + _x * 4;
        return std::vector<int>{at[0], at[1], at[2], at[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0x30, 0x20, 0x10, 0xFF})); // blue, green, red, opaque
    // Just left of the corner, so it keeps the first colour.
    EXPECT_EQ(pixel(5, 3), (std::vector<int>{0x30, 0x20, 0x10, 0xFF}));
    EXPECT_EQ(pixel(6, 2), (std::vector<int>{0x60, 0x50, 0x40, 0xFF}));
    EXPECT_EQ(pixel(7, 3), (std::vector<int>{0x60, 0x50, 0x40, 0xFF}));
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);

    const RECT part{6, 2, 8, 4};
    ASSERT_EQ(surface->LockRect(&locked, &part, D3DLOCK_READONLY), D3D_OK);
    // Pixel (0, 0) of the locked part is pixel (6, 2) of the surface.
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0x60, 0x50, 0x40, 0xFF}));
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);

    // A later clear of the whole buffer covers the corner too; a lock reads the buffer as it is now.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF708090u, 0.0f, 0), D3D_OK);
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0x90, 0x80, 0x70, 0xFF}));
    EXPECT_EQ(pixel(7, 3), (std::vector<int>{0x90, 0x80, 0x70, 0xFF}));
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);
}

TEST(Direct3DCreate8, AsksTheInstalledFactoryOrRefusesAnotherVersion)
{
    // The version is checked against D3D_SDK_VERSION; a caller built for another one gets null.
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION + 1), nullptr);

    cRecordingDirect3D* made = nullptr;
    // The factory writes to the local variable made through a reference, so it must not stay
    // installed beyond this test.
    setDirect3DFactory(
        [&]
        {
            auto d3d = std::make_unique<cRecordingDirect3D>();
            made = d3d.get();
            return d3d;
        });
    const std::unique_ptr<IDirect3D8> d3d = Direct3DCreate8(D3D_SDK_VERSION);
    // The factory is global state. It is removed before the checks, so it is gone whatever they
    // find.
    setDirect3DFactory({});
    EXPECT_NE(d3d, nullptr);
    // The caller gets the very object the factory made, not a wrapper around it.
    EXPECT_EQ(d3d.get(), made);
}
} // namespace

namespace
{
TEST_F(RecordingDevice, KeepsLightsByIndexAndRefusesLightsWithoutAType)
{
    D3DLIGHT8 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    light.Direction = {0.0f, -1.0f, 0.0f};
    // Index 5 is used with no lights below it: lights are kept by index and need not be set in
    // order.
    ASSERT_EQ(m_device->SetLight(5, &light), D3D_OK);
    ASSERT_EQ(m_device->LightEnable(5, true), D3D_OK);
    D3DLIGHT8 kept;
    ASSERT_EQ(m_device->GetLight(5, &kept), D3D_OK);
    EXPECT_EQ(kept.Direction.y, -1.0f);
    EXPECT_EQ(kept.Diffuse.g, 0.5f);
    bool enabled = false;
    ASSERT_EQ(m_device->GetLightEnable(5, &enabled), D3D_OK);
    EXPECT_TRUE(enabled);

    // A light enabled before it was set is Direct3D's default: white, directional along +z.
    ASSERT_EQ(m_device->LightEnable(2, true), D3D_OK);
    ASSERT_EQ(m_device->GetLight(2, &kept), D3D_OK);
    EXPECT_EQ(kept.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(kept.Direction.z, 1.0f);

    D3DLIGHT8 untyped; // type 0, as a light whose "type" key is missing
    EXPECT_EQ(m_device->SetLight(0, &untyped), D3DERR_INVALIDCALL);
    // The refused SetLight has not created a light 0, so reading it fails too. kept still holds
    // light 2 and is not looked at again.
    EXPECT_EQ(m_device->GetLight(0, &kept), D3DERR_INVALIDCALL);
    // Only the beginning of the entry is compared, so the rest of the light's description may
    // change.
    EXPECT_EQ(recording()->countCalls("SetLight(0, no type"), 1u);
    EXPECT_EQ(recording()->countCalls("LightEnable(5, TRUE)"), 1u);
}
} // namespace
