/*
 * Checks how sprites, vertex lists, units and particle placements become vertices, indices and an
 * ordered list of chunks. The tests add items between beginFrame and endFrame, read the written
 * vertices straight from the fixture's vectors, and read the finished chunk list after the frame
 * ends. Neighbouring sprites with the same texture, render type, alpha reference and constants
 * share a chunk; the other kinds of item break the run. The last tests cover room running out,
 * both in the buffers and in the range of 16-bit indices.
 */
#include "engine/graphics/SpriteBatcher.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace
{
// Made-up addresses that serve only as two different keys. No texture lies behind them, so the
// code under test must not dereference them.
Platform::IDirect3DTexture8* const TEXTURE_A = reinterpret_cast<Platform::IDirect3DTexture8*>(0x1000);
Platform::IDirect3DTexture8* const TEXTURE_B = reinterpret_cast<Platform::IDirect3DTexture8*>(0x2000);

// Corners go top left, top right, bottom left, bottom right. The index pattern 0, 2, 1, 1, 2, 3
// relies on this order to make two triangles that share the edge from corner 1 to corner 2.
sSprite batchSquare(Float _left, Float _top, Float _size, UInt _subdivision = 1)
{
    sSprite s;
    s.corners[0].position = {_left, _top};
    s.corners[1].position = {_left + _size, _top};
    s.corners[2].position = {_left, _top + _size};
    s.corners[3].position = {_left + _size, _top + _size};
    s.subdivision = _subdivision;
    return s;
}

// The vertices keep their default values, as only their number matters: a fan of n vertices gives
// n - 2 triangles.
sElement fan(UInt _count)
{
    sElement e;
    e.vertices.resize(_count);
    return e;
}

// A batcher writing into plain memory for a number of quads, as the locked frame buffers would.
struct cBatcherFixture : ::testing::Test
{
    void SetUp() override { giveRoom(1024); }
    // A one-cell quad takes 4 vertices and 6 indices. Assigning may move the vectors' storage, so
    // the new pointers must be handed to the batcher each time.
    void giveRoom(UInt _quads)
    {
        vertices.assign(4 * _quads, sFrameVertex{});
        indices.assign(6 * _quads, 0);
        batcher.setBuffers(vertices.data(), UInt(vertices.size()), indices.data(), UInt(indices.size()));
    }

    // The batcher writes through raw pointers into these two vectors. They are declared before it,
    // so they are destroyed after it.
    std::vector<sFrameVertex> vertices;
    std::vector<UInt16> indices;
    cSpriteBatcher batcher;
};
} // namespace

TEST_F(cBatcherFixture, SpritesWithOneKeyShareAChunkAndAnotherTextureStartsTheNext)
{
    batcher.beginFrame();
    batcher.addSprite(batchSquare(0, 0, 10), {TEXTURE_A}, 0, 0);
    batcher.addSprite(batchSquare(20, 0, 10), {TEXTURE_A}, 0, 0);
    batcher.addSprite(batchSquare(40, 0, 10), {TEXTURE_B}, 0, 0);
    batcher.endFrame();

    const auto& chunks = batcher.getChunks();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].texture, TEXTURE_A);
    // Two squares make 8 vertices, 12 indices and 4 triangles, and the next chunk starts at
    // exactly those vertex and index positions.
    EXPECT_EQ(chunks[0].vertex_count, 8u);
    EXPECT_EQ(chunks[0].primitive_count, 4u);
    EXPECT_EQ(chunks[1].texture, TEXTURE_B);
    EXPECT_EQ(chunks[1].start_vertex, 8u);
    EXPECT_EQ(chunks[1].start_index, 12u);
}

TEST_F(cBatcherFixture, EveryPartOfTheKeySeparatesChunks)
{
    const SHADER_CONSTANTS constants;
    struct sCase
    {
        const char* what;
        ULong render_type;
        Byte alpha_ref;
        const SHADER_CONSTANTS* constants;
    };
    const sCase cases[] = {
        {"render type", 0x20, 0, nullptr},
        {"alpha reference", 0, 7, nullptr},
        {"shader constants", 0, 0, &constants},
    };
    // Each case changes one part of the key and keeps the texture equal, so that part alone must
    // cause the split.
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        sSprite second = batchSquare(20, 0, 10);
        second.constants = c.constants;
        batcher.beginFrame();
        batcher.addSprite(batchSquare(0, 0, 10), {TEXTURE_A}, 0, 0);
        batcher.addSprite(second, {TEXTURE_A}, c.render_type, c.alpha_ref);
        batcher.endFrame();
        // The count is 2 on every pass of the loop, so a new frame must not keep the chunks of the
        // one before.
        ASSERT_EQ(batcher.getChunks().size(), 2u);
        EXPECT_EQ(batcher.getChunks()[1].render_type, c.render_type);
        EXPECT_EQ(batcher.getChunks()[1].alpha_ref, c.alpha_ref);
    }
}

TEST_F(cBatcherFixture, SubdividedSpriteWritesAGridOfCells)
{
    struct sCase
    {
        UInt subdivision;
        UInt vertices;
        UInt indices;
        UInt triangles;
    };
    // A sprite cut into n x n cells needs (n + 1) squared vertices, 6 n squared indices and 2 n
    // squared triangles: for n = 3 that is 16, 54 and 18.
    for (const sCase& c : {sCase{1, 4, 6, 2}, sCase{2, 9, 24, 8}, sCase{3, 16, 54, 18}})
    {
        SCOPED_TRACE(c.subdivision);
        batcher.beginFrame();
        batcher.addSprite(batchSquare(0, 0, 10), {}, 0, 0);
        batcher.addSprite(batchSquare(0, 0, 12, c.subdivision), {}, 0, 0);
        // The plain square in front adds 4 vertices, 6 indices and 2 triangles. Both sprites have
        // the same key, so the current chunk counts the triangles of both.
        EXPECT_EQ(batcher.getVertexCount(), 4 + c.vertices);
        EXPECT_EQ(batcher.getIndexCount(), 6 + c.indices);
        EXPECT_EQ(batcher.getCurrentChunk().primitive_count, 2 + c.triangles);
        batcher.endFrame();
    }
    // Indices of the second quad of one cell are absolute and relative to its base 4: 0, 2, 1, 1, 2, 3.
    batcher.beginFrame();
    batcher.addSprite(batchSquare(0, 0, 10), {}, 0, 0);
    batcher.addSprite(batchSquare(0, 0, 10), {}, 0, 0);
    EXPECT_EQ(std::vector<UInt16>(indices.begin() + 6, indices.begin() + 12), (std::vector<UInt16>{4, 6, 5, 5, 6, 7}));
    batcher.endFrame();
}

TEST_F(cBatcherFixture, WindowedVerticesAreShiftedByHalfAPixelAndFullScreenOnesScaled)
{
    sSprite s = batchSquare(0, 0, 10);
    s.corners[0].color = 0xFF000000;
    s.corners[3].color = 0x80FF0000;
    s.tex_left = 0.25f;
    s.tex_right = 0.75f;
    batcher.beginFrame();
    // The two numbers after the texture scale u and v, for a picture that fills only part of its
    // texture.
    batcher.addSprite(s, {TEXTURE_A, 0.5f, 1.0f}, 0, 0);
    // Direct3D 8 puts pixel centres on whole coordinates, so a square from 0 to 10 moves to -0.5
    // and 9.5 to line its texels up with the pixels.
    EXPECT_FLOAT_EQ(vertices[0].x, -0.5f);
    EXPECT_FLOAT_EQ(vertices[0].y, -0.5f);
    EXPECT_FLOAT_EQ(vertices[3].x, 9.5f);
    EXPECT_FLOAT_EQ(vertices[3].y, 9.5f);
    EXPECT_EQ(vertices[0].z, 0.0f);
    EXPECT_EQ(vertices[0].color, 0xFF000000u);
    EXPECT_EQ(vertices[3].color, 0x80FF0000u);
    EXPECT_FLOAT_EQ(vertices[1].u, 0.375f); // 0.75 scaled by the atlas's 0.5
    EXPECT_FLOAT_EQ(vertices[2].v, 1.0f);
    batcher.endFrame();

    // With this mapping x is 100 * 1.8 + 240 = 420 and y is 100 * 1.8 + 0 = 180. The half-pixel
    // shift must not be applied as well, or x would be 419.5.
    batcher.setScreenMapping({true, 1.8f, 1.8f, 240.0f, 0.0f});
    batcher.beginFrame();
    batcher.addSprite(batchSquare(100, 100, 10), {}, 0, 0);
    EXPECT_FLOAT_EQ(vertices[0].x, 420.0f);
    EXPECT_FLOAT_EQ(vertices[0].y, 180.0f);
    batcher.endFrame();
}

TEST_F(cBatcherFixture, SubdividedCornersBlendBilinearly)
{
    sSprite s = batchSquare(0, 0, 10, 2);
    s.corners[0].color = 0xFF000000;
    s.corners[1].color = 0xFF000000;
    s.corners[2].color = 0xFFFFFFFF;
    s.corners[3].color = 0xFFFFFFFF;
    s.corners[3].position = {20, 20}; // bends the quad: the centre follows the bilinear form
    batcher.beginFrame();
    batcher.addSprite(s, {}, 0, 0);
    // Two cells a side give a 3 x 3 grid written row by row, so vertex 4 is the centre. Half black
    // and half white is 127.5 a channel, which rounds up to 0x80.
    EXPECT_EQ(vertices[4].color, 0xFF808080u);
    // Adding 0.5 takes the half-pixel shift back out. The mean of the four corners' x is (0 + 10 +
    // 0 + 20) / 4 = 7.5, whereas the middle of either diagonal would give 5 or 10.
    EXPECT_FLOAT_EQ(vertices[4].x + 0.5f, 7.5f);
    EXPECT_FLOAT_EQ(vertices[4].y + 0.5f, 7.5f);
    batcher.endFrame();
}

TEST_F(cBatcherFixture, VertexListsAddTheirFanPrimitivesAndNeverMergeWithEachOther)
{
    batcher.beginFrame();
    batcher.addElement(fan(18), {}, 0, Platform::D3DPT_TRIANGLEFAN, 0);
    EXPECT_EQ(batcher.getCurrentChunk().primitive_count, 16u);
    // A second fan with the same key would otherwise be drawn as one fan over both lists.
    batcher.addElement(fan(5), {}, 0, Platform::D3DPT_TRIANGLEFAN, 0);
    batcher.endFrame();
    const auto& chunks = batcher.getChunks();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].start_vertex, 18u);
    // A vertex list writes one index for each vertex, so 18 vertices also move the index start by
    // 18, and the index stored there is the absolute 18.
    EXPECT_EQ(chunks[1].start_index, 18u);
    EXPECT_EQ(chunks[1].primitive_count, 3u);
    EXPECT_EQ(chunks[1].draw_type, ULong(Platform::D3DPT_TRIANGLEFAN));
    EXPECT_EQ(indices[18], 18u);
}

// The triangle count is the vertex count minus two, which in unsigned arithmetic would wrap to a
// huge number for an empty list, so short lists have to be turned away first.
TEST_F(cBatcherFixture, ListsTooShortForAPrimitiveAreNotDrawn)
{
    batcher.beginFrame();
    batcher.addElement(fan(2), {}, 0, Platform::D3DPT_TRIANGLEFAN, 0);
    batcher.addElement(fan(0), {}, 0, Platform::D3DPT_TRIANGLEFAN, 0);
    EXPECT_EQ(batcher.getVertexCount(), 0u);
    batcher.endFrame();
    EXPECT_TRUE(batcher.getChunks().empty());
}

TEST_F(cBatcherFixture, QuadsAndListsAfterAUnitStartAChunkOfTheirOwn)
{
    sUnit unit;
    batcher.beginFrame();
    batcher.addUnit(unit, 0, 0);
    // Same key as the unit chunk (no texture, render type 0, alpha reference 0): it must not join it.
    batcher.addSprite(batchSquare(0, 0, 10), {}, 0, 0);
    batcher.addUnit(unit, 0, 0);
    batcher.addElement(fan(4), {}, 0, Platform::D3DPT_TRIANGLEFAN, 0);
    batcher.endFrame();

    const auto& chunks = batcher.getChunks();
    // The five chunks are the empty one, the unit, the sprite, the second unit and the fan.
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_EQ(chunks[0].primitive_count, 0u); // the empty chunk the first unit closed
    EXPECT_EQ(chunks[0].unit, nullptr);
    EXPECT_EQ(chunks[1].unit, &unit);
    EXPECT_EQ(chunks[2].unit, nullptr);
    EXPECT_EQ(chunks[2].primitive_count, 2u);
    EXPECT_EQ(chunks[3].unit, &unit);
    EXPECT_EQ(chunks[4].unit, nullptr);
    // Units add no vertices of their own, so the fan follows directly on the sprite's 4.
    EXPECT_EQ(chunks[4].start_vertex, 4u);
    EXPECT_EQ(chunks[4].primitive_count, 2u);
}

TEST_F(cBatcherFixture, ParticlePlacementsReuseAnEmptyChunkAndKeepThePreviousAlphaReference)
{
    sPyroData first, second;
    batcher.beginFrame();
    // The frame's first chunk is still empty here and is taken over, unlike with a unit, which
    // leaves an empty chunk in front.
    batcher.addPyro(first, 0x40);
    batcher.addSprite(batchSquare(0, 0, 10), {}, 0, 9);
    batcher.addPyro(second, 0);
    batcher.endFrame();
    const auto& chunks = batcher.getChunks();
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].pyro, &first);
    EXPECT_EQ(chunks[0].render_type, 0x40u);
    EXPECT_EQ(chunks[1].pyro, nullptr);
    EXPECT_EQ(chunks[2].pyro, &second);
    // addPyro takes no alpha reference, so the new chunk carries on the 9 of the sprite before it.
    EXPECT_EQ(chunks[2].alpha_ref, 9);
}

TEST_F(cBatcherFixture, QuadsAndListsOutsideAFrameAreIgnored)
{
    batcher.addSprite(batchSquare(0, 0, 10), {}, 0, 0);
    batcher.addElement(fan(4), {}, 0, Platform::D3DPT_TRIANGLEFAN, 0);
    EXPECT_EQ(batcher.getVertexCount(), 0u);
    // Opening a frame afterwards shows that the ignored items were not kept back for it.
    batcher.beginFrame();
    batcher.endFrame();
    EXPECT_TRUE(batcher.getChunks().empty());
}

TEST_F(cBatcherFixture, AFullFrameAsksForRoomAndDropsWhatCannotBeHad)
{
    // Two quads give 8 vertices and 12 indices, which the first two sprites use up completely.
    giveRoom(2);
    batcher.beginFrame();
    batcher.addSprite(batchSquare(0, 0, 10), {}, 0, 0);
    batcher.addSprite(batchSquare(0, 0, 10), {}, 0, 0);
    batcher.addSprite(batchSquare(0, 0, 10), {}, 0, 0); // no grow hook: dropped, nothing written past the end
    batcher.addElement(fan(3), {}, 0, Platform::D3DPT_TRIANGLEFAN, 0);
    EXPECT_EQ(batcher.getVertexCount(), 8u);
    // The third sprite and the fan count as one dropped item each, whatever their number of
    // vertices.
    EXPECT_EQ(batcher.getDroppedCount(), 2u);
    batcher.endFrame();

    UInt asked_vertices = 0;
    // The hook is told the totals the frame needs, not the extra amount: 8 vertices in use plus 4
    // make 12. Resizing keeps the quads already written but may move them, so it must call
    // setBuffers before it returns. The result says whether the room now suffices: 18 indices
    // against 24.
    batcher.setGrowHook(
        [&](UInt _vertices, UInt _indices)
        {
            asked_vertices = _vertices;
            vertices.resize(2 * vertices.size());
            indices.resize(2 * indices.size());
            batcher.setBuffers(vertices.data(), UInt(vertices.size()), indices.data(), UInt(indices.size()));
            return _indices <= indices.size();
        });
    batcher.beginFrame();
    for (int i = 0; i < 3; ++i)
        batcher.addSprite(batchSquare(Float(i), 0, 10), {}, 0, 0);
    EXPECT_EQ(asked_vertices, 12u);
    EXPECT_EQ(batcher.getVertexCount(), 12u);
    // The two drops of the earlier frame are no longer counted.
    EXPECT_EQ(batcher.getDroppedCount(), 0u);
    // The third square starts at x = 2, less half a pixel, so it was written in full after the
    // buffers had moved.
    EXPECT_FLOAT_EQ(vertices[8].x, 1.5f);
    batcher.endFrame();
}

TEST_F(cBatcherFixture, AFrameNeverAddressesMoreVerticesThanSixteenBitIndicesReach)
{
    // The hook always claims success without adding room, so its answer alone must not let the
    // sprite through.
    batcher.setGrowHook([](UInt, UInt) { return true; });
    batcher.beginFrame();
    // 257 x 257 is 66049, more than the 65536 vertices a 16-bit index can tell apart.
    batcher.addSprite(batchSquare(0, 0, 10, 256), {}, 0, 0); // 257 x 257 vertices
    EXPECT_EQ(batcher.getVertexCount(), 0u);
    EXPECT_EQ(batcher.getDroppedCount(), 1u);
    batcher.addSprite(batchSquare(0, 0, 10, 0), {}, 0, 0); // no cells: nothing to draw
    EXPECT_EQ(batcher.getVertexCount(), 0u);
    batcher.endFrame();
}
