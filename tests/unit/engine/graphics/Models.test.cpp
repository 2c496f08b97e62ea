// Meshes, animations and shaders: loading and refusing their files, posing bones, the device objects
// they own, and drawing a unit through the recording device.
#include "engine/base/Trace.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/engine/graphics/ModelBytes.h"
#include "tests/unit/support/EngineHarness.h"

#include "platform/d3d8/Device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

using namespace Engine;
using namespace TestSupport;
using ::testing::HasSubstr;

namespace
{
// Catches string literals as well as cString, since either may be thrown. An empty result means
// that nothing was thrown.
std::string errorOf(const std::function<void()>& _action)
{
    try
    {
        _action();
    }
    catch (const cString& _error)
    {
        return _error;
    }
    catch (const char* _error)
    {
        return _error;
    }
    return "";
}

std::string sampleFile(const std::string& _name)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty string.
    std::ifstream file(std::string(SUNSTONES_DATA_DIR) + "/" + _name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

/// What a device buffer holds: locking its whole length reads it.
template <class tBuffer, class tDesc> std::string bufferBytes(tBuffer* _buffer)
{
    // The description supplies the size, because a lock of length 0 covers the whole buffer
    // without saying how long it is.
    tDesc desc;
    _buffer->GetDesc(&desc);
    std::uint8_t* data = nullptr;
    _buffer->Lock(0, 0, &data, Platform::D3DLOCK_READONLY);
    std::string bytes(reinterpret_cast<const char*>(data), desc.Size);
    _buffer->Unlock();
    return bytes;
}
// The two overloads choose the description type, which the template cannot deduce from the buffer
// pointer.
std::string bufferBytes(Platform::IDirect3DVertexBuffer8* _buffer)
{
    return bufferBytes<Platform::IDirect3DVertexBuffer8, Platform::D3DVERTEXBUFFER_DESC>(_buffer);
}
std::string bufferBytes(Platform::IDirect3DIndexBuffer8* _buffer)
{
    return bufferBytes<Platform::IDirect3DIndexBuffer8, Platform::D3DINDEXBUFFER_DESC>(_buffer);
}

// Format 0x102 is a position and one pair of texture coordinates, five floats a vertex. The
// corners are (0,0,0), (1,0,0) and (0,1,0), with texture coordinates equal to their x and y.
const std::string TRIANGLE_VERTICES = f32s({0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}); // 3 x 20 bytes

cResourceManager& resources()
{
    // There is an instance to return only once a harness has started, so tests call this after
    // start().
    return *cResourceManager::getInstance();
}

TEST(Mesh, LoadsIntoDeviceBuffersAndRebuildsThemAfterAReset)
{
    cEngineHarness harness;
    const std::string file = meshFile(0x102, 3, TRIANGLE_VERTICES, {0, 1, 2});
    // The 20-byte header, 60 vertex bytes, a sentinel, three 2-byte indices and the closing
    // sentinel add up to 20 + 60 + 4 + 6 + 4 = 94.
    ASSERT_EQ(file.size(), 94u);
    harness.data("m.mesh", file + "trailing bytes do not matter");
    harness.start();

    auto* mesh = static_cast<iMesh*>(resources().getMesh("m.mesh"));
    EXPECT_EQ(mesh->getType(), RT_MESH);
    EXPECT_EQ(mesh->getFVF(), 0x102u);
    EXPECT_EQ(mesh->getTrianglesCount(), 1u);
    EXPECT_EQ(mesh->getVerticesCount(), 3u);
    EXPECT_EQ(mesh->getVertexSize(), 20u);
    EXPECT_EQ(mesh->getBones(), nullptr);
    // A mesh without bones offers no vertex records, so even index 0 gives null.
    EXPECT_EQ(mesh->getVertex(0), nullptr);
    EXPECT_EQ(bufferBytes(mesh->getVertexBuffer()), TRIANGLE_VERTICES);
    EXPECT_EQ(bufferBytes(mesh->getIndexBuffer()), u16s({0, 1, 2}));

    // preUpdate drops the device buffers and update fills new ones. The contents must match byte
    // for byte, so the mesh has to keep its data in between.
    mesh->preUpdate();
    EXPECT_EQ(mesh->getVertexBuffer(), nullptr);
    EXPECT_EQ(mesh->getIndexBuffer(), nullptr);
    mesh->update();
    ASSERT_NE(mesh->getVertexBuffer(), nullptr);
    EXPECT_EQ(bufferBytes(mesh->getVertexBuffer()), TRIANGLE_VERTICES);
    EXPECT_EQ(bufferBytes(mesh->getIndexBuffer()), u16s({0, 1, 2}));
    mesh->release();
}

TEST(Mesh, RefusesDamagedFilesNamingThem)
{
    // One vertex of format 0x111C takes 48 bytes. Being all zero, it names bone 0, which is why a
    // file with no bones must be refused.
    const std::string vertex48(48, '\0');
    // Each row breaks one step of loading, and the expected text shows which check caught it. The
    // first row has 15 + 4 = 19 bytes, one less than the header needs. Cutting a file to 60 bytes
    // leaves 40 of its 60 vertex bytes. Index 3 is the first one past three vertices, and 0x10001
    // is one vertex more than the 65536 that 16-bit indices can address.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"too short for the header", (SRAT + u32(0x102) + u32(0) + u32(0)).substr(0, 15) + "abcd", "Unexpected end of source"},
        {"wrong second sentinel", SRAT + u32(0x102) + u32(0) + u32(0) + "tars", "Invalid resource format"},
        {"wrong first sentinel", "tars" + u32(0x102), "Invalid mesh format. File:bad.mesh"},
        {"three bytes", "sra", "Invalid mesh format. File:bad.mesh"},
        {"no format code", SRAT + "ab", "Undefined vertex format. Resource:bad.mesh"},
        {"unknown format", SRAT + u32(0x142), "Undefined vertex format. Resource:bad.mesh"},
        {"vertices cut short", meshFile(0x102, 3, TRIANGLE_VERTICES, {0, 1, 2}).substr(0, 60), "Unexpected end of source"},
        {"index past the vertices", meshFile(0x102, 3, TRIANGLE_VERTICES, {0, 1, 3}), "Mesh index out of range"},
        {"more vertices than 16-bit indices reach", SRAT + u32(0x102) + u32(0x10001) + u32(0) + SRAT,
         "Too many vertices for 16-bit indices"},
        // 0x0CCCCCCD x 20 wraps to 4 in 32 bits; checked in 64 bits it is far past the data.
        {"vertex bytes that wrap in 32 bits", SRAT + u32(0x102) + u32(0xFFFF) + u32(0) + SRAT + "abcd" + SRAT,
         "Unexpected end of source"},
        {"index bytes that wrap in 32 bits", SRAT + u32(0x102) + u32(0) + u32(0xFFFFFFFFu) + SRAT + SRAT + "ab",
         "Unexpected end of source"},
        {"bone count past the data", meshFile(0x111C, 1, vertex48, {0, 0, 0}) + u32(0x7FFFFFFF) + SRAT,
         "Unexpected end of source"},
        {"bone part without its sentinel", meshFile(0x111C, 1, vertex48, {0, 0, 0}) + u32(1) + matrix(Matrix4::identity()),
         "Unexpected end of source"},
        {"vertex naming a bone it lacks", meshFile(0x111C, 1, vertex48, {0, 0, 0}) + u32(0) + SRAT,
         "Bone index out of range"},
    };
    for (const auto& test : cases)
    {
        // A fresh harness in each pass gives the bad file a new data folder and resource manager,
        // so nothing carries over from the row before.
        cEngineHarness harness;
        harness.data("bad.mesh", test.bytes);
        harness.start();
        const std::string error = errorOf([] { resources().getMesh("bad.mesh"); });
        EXPECT_THAT(error, HasSubstr(test.error)) << test.name;
        EXPECT_THAT(error, HasSubstr("bad.mesh")) << test.name;
        // A failed load must not leave a half-built mesh registered under the name, or a later
        // request could be given it.
        EXPECT_FALSE(resources().isLoaded("bad.mesh")) << test.name;
    }
}

TEST(Mesh, SampleSkinnedBarHasItsBonesAndVertexRecords)
{
    cEngineHarness harness;
    harness.data("models/bar.mesh", sampleFile("models/bar.mesh"));
    harness.data("models/cube.mesh", sampleFile("models/cube.mesh"));
    harness.start();
    auto* cube = static_cast<iMesh*>(resources().getMesh("models/cube.mesh"));
    // Six faces with four corners of their own make 24 vertices, and two triangles a face make 12.
    EXPECT_EQ(cube->getVerticesCount(), 24u);
    EXPECT_EQ(cube->getTrianglesCount(), 12u);
    auto* bar = static_cast<iMesh*>(resources().getMesh("models/bar.mesh"));
    EXPECT_EQ(bar->getFVF(), 0x111Cu);
    // Position 12 bytes, three weights 12, four bone indices 4, normal 12 and texture coordinates
    // 8 make 48.
    EXPECT_EQ(bar->getVertexSize(), 48u);
    ASSERT_NE(bar->getBones(), nullptr);
    ASSERT_EQ(bar->getBones()->size(), 2u);
    // Element 12 is the first of the fourth row, the x offset, which puts the second bone's joint
    // at x = 1.
    EXPECT_EQ((*bar->getBones())[1].m[12], 1.0f);
    EXPECT_NE(bar->getVertex(bar->getVerticesCount() - 1), nullptr);
    // The vertex count itself is the first index out of range and gives null.
    EXPECT_EQ(bar->getVertex(bar->getVerticesCount()), nullptr);
    cube->release();
    bar->release();
}

// ---- animations

Matrix4 rotationZ(float _degrees)
{
    // For row vectors the second row is where the y axis lands. At 90 degrees that row is (-1, 0),
    // a counterclockwise turn.
    const float radians = _degrees * 3.14159265f / 180.0f;
    Matrix4 m = Matrix4::identity();
    m(0, 0) = std::cos(radians);
    m(0, 1) = std::sin(radians);
    m(1, 0) = -std::sin(radians);
    m(1, 1) = std::cos(radians);
    return m;
}

Matrix4 scaling(float _s)
{
    Matrix4 m = Matrix4::identity();
    m(0, 0) = m(1, 1) = m(2, 2) = _s;
    return m;
}

void expectMatrixNear(const Matrix4& _got, const Matrix4& _expected, const char* _what)
{
    // The tolerance absorbs rounding from taking matrices apart and putting them together again.
    // The element number shows which of the 16 differs.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(_got.m[i], _expected.m[i], 1e-3f) << _what << ", element " << i;
}

cAnimation loadAnimation(const std::string& _bytes)
{
    // Builds the animation directly from bytes, without a resource manager, so parsing errors
    // reach the test exactly as the constructor throws them.
    return cAnimation("test.anim", _bytes.data(), _bytes.size());
}

TEST(Animation, PosesBonesDownTheHierarchyFromTheBindPose)
{
    // Bone 1 is stored before its parent, bone 0; bone 2 has no keys and hangs on bone 1.
    const std::vector<Matrix4> bind{translation(0, 0, 0), translation(1, 0, 0), translation(2, 0, 0)};
    cAnimation animation = loadAnimation(animationFile(
        4.0f, {boneRecord(2, {{translation(5, 0, 0), 0.0f}}),
               boneRecord(cAnimation::NO_PARENT, {{Matrix4::identity(), 0.0f}, {translation(0, 8, 0), 2.0f}}),
               boneRecord(cAnimation::NO_PARENT, {})}));
    // The file order above is: bone 0 (parent 2, one key), bone 1 (root, two keys), bone 2 (root, none).
    UInt hints[3] = {0, 0, 0};
    // One key cursor is passed for each bone. Time 1 is halfway between bone 1's keys at 0 and 2,
    // so its move of 8 becomes 4.
    animation.setTime(1.0f, &bind, hints);
    // Bone 1 halfway: a move of 4 in y, preceded by the inverse of its bind pose (x - 1).
    expectMatrixNear(animation.m_matrices[1], translation(-1, 4, 0), "bone 1");
    // Bone 2: no keys, no parent: the identity, and no bind inverse.
    expectMatrixNear(animation.m_matrices[2], Matrix4::identity(), "bone 2");
    // Bone 0: its key, then its parent bone 2's matrix (identity), then the inverse of its bind pose.
    expectMatrixNear(animation.m_matrices[0], translation(5, 0, 0), "bone 0");

    // A child stored before its parent still gets the parent's combined matrix.
    cAnimation chain = loadAnimation(animationFile(
        2.0f, {boneRecord(1, {{translation(0, 1, 0), 0.0f}}), boneRecord(cAnimation::NO_PARENT, {{rotationZ(90), 0.0f}})}));
    UInt chain_hints[2] = {};
    const std::vector<Matrix4> no_bind{Matrix4::identity(), Matrix4::identity()};
    chain.setTime(0.5f, &no_bind, chain_hints);
    // (0, 1) turned by 90 degrees about z lands at (-1, 0).
    expectMatrixNear(chain.m_matrices[0], multiplyMatrices(translation(0, 1, 0), rotationZ(90)), "child");
    // Checked on its own as well, because applying the two matrices in the other order would leave
    // the child at (0, 1).
    EXPECT_NEAR(chain.m_matrices[0](3, 0), -1.0f, 1e-5f);
}

TEST(Animation, FindsKeyPairsFromTheHintsAndWrapsTimes)
{
    cAnimation animation = loadAnimation(
        animationFile(4.0f, {boneRecord(cAnimation::NO_PARENT, {{translation(0, 0, 0), 0.0f},
                                                                {translation(10, 0, 0), 1.0f},
                                                                {translation(20, 0, 0), 2.0f},
                                                                {translation(30, 0, 0), 3.0f}})}));
    const std::vector<Matrix4> bind{Matrix4::identity()};
    UInt hint = 0;
    // Key n stands at time n with x = 10n, so inside the keys the returned x is ten times the
    // time. Each call also shows where the search left the hint, which names the first key of the
    // pair used.
    const auto poseX = [&](float _time)
    {
        animation.setTime(_time, &bind, &hint);
        return animation.m_matrices[0](3, 0);
    };
    EXPECT_FLOAT_EQ(poseX(1.5f), 15.0f);
    EXPECT_EQ(hint, 1u);
    // Time 2 lies on a key and still belongs to the pair (1, 2), at its far end, so the hint does
    // not move on.
    EXPECT_FLOAT_EQ(poseX(2.0f), 20.0f);
    EXPECT_EQ(hint, 1u);
    // Going back in time must also work: the pair (0, 1) is found although the hint stood at 1.
    EXPECT_FLOAT_EQ(poseX(0.5f), 5.0f);
    EXPECT_EQ(hint, 0u);
    // -0.25 + 4 = 3.75. From the pair at 2 and 3 the factor is 1.75, giving 20 + 10 * 1.75 = 37.5.
    EXPECT_FLOAT_EQ(poseX(-0.25f), 37.5f); // 3.75: past the last key the last two extrapolate
    EXPECT_FLOAT_EQ(animation.m_time, 3.75f);
    // At or past the length the time wraps as negative times do, instead of keeping the last pose.
    EXPECT_FLOAT_EQ(poseX(4.5f), 5.0f);
    EXPECT_FLOAT_EQ(animation.m_time, 0.5f);
    // The length itself wraps to 0 and shows the first key.
    EXPECT_FLOAT_EQ(poseX(4.0f), 0.0f);

    // The same time again computes nothing: the hint stays as it was even when set elsewhere.
    EXPECT_FLOAT_EQ(poseX(2.5f), 25.0f);
    hint = 0;
    animation.setTime(2.5f, &bind, &hint);
    EXPECT_EQ(hint, 0u);
    // A hint past the keys (left by another animation) takes the last key for this call.
    hint = 9;
    // The last key gives 30 instead of 15, and the search leaves the hint at 1, so the next call
    // finds its pair normally.
    EXPECT_FLOAT_EQ(poseX(1.5f), 30.0f);
    EXPECT_EQ(hint, 1u);
    // Without key cursors the search starts from the first key.
    animation.setTime(2.25f, &bind, nullptr);
    EXPECT_FLOAT_EQ(animation.m_matrices[0](3, 0), 22.5f);
    // Without bind-pose bones nothing is computed.
    animation.setTime(2.5f, nullptr, &hint);
    // The stored time is still 2.25, so the call returned before it took over the new time.
    EXPECT_FLOAT_EQ(animation.m_time, 2.25f);
}

TEST(Animation, BlendsAxisLengthsWhateverTheRotation)
{
    // Rotation and scale change together, because blending the matrices element by element would
    // shrink the axes. Halfway, the first row would be (1, 2, 0) with a length of about 2.24,
    // whereas blending the lengths 2 and 4 gives 3.
    Matrix4 second = multiplyMatrices(scaling(4), rotationZ(90));
    cAnimation animation = loadAnimation(animationFile(
        2.0f, {boneRecord(cAnimation::NO_PARENT, {{scaling(2), 0.0f}, {second, 1.0f}}),
               boneRecord(cAnimation::NO_PARENT, {{translation(1, 2, 3), 0.0f}})}));
    const std::vector<Matrix4> bind{Matrix4::identity(), Matrix4::identity()};
    UInt hints[2] = {};
    for (float time : {0.25f, 0.5f, 0.75f})
    {
        animation.setTime(time, &bind, hints);
        for (int row = 0; row < 3; ++row)
        {
            const Matrix4& m = animation.m_matrices[0];
            const float length = std::sqrt(m(row, 0) * m(row, 0) + m(row, 1) * m(row, 1) + m(row, 2) * m(row, 2));
            EXPECT_NEAR(length, 2.0f + 2.0f * time, 1e-3f) << "time " << time << ", row " << row;
        }
        // One key: the same matrix at every time.
        expectMatrixNear(animation.m_matrices[1], translation(1, 2, 3), "one key");
    }
}

TEST(Animation, RefusesDamagedFiles)
{
    const std::string root_key = boneRecord(cAnimation::NO_PARENT, {{Matrix4::identity(), 0.0f}});
    // A bone with no keys is just its key count and parent, 8 bytes, to which a row adds its own
    // ending or none.
    const std::string second_without_sentinel = u32(0) + u32(cAnimation::NO_PARENT);
    // The rows run from broken headers through bone records to values that parse but make no
    // sense. The huge bone and key counts must be refused because the bytes left cannot hold them.
    // In the ring, bone 0 hangs on 2, bone 2 on 1 and bone 1 on 0, so no order would reach a
    // parent first. Two keys at 0.5 leave no gap to blend across.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"three bytes", "sra", "Unexpected end of source"},
        {"four wrong bytes", "tars", "Invalid resource format"},
        {"no length", SRAT + u32(0), "Unexpected end of source"},
        {"second bone ends at its sentinel", SRAT + u32(2) + f32s({1.0f}) + root_key + second_without_sentinel,
         "Unexpected end of source"},
        {"second bone with other bytes for its sentinel",
         SRAT + u32(2) + f32s({1.0f}) + root_key + second_without_sentinel + "tars", "Invalid resource format"},
        {"bone count the bytes cannot hold", SRAT + u32(0x40000000) + f32s({1.0f}) + root_key, "Unexpected end of source"},
        {"key count the bytes cannot hold", SRAT + u32(1) + f32s({1.0f}) + u32(0x7FFFFFFF) + u32(0) + SRAT,
         "Unexpected end of source"},
        {"parent out of range", animationFile(1.0f, {boneRecord(1, {})}), "Bone parent out of range"},
        {"bone its own parent", animationFile(1.0f, {boneRecord(0, {})}), "Bone parents form a cycle"},
        {"parents in a ring", animationFile(1.0f, {boneRecord(2, {}), boneRecord(0, {}), boneRecord(1, {})}),
         "Bone parents form a cycle"},
        {"equal key times", animationFile(1.0f, {boneRecord(cAnimation::NO_PARENT, {{Matrix4::identity(), 0.5f},
                                                                                    {Matrix4::identity(), 0.5f}})}),
         "Key times must rise"},
        {"length 0", animationFile(0.0f, {}), "Animation length must be above 0"},
        {"length not a number", animationFile(NAN, {}), "Animation length must be above 0"},
    };
    for (const auto& test : cases)
        EXPECT_THAT(errorOf([&] { loadAnimation(test.bytes); }), HasSubstr(test.error)) << test.name;

    // Twelve bytes and no bones is an animation with empty poses.
    cAnimation empty = loadAnimation(SRAT + u32(0) + f32s({1.0f}));
    // The vector is empty but its address is not null, so setTime takes the normal path. No
    // cursors are needed when there are no bones.
    const std::vector<Matrix4> bind;
    empty.setTime(0.5f, &bind, nullptr);
    EXPECT_TRUE(empty.m_matrices.empty());
}

TEST(Animation, ALoadFailureNamesTheFile)
{
    cEngineHarness harness;
    // With a single bone the only possible parent index is 0, so 7 is out of range. This load goes
    // through the resource manager, and the message must carry both the reason and the file name.
    harness.data("walk.anim", animationFile(1.0f, {boneRecord(7, {})}));
    harness.start();
    const std::string error = errorOf([] { resources().getAnimation("walk.anim"); });
    EXPECT_THAT(error, HasSubstr("Bone parent out of range"));
    EXPECT_THAT(error, HasSubstr("walk.anim"));
}

// ---- shaders

TEST(Shader, MakesTheDeviceShaderAndReleasesItWhenDestroyed)
{
    cEngineHarness harness;
    harness.data("sprite.vsh", sampleFile("shaders/sprite.vsh"));
    harness.data("wave.vsh", sampleFile("shaders/wave.vsh"));
    harness.data("empty.vsh", "");
    harness.start();
    Platform::cRecordingDevice& device = harness.device();

    auto* shader = static_cast<cShader*>(resources().getShader("sprite.vsh"));
    EXPECT_EQ(shader->getType(), RT_SHADER);
    // The first handle is kept so that the one made after the reset can be shown to be new.
    // Direct3D 8 tells shader handles from vertex format codes by the lowest bit, which is set for
    // shaders.
    const std::uint32_t first = shader->m_handle;
    EXPECT_EQ(first & 1, 1u) << "the assembled sample is a shader the device runs";
    auto* wave = static_cast<cShader*>(resources().getShader("wave.vsh"));
    EXPECT_NE(wave->m_handle, 0u);

    // Around a reset: released, then made again from the same bytes.
    shader->preUpdate();
    // The handle is set to 0 on release, so a stale one cannot be used while the device is being
    // reset.
    EXPECT_EQ(shader->m_handle, 0u);
    EXPECT_EQ(device.countCalls("DeleteVertexShader("), 1u);
    shader->update();
    EXPECT_NE(shader->m_handle, 0u);
    EXPECT_NE(shader->m_handle, first);
    // A second preUpdate in a row asks to release handle 0, which the device refuses harmlessly.
    shader->preUpdate();
    shader->preUpdate();
    EXPECT_EQ(device.calls().back(), "DeleteVertexShader(0x00000000) -> D3DERR_INVALIDCALL");

    // An empty file still asks for the creation, and gets no shader.
    const std::size_t creations = device.countCalls("CreateVertexShader");
    // The creation count is taken just before the load, so the difference of one belongs to the
    // empty file.
    auto* empty = static_cast<cShader*>(resources().getShader("empty.vsh"));
    EXPECT_EQ(device.countCalls("CreateVertexShader"), creations + 1);
    EXPECT_EQ(empty->m_handle, 0u);
    EXPECT_TRUE(empty->m_source.empty());

    // Destroying the resource releases its device shader.
    const std::uint32_t live = wave->m_handle;
    wave->release();
    // Giving up the reference is not enough: the resource is destroyed when the manager frees what
    // nobody uses. The other two shaders are still held here, so the last recorded call must be
    // the deletion of this one.
    resources().freeUselessResources();
    char expected[64];
    std::snprintf(expected, sizeof expected, "DeleteVertexShader(0x%08X)", live);
    EXPECT_EQ(device.calls().back(), expected);
    shader->release();
    empty->release();
}

// ---- drawing units

TEST(Unit, DrawsASkinnedMeshPosedByItsAnimation)
{
    cEngineHarness harness;
    harness.data("models/bar.mesh", sampleFile("models/bar.mesh"));
    harness.data("models/bar.anim", sampleFile("models/bar.anim"));
    harness.data("tri.mesh", meshFile(0x102, 3, TRIANGLE_VERTICES, {0, 1, 2}));
    harness.start();
    auto* bar = static_cast<iMesh*>(resources().getMesh("models/bar.mesh"));
    auto* walk = static_cast<cAnimation*>(resources().getAnimation("models/bar.anim"));
    auto* tri = static_cast<iMesh*>(resources().getMesh("tri.mesh"));
    Platform::cRecordingDevice& device = harness.device();
    iGraphics& graphics = *iGraphics::getInstance();

    // The unit stores only a pointer to the cursors, so the vector has to outlive the frame. It
    // needs one entry for each bone of the animation.
    std::vector<UInt> cursors(walk->m_bones.size(), 0);
    sUnit skinned;
    skinned.mesh = bar;
    skinned.animation = walk;
    skinned.time = 1.0f; // the second bone bent by 60 degrees about the joint at x = 1
    skinned.world = translation(100, 50, 0);
    skinned.key_cursors = cursors.data();
    sUnit plain;
    plain.mesh = tri;
    plain.world = translation(7, 8, 0);

    // Clearing the record leaves out the calls made while loading. The skinned unit goes first, so
    // that the second draw shows whether its blending state was taken back.
    device.clearRecord();
    graphics.beginRender();
    graphics.render(skinned, 0, 0);
    graphics.render(plain, 0, 0);
    graphics.endRender();

    ASSERT_EQ(device.draws().size(), 2u);
    const Platform::sRecordedDraw& draw = device.draws()[0];
    EXPECT_EQ(draw.vertex_count, bar->getVerticesCount());
    EXPECT_EQ(draw.primitive_count, bar->getTrianglesCount());
    // Three weights are stored for a vertex and the device takes the fourth as what is left to 1,
    // so four bones can act on it.
    EXPECT_EQ(draw.render[Platform::D3DRS_VERTEXBLEND], Platform::D3DVBF_3WEIGHTS);
    ASSERT_EQ(draw.processed.size(), bar->getVerticesCount());
    // The last two vertices are the tip at (2, -0.25) and (2, 0.25), wholly on bone 1.
    const float c = 0.5f, s = std::sqrt(3.0f) / 2.0f;
    for (int k = 0; k < 2; ++k)
    {
        const float y = k == 0 ? -0.25f : 0.25f;
        const auto& vertex = draw.processed[draw.processed.size() - 2 + k];
        EXPECT_NEAR(vertex.position[0], 100 + 1 + (c * 1 - s * y), 1e-3f) << k;
        EXPECT_NEAR(vertex.position[1], 50 + (s * 1 + c * y), 1e-3f) << k;
    }
    // The first two vertices (x = 0) stay on bone 0, which does not move.
    EXPECT_NEAR(draw.processed[0].position[0], 100.0f, 1e-4f);
    EXPECT_NEAR(draw.processed[0].position[1], 50.0f - 0.25f, 1e-4f);
    // Blending is switched off once for the two units, so the plain mesh is not drawn with the
    // skinned one's weights.
    EXPECT_EQ(device.countCalls("SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE"), 1u);

    // A mesh without an animation goes through world matrix 0.
    const Platform::sRecordedDraw& still = device.draws()[1];
    EXPECT_TRUE(still.processed.empty());
    EXPECT_EQ(still.primitive_count, 1u);
    // Row 3 holds the offset, so the unit's world matrix reached the device unchanged.
    EXPECT_FLOAT_EQ(still.world.m[3][0], 7.0f);
    EXPECT_FLOAT_EQ(still.world.m[3][1], 8.0f);

    bar->release();
    walk->release();
    tri->release();
}
// A cross-fade draws each bone as weight x its matrix in the previous animation + (1 - weight) x its
// matrix now. With the previous pose at rest, the bent tip moves from its posed place (0) to its rest
// place (1) along the straight line between them.
TEST(Unit, BlendsFromThePreviousAnimationsBonesByTheWeight)
{
    cEngineHarness harness;
    harness.data("models/bar.mesh", sampleFile("models/bar.mesh"));
    harness.data("models/bar.anim", sampleFile("models/bar.anim"));
    harness.start();
    auto* bar = static_cast<iMesh*>(resources().getMesh("models/bar.mesh"));
    auto* walk = static_cast<cAnimation*>(resources().getAnimation("models/bar.anim"));
    Platform::cRecordingDevice& device = harness.device();
    iGraphics& graphics = *iGraphics::getInstance();

    std::vector<UInt> cursors(walk->m_bones.size(), 0);
    sUnit skinned;
    skinned.mesh = bar;
    skinned.animation = walk;
    skinned.time = 1.0f;
    skinned.world = translation(100, 50, 0);
    skinned.key_cursors = cursors.data();
    // Identity matrices stand for the rest pose, because a bone's final matrix already includes
    // the inverse of its bind pose. One matrix is given for each bone.
    skinned.previous_bones.assign(walk->m_bones.size(), Matrix4::identity());

    const float c = 0.5f, s = std::sqrt(3.0f) / 2.0f, y = 0.25f;
    // The upper tip vertex, worked out as in the test above: posed at about (101.283, 50.991), at
    // rest at (102, 50.25).
    const float posedX = 100 + 1 + (c * 1 - s * y), posedY = 50 + (s * 1 + c * y);
    const float restX = 100 + 2, restY = 50 + y;
    // The two ends must give the pure poses. At 0.5 the tip lies midway, at about (101.642,
    // 50.621).
    for (const float weight : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(weight);
        skinned.blend_weight = weight;
        // The record is cleared in each pass, so the first draw belongs to the current weight.
        device.clearRecord();
        graphics.beginRender();
        graphics.render(skinned, 0, 0);
        graphics.endRender();
        ASSERT_EQ(device.draws().size(), 1u);
        // The last vertex is the upper tip and hangs wholly on the bent bone, so no other bone
        // influences the result.
        const auto& tip = device.draws()[0].processed.back();
        EXPECT_NEAR(tip.position[0], weight * restX + (1 - weight) * posedX, 1e-3f);
        EXPECT_NEAR(tip.position[1], weight * restY + (1 - weight) * posedY, 1e-3f);
    }
    bar->release();
    walk->release();
}
} // namespace
