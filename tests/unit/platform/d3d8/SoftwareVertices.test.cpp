/*
 * Checks vertex processing done in software, in two layers. The VertexShader tests assemble token
 * streams with small helpers, hand them to cVertexShader::create() and run the result on one
 * vertex, comparing the output registers with values worked out by hand. The
 * SoftwareVertexProcessing tests go through the device: they bind a buffer, draw a triangle list
 * and read the processed vertices from the record of the draw. There a shader yields clip-space
 * positions, blending yields positions that are not in clip space, and a plain draw yields no
 * processed vertices.
 */
#include "platform/d3d8/Device.h"
#include "platform/d3d8/detail/VertexShader.h"
#include "platform/d3d8/recording/RecordingDevice.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"

#include "SkinnedVertex.h"
#include "tests/unit/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using namespace Platform;
using namespace Platform::detail;

// Lays out sSpriteVertex for a shader: v0 is the position, v5 the colour, v7 the texture
// coordinates, packed in this order from byte 0. It has five tokens including the end, a number
// the copies in the refusal test repeat.
const DWORD SPRITE_DECLARATION[] = {D3DVSD_STREAM(0), D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3),
                                    D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
                                    D3DVSD_REG(D3DVSDE_TEXCOORD0, D3DVSDT_FLOAT2), D3DVSD_END()};

// Must match SPRITE_DECLARATION field by field: 12 + 4 + 8 = 24 bytes.
struct sSpriteVertex
{
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

/// A function: the version token, the instructions, the end token.
std::vector<DWORD> program(std::initializer_list<std::vector<DWORD>> _instructions)
{
    // Each instruction is one list: the opcode, the destination, then the sources. For example
    // {MOV, OT0, c(0)} adds three tokens. Nothing is checked here, so a test can build a faulty
    // function too.
    std::vector<DWORD> tokens{vs::VERSION_1_1};
    for (const std::vector<DWORD>& instruction : _instructions)
        tokens.insert(tokens.end(), instruction.begin(), instruction.end());
    tokens.push_back(vs::END);
    return tokens;
}

// Source operand for a temporary register. r() and c() read, while rd() and OT0 write; the two
// sorts of token are not interchangeable.
DWORD r(DWORD _n, DWORD _swizzle = vs::IDENTITY_SWIZZLE, DWORD _modifier = 0)
{
    return vs::source(vs::TEMP, _n, _swizzle, _modifier);
}
DWORD c(DWORD _n, DWORD _swizzle = vs::IDENTITY_SWIZZLE)
{
    return vs::source(vs::CONST, _n, _swizzle);
}
// The output most cases write to, with all four components, because runOnce() returns it.
const DWORD OT0 = vs::destination(vs::TEXTURE, 0);
DWORD rd(DWORD _n)
{
    return vs::destination(vs::TEMP, _n);
}
// Spreads one component over all four. RCP, RSQ, EXPP and their like read a single scalar, and
// this chooses which: replicate(0) stands for x.
DWORD replicate(DWORD _component)
{
    return vs::swizzle(_component, _component, _component, _component);
}

/// Runs _function on one sprite vertex with constants c0 = _c0 and c1 = _c1 and returns oT0.
tFloat4 runOnce(const std::vector<DWORD>& _function, tFloat4 _c0, tFloat4 _c1 = {0, 0, 0, 0})
{
    const std::optional<cVertexShader> shader = cVertexShader::create(SPRITE_DECLARATION, _function.data());
    // EXPECT with an explicit return, because the ASSERT macros can only be used in functions that
    // return void. A refused function gives zeros.
    EXPECT_TRUE(shader.has_value());
    if (!shader)
        return {};
    // The full register file, four floats each, zeroed so that registers a case does not set read
    // as 0. c1 therefore starts at float 4.
    std::vector<float> constants(vs::CONSTANTS * 4, 0.0f);
    std::copy(_c0.begin(), _c0.end(), constants.begin());
    std::copy(_c1.begin(), _c1.end(), constants.begin() + 4);
    const sSpriteVertex vertex{1, 2, 3, 0x80FF4000u, 0.25f, 0.75f};
    sShaderOutput out;
    shader->run(reinterpret_cast<const std::uint8_t*>(&vertex), constants.data(), vs::CONSTANTS, out);
    return out.textures[0];
}

TEST(VertexShader, ComputesEachInstructionOnKnownInputs)
{
    const float inf = INFINITY;
    // Each case writes oT0 from constants alone. Where several instructions share it, the third
    // argument of vs::destination is the write mask: bit 16 stands for x up to bit 19 for w, so
    // 0x3 << 16 writes x and y and 0xC << 16 writes z and w.
    const struct
    {
        const char* name;
        // Scalar instructions read w when no swizzle is given, hence 1 / 4 for "rcp of the w". RSQ
        // takes the absolute value first, so -16 gives 0.25. FRC subtracts the floor: -1.25 - -2 =
        // 0.75. EXPP of 2.5 gives 2^2, the fraction 0.5, 2^2.5 and 1. LOGP splits 12 into exponent
        // 3 and mantissa 1.5.
        std::vector<DWORD> function;
        // "mul then mad" first makes r0 = {1, 2, 6, 2}, then r0 * c0 + c1 = {2, 5, 20, 8.5}. LIT
        // gives 0.5^2 = 0.25 as its specular term, and 0 when x is negative. M3x2 takes its second
        // row from the next register: c0 . c0 = 14 and c0 . c1 = 3. The relative read turns 1.7
        // into offset 1, so c1 and not c2 is read; offset 500 is outside the registers and gives
        // zeros.
        tFloat4 c0, c1, expected;
    } cases[] = {
        {"mov with swizzle and negate", program({{vs::MOV, OT0, vs::source(vs::CONST, 0, vs::swizzle(3, 2, 1, 0), vs::NEGATE)}}),
         {1, 2, 3, 4}, {}, {-4, -3, -2, -1}},
        {"add", program({{vs::ADD, OT0, c(0), c(1)}}), {1, 2, 3, 4}, {10, 20, 30, 40}, {11, 22, 33, 44}},
        {"sub", program({{vs::SUB, OT0, c(0), c(1)}}), {1, 2, 3, 4}, {10, 20, 30, 40}, {-9, -18, -27, -36}},
        {"mul then mad", program({{vs::MUL, rd(0), c(0), c(1)}, {vs::MAD, OT0, r(0), c(0), c(1)}}), {1, 2, 3, 4},
         {1, 1, 2, 0.5f}, {2, 5, 20, 8.5f}},
        {"rcp of the w", program({{vs::RCP, OT0, c(0)}}), {9, 9, 9, 4}, {}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"rcp of zero", program({{vs::RCP, OT0, c(0, replicate(0))}}), {0, 1, 1, 1}, {}, {inf, inf, inf, inf}},
        {"rsq of a negative", program({{vs::RSQ, OT0, c(0, replicate(1))}}), {0, -16, 0, 0}, {}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"dp3 and dp4", program({{vs::DP3, vs::destination(vs::TEXTURE, 0, 0x3u << 16), c(0), c(1)},
                                 {vs::DP4, vs::destination(vs::TEXTURE, 0, 0xCu << 16), c(0), c(1)}}),
         {1, 2, 3, 4}, {5, 6, 7, 8}, {38, 38, 70, 70}},
        {"min max slt sge", program({{vs::MIN, vs::destination(vs::TEXTURE, 0, 0x1u << 16), c(0), c(1)},
                                     {vs::MAX, vs::destination(vs::TEXTURE, 0, 0x2u << 16), c(0), c(1)},
                                     {vs::SLT, vs::destination(vs::TEXTURE, 0, 0x4u << 16), c(0), c(1)},
                                     {vs::SGE, vs::destination(vs::TEXTURE, 0, 0x8u << 16), c(0), c(1)}}),
         {1, 5, 2, 7}, {3, 4, 2, 7}, {1, 5, 0, 1}},
        {"frc", program({{vs::FRC, OT0, c(0)}}), {1.25f, -1.25f, 3, 0.5f}, {}, {0.25f, 0.75f, 0, 0.5f}},
        {"expp", program({{vs::EXPP, OT0, c(0, replicate(0))}}), {2.5f, 0, 0, 0}, {}, {4, 0.5f, std::exp2(2.5f), 1}},
        {"logp", program({{vs::LOGP, OT0, c(0, replicate(0))}}), {12, 0, 0, 0}, {}, {3, 1.5f, std::log2(12.0f), 1}},
        {"exp and log", program({{vs::EXP, vs::destination(vs::TEXTURE, 0, 0x3u << 16), c(0, replicate(0))},
                                 {vs::LOG, vs::destination(vs::TEXTURE, 0, 0xCu << 16), c(0, replicate(1))}}),
         {3, 0.125f, 0, 0}, {}, {8, 8, -3, -3}},
        {"lit", program({{vs::LIT, OT0, c(0)}}), {0.5f, 0.5f, 0, 2}, {}, {1, 0.5f, 0.25f, 1}},
        {"lit facing away", program({{vs::LIT, OT0, c(0)}}), {-0.5f, 0.5f, 0, 2}, {}, {1, 0, 0, 1}},
        {"dst", program({{vs::DST, OT0, c(0), c(1)}}), {9, 2, 3, 9}, {9, 5, 9, 7}, {1, 10, 3, 7}},
        {"m3x2 rows from consecutive registers", program({{vs::M3x2, OT0, c(0), c(0)}}), {1, 2, 3, 9}, {0, 0, 1, 0},
         {14, 3, 0, 0}},
        {"relative constant through a0", program({{vs::MOV, vs::destination(vs::ADDRESS, 0), c(0, replicate(3))},
                                                  {vs::MOV, OT0, vs::source(vs::CONST, 0) | vs::RELATIVE}}),
         {0, 0, 0, 1.7f}, {6, 7, 8, 9}, {6, 7, 8, 9}},
        {"relative read outside the registers reads zero",
         program({{vs::MOV, vs::destination(vs::ADDRESS, 0), c(0, replicate(3))},
                  {vs::MOV, OT0, vs::source(vs::CONST, 0) | vs::RELATIVE}}),
         {0, 0, 0, 500}, {}, {0, 0, 0, 0}},
    };
    for (const auto& test : cases)
    {
        const tFloat4 got = runOnce(test.function, test.c0, test.c1);
        // Compared with a tolerance of a few units in the last place; equal infinities also pass.
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], test.expected[i]) << test.name << ", component " << i;
    }
}

TEST(VertexShader, ReadsInputsAsTheDeclarationLaysThemOut)
{
    // oPos = v0 * c0..c3 (rows), oD0 = v5, oT0 = v7.
    const std::vector<DWORD> function = program({{vs::M4x4, vs::destination(vs::RASTER, 0), vs::source(vs::INPUT, 0), c(0)},
                                                  {vs::MOV, vs::destination(vs::COLOUR, 0), vs::source(vs::INPUT, 5)},
                                                  {vs::MOV, OT0, vs::source(vs::INPUT, 7)}});
    // Created without a length, so the end token alone marks where the function stops.
    const std::optional<cVertexShader> shader = cVertexShader::create(SPRITE_DECLARATION, function.data());
    ASSERT_TRUE(shader);
    // 12 bytes of position, 4 of colour and 8 of texture coordinates.
    EXPECT_EQ(shader->vertexSize(), 24u);
    // Rows of the transposed matrix: x' = 2x + 1, y' = 3y, z' = z, w' = 1.
    std::vector<float> constants(vs::CONSTANTS * 4, 0.0f);
    // M4x4 takes the dot product of the input with each row, which is why the translation stands
    // in the last column.
    const float rows[16] = {2, 0, 0, 1, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(rows, rows + 16, constants.begin());
    const sSpriteVertex vertex{1, 2, 3, 0x80FF4000u, 0.25f, 0.75f};
    sShaderOutput out;
    shader->run(reinterpret_cast<const std::uint8_t*>(&vertex), constants.data(), vs::CONSTANTS, out);
    // x' = 2 * 1 + 1 = 3, y' = 3 * 2 = 6, z' = 3. The + 1 only arrives because the three-float
    // position is read with w = 1.
    EXPECT_EQ(out.position, (tFloat4{3, 6, 3, 1}));
    // The packed colour 0x80FF4000 is alpha, red, green, blue and unpacks to red first: 0xFF, 0x40
    // = 64, 0, 0x80 = 128, each divided by 255.
    EXPECT_EQ(out.colours[0], (tFloat4{1.0f, 64 / 255.0f, 0.0f, 128 / 255.0f}));
    // Components the declaration does not supply are filled in: z with 0 and w with 1.
    EXPECT_EQ(out.textures[0], (tFloat4{0.25f, 0.75f, 0, 1}));
}

TEST(VertexShader, RefusesWhatItCannotRun)
{
    const DWORD mov_pos = vs::destination(vs::RASTER, 0);
    const struct
    {
        const char* name;
        // Faulty declarations come with a function that has no instructions, and faulty functions
        // with the sprite declaration, so each case has one reason to be refused. "matrix rows
        // past c95" fails because M4x4 reads four registers, c93 to c96.
        std::vector<DWORD> declaration;
        std::vector<DWORD> function;
    } cases[] = {
        {"pixel shader version", {SPRITE_DECLARATION, SPRITE_DECLARATION + 5}, {0xFFFF0101u, vs::END}},
        {"unknown opcode", {SPRITE_DECLARATION, SPRITE_DECLARATION + 5}, program({{0x55u, mov_pos, c(0)}})},
        {"temporary register 12", {SPRITE_DECLARATION, SPRITE_DECLARATION + 5}, program({{vs::MOV, mov_pos, r(12)}})},
        {"constant past c95", {SPRITE_DECLARATION, SPRITE_DECLARATION + 5}, program({{vs::MOV, mov_pos, c(96)}})},
        {"matrix rows past c95", {SPRITE_DECLARATION, SPRITE_DECLARATION + 5},
         program({{vs::M4x4, mov_pos, c(0), c(93)}})},
        {"write to an input", {SPRITE_DECLARATION, SPRITE_DECLARATION + 5},
         program({{vs::MOV, vs::destination(vs::INPUT, 0), c(0)}})},
        {"address register from add", {SPRITE_DECLARATION, SPRITE_DECLARATION + 5},
         program({{vs::ADD, vs::destination(vs::ADDRESS, 0), c(0), c(0)}})},
        {"saturate modifier", {SPRITE_DECLARATION, SPRITE_DECLARATION + 5},
         program({{vs::MOV, mov_pos | 0x00100000u, c(0)}})},
        {"second stream", {D3DVSD_STREAM(1), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()}, program({})},
        {"register declared twice", {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(0, D3DVSDT_FLOAT2),
                                     D3DVSD_END()}, program({})},
        {"unknown input type", {D3DVSD_STREAM(0), D3DVSD_REG(0, 9), D3DVSD_END()}, program({})},
        {"no inputs", {D3DVSD_END()}, program({})},
    };
    for (const auto& test : cases)
        EXPECT_FALSE(cVertexShader::create(test.declaration.data(), test.function.data())) << test.name;

    std::vector<DWORD> too_long{vs::VERSION_1_1};
    // The <= makes it one instruction more than allowed.
    for (DWORD i = 0; i <= vs::MAX_INSTRUCTIONS; ++i)
        too_long.insert(too_long.end(), {vs::MOV, rd(0), c(0)});
    too_long.push_back(vs::END);
    EXPECT_FALSE(cVertexShader::create(SPRITE_DECLARATION, too_long.data()));

    // The upper half of a comment token holds its length, here 2, so the next two tokens are
    // skipped without being read as instructions.
    const std::vector<DWORD> commented{vs::VERSION_1_1, vs::COMMENT | (2u << 16), 0x12345678u, 0x9u, vs::MOV, mov_pos,
                                       c(0), vs::END};
    EXPECT_TRUE(cVertexShader::create(SPRITE_DECLARATION, commented.data(), commented.size()));
    // A bounded function may not end past its tokens: a comment that jumps over the end token, an
    // instruction cut short, no end token at all.
    const std::vector<DWORD> jumping{vs::VERSION_1_1, vs::COMMENT | (5u << 16), vs::END, 0, 0};
    EXPECT_FALSE(cVertexShader::create(SPRITE_DECLARATION, jumping.data(), jumping.size()));
    // MOV still needs its source token.
    const std::vector<DWORD> cut{vs::VERSION_1_1, vs::MOV, mov_pos};
    EXPECT_FALSE(cVertexShader::create(SPRITE_DECLARATION, cut.data(), cut.size()));
    // The same function that was accepted above, now without its end token and then with no tokens
    // at all. The given length is what counts, even though the vector holds more.
    EXPECT_FALSE(cVertexShader::create(SPRITE_DECLARATION, commented.data(), commented.size() - 1));
    EXPECT_FALSE(cVertexShader::create(SPRITE_DECLARATION, commented.data(), 0));
}

template <class T> struct sVertexReleaser
{
    void operator()(T* _object) const { _object->Release(); }
};
template <class T> using tVertexOwned = std::unique_ptr<T, sVertexReleaser<T>>;

class SoftwareVertexProcessing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Returns the concrete recording type, so these tests need no cast to reach draws().
        m_device = TestSupport::makeRecordingDevice(m_d3d, 8, 8);
        ASSERT_NE(m_device, nullptr);
    }

    // Copies the vertices into a new buffer and binds it to stream 0 with the size of tVertex as
    // stride. The vertex shader is left alone, so the test selects that itself, before or after.
    // Assigning to m_buffer releases the buffer of an earlier call. Pass 0 as _fvf when a shader
    // declaration describes the layout.
    template <class tVertex> void bind(const std::vector<tVertex>& _vertices, DWORD _fvf)
    {
        IDirect3DVertexBuffer8* buffer = nullptr;
        ASSERT_EQ(m_device->CreateVertexBuffer(UINT(_vertices.size() * sizeof(tVertex)), 0, _fvf, D3DPOOL_MANAGED,
                                               &buffer),
                  D3D_OK);
        m_buffer.reset(buffer);
        std::uint8_t* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, _vertices.data(), _vertices.size() * sizeof(tVertex));
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
        ASSERT_EQ(m_device->SetStreamSource(0, buffer, sizeof(tVertex)), D3D_OK);
    }

    // Draws _vertices / 3 triangles in a scene of its own, so it must not be called inside an open
    // one. The returned reference points into the device's own list of records.
    const sRecordedDraw& drawList(UINT _vertices)
    {
        EXPECT_EQ(m_device->BeginScene(), D3D_OK);
        EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, _vertices / 3), D3D_OK);
        EXPECT_EQ(m_device->EndScene(), D3D_OK);
        return m_device->draws().back();
    }

    // Destroyed in reverse: the buffer is released before its device, and the device goes before
    // the adapter.
    cRecordingDirect3D m_d3d;
    std::unique_ptr<cRecordingDevice> m_device;
    tVertexOwned<IDirect3DVertexBuffer8> m_buffer;
};

TEST_F(SoftwareVertexProcessing, AShaderTransformsEveryVertexItDraws)
{
    const std::vector<DWORD> function = program(
        {{vs::M4x4, vs::destination(vs::RASTER, 0), vs::source(vs::INPUT, 0), c(0)},
         {vs::MOV, vs::destination(vs::COLOUR, 0), vs::source(vs::INPUT, 5)},
         {vs::ADD, OT0, vs::source(vs::INPUT, 7), c(4)}});
    DWORD handle = 0;
    ASSERT_EQ(m_device->CreateVertexShader(SPRITE_DECLARATION, function.data(), &handle, 0), D3D_OK);
    // The lowest bit tells a shader handle from a vertex format code, as both are passed to
    // SetVertexShader.
    ASSERT_EQ(handle & 1, 1u);
    // Five registers: c0 to c3 hold the matrix rows, x' = 0.5x and y' = -0.5y, and c4 holds the
    // 0.5 that is added to u.
    const float rows[20] = {0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.5f, 0, 0, 0};
    ASSERT_EQ(m_device->SetVertexShaderConstant(0, rows, 5), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShader(handle), D3D_OK);
    bind(std::vector<sSpriteVertex>{{2, 2, 0, 0xFF0000FFu, 0, 0}, {4, 2, 0, 0xFF00FF00u, 1, 0}, {2, 4, 0, 0xFFFF0000u, 0, 1}},
         0);
    const sRecordedDraw& draw = drawList(3);
    ASSERT_TRUE(draw.clip_space);
    ASSERT_EQ(draw.processed.size(), 3u);
    // Vertex 1 is (4, 2, 0), so 0.5 * 4 = 2 and -0.5 * 2 = -1.
    EXPECT_FLOAT_EQ(draw.processed[1].position[0], 2.0f);
    EXPECT_FLOAT_EQ(draw.processed[1].position[1], -1.0f);
    EXPECT_FLOAT_EQ(draw.processed[1].position[3], 1.0f);
    // The colour was unpacked to floats for the shader and packed again for the record, and must
    // survive unchanged.
    EXPECT_EQ(draw.processed[1].diffuse, 0xFF00FF00u);
    EXPECT_EQ(draw.processed[2].diffuse, 0xFFFF0000u);
    // u = 0 + 0.5 from c4, while v stays 1.
    EXPECT_FLOAT_EQ(draw.processed[2].texture[0], 0.5f);
    EXPECT_FLOAT_EQ(draw.processed[2].texture[1], 1.0f);

    // A reset keeps the shader: its handle still selects it.
    D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = 8;
    parameters.BackBufferHeight = 8;
    parameters.Windowed = true;
    ASSERT_EQ(m_device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(m_device->SetVertexShader(handle), D3D_OK);

    // A function the device cannot run is refused and gives no handle.
    const std::vector<DWORD> broken{0xFFFF0101u, vs::END};
    EXPECT_EQ(m_device->CreateVertexShader(SPRITE_DECLARATION, broken.data(), &handle, 0), D3DERR_INVALIDCALL);
    // handle held the working shader until now, so the 0 shows that the refused call cleared it.
    EXPECT_EQ(handle, 0u);
}

TEST_F(SoftwareVertexProcessing, IndexedBlendingWeighsTheBonesEachVertexNames)
{
    using sSkinned = sSkinnedVertex;
    const DWORD fvf = SKINNED_FVF;
    // Each vertex is at x = 1 with its normal along x. The three stored weights belong to the
    // first three bone indices; the fourth bone gets what is missing from 1, which is 0 in all
    // three vertices.
    bind(std::vector<sSkinned>{{1, 0, 0, {1, 0, 0}, {0, 1, 0, 0}, 1, 0, 0, 0.5f, 0.25f},
                               {1, 0, 0, {0, 1, 0}, {0, 1, 0, 0}, 1, 0, 0, 0, 0},
                               {1, 0, 0, {0.5f, 0.25f, 0.25f}, {0, 1, 2, 3}, 1, 0, 0, 0, 0}},
         fvf);
    ASSERT_EQ(m_device->SetVertexShader(fvf), D3D_OK);
    D3DXMATRIX move;
    D3DXMatrixIdentity(&move);
    // Row 3 is the translation, since vectors are multiplied from the left.
    move(3, 0) = 10; // bone 1: moved by 10 in x
    // Starts as all zeros, so the four entries below make up the whole matrix, a quarter turn
    // about z.
    D3DXMATRIX turn{};
    turn(0, 1) = 1; // bone 2: x axis to y axis
    turn(1, 0) = -1;
    turn(2, 2) = 1;
    turn(3, 3) = 1;
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLDMATRIX(1), &move), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLDMATRIX(2), &turn), D3D_OK);
    // Three stored weights mean four matrices per vertex. The second state makes the bone bytes
    // choose them; bones 0 and 3 are never set and stay identity.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_3WEIGHTS), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1), D3D_OK);

    const sRecordedDraw& draw = drawList(3);
    ASSERT_FALSE(draw.clip_space);
    ASSERT_EQ(draw.processed.size(), 3u);
    EXPECT_FLOAT_EQ(draw.processed[0].position[0], 1.0f); // all on bone 0 (identity)
    EXPECT_FLOAT_EQ(draw.processed[0].texture[0], 0.5f);
    EXPECT_FLOAT_EQ(draw.processed[1].position[0], 11.0f); // all on bone 1
    // Half on bone 0, a quarter each on bones 1 and 2, nothing left for bone 3.
    EXPECT_FLOAT_EQ(draw.processed[2].position[0], 0.5f + 0.25f * 11.0f);
    // Only bone 2 contributes to y: it turns (1, 0, 0) into (0, 1, 0), at a weight of 0.25.
    EXPECT_FLOAT_EQ(draw.processed[2].position[1], 0.25f);
    // Translation does not move a normal, so bones 0 and 1 both leave it along x: 0.5 + 0.25. Bone
    // 2 supplies the 0.25 in y.
    EXPECT_FLOAT_EQ(draw.processed[2].normal[0], 0.75f);
    EXPECT_FLOAT_EQ(draw.processed[2].normal[1], 0.25f);

    // Without blending the vertices go through unprocessed.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE), D3D_OK);
    EXPECT_TRUE(drawList(3).processed.empty());
}
} // namespace
