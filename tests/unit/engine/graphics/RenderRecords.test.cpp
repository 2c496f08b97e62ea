/*
 * Checks that sprites and elements keep a shader's reference count right when copied, moved,
 * assigned and destroyed, and that new records have the expected defaults. cCountedShader stands
 * in for a real shader and exposes its count, which the tests compare after each group of steps.
 */
#include "engine/graphics/RenderRecords.h"

#include "engine/files/Resource.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Engine;

namespace
{
// Counts the references the records take and give back.
class cCountedShader : public iResource
{
public:
    Int getType() const override { return RT_SHADER; }
    iResource* addRef() override { return ++references, this; }
    // Reports the last release but deletes nothing, because the shader lives on the test's stack.
    Bool release() override { return --references == 0; }

    // The initial one is the test's own reference, so the count must return to 1 once all records
    // are gone.
    Int references = 1;
};
} // namespace

TEST(RenderRecords, EverySpriteCopyHoldsItsOwnShaderReference)
{
    cCountedShader shader;
    {
        sSprite original;
        original.setShader(&shader);
        EXPECT_EQ(shader.references, 2);

        sSprite copy(original);
        sSprite assigned;
        assigned = original;
        assigned = assigned; // self-assignment keeps the one reference
        EXPECT_EQ(shader.references, 4);
        EXPECT_EQ(copy.shader.get(), &shader);

        sSprite moved(std::move(copy));
        EXPECT_EQ(copy.shader.get(), nullptr);
        EXPECT_EQ(shader.references, 4);

        std::vector<sSprite> sprites(3, original); // as controls keep them; growth copies or moves
        sprites.resize(40);
        // The test, original, assigned, moved and the three filled sprites make 7; the 37 added by
        // resize hold no shader.
        EXPECT_EQ(shader.references, 7);

        assigned.setShader(nullptr);
        EXPECT_EQ(shader.references, 6);
    }
    EXPECT_EQ(shader.references, 1);
}

TEST(RenderRecords, ElementCopiesShareTheShaderByReferenceToo)
{
    cCountedShader shader;
    {
        sElement original;
        original.setShader(&shader);
        original.vertices.resize(3);
        sElement copy = original;
        sElement moved = std::move(original);
        EXPECT_EQ(copy.vertices.size(), 3u);
        // The test, copy and moved: the move hands over the reference of original without adding
        // one.
        EXPECT_EQ(shader.references, 3);
    }
    EXPECT_EQ(shader.references, 1);
}

TEST(RenderRecords, RecordsStartWithTheirDocumentedDefaults)
{
    const sSprite sprite;
    EXPECT_EQ(sprite.subdivision, 1u);
    EXPECT_EQ(sprite.corners[3].color, 0xFFFFFFFFu);
    EXPECT_EQ(sprite.tex_right, 1.0f);
    EXPECT_EQ(sprite.tex_bottom, 1.0f);

    const sPyroData pyro;
    EXPECT_TRUE(pyro.dirty);
    EXPECT_EQ(pyro.scale, 1.0f);
    // Samples of an identity matrix: ones on the diagonal, zero off it.
    EXPECT_EQ(pyro.local_matrix[0][0], 1.0f);
    EXPECT_EQ(pyro.local_matrix[2][2], 1.0f);
    EXPECT_EQ(pyro.local_matrix[0][3], 0.0f);
}
