// The frame's draw step gives a control whose state has a mesh to the graphics device as a unit.
#include "engine/graphics/Mesh.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Control.h"
#include "tests/unit/engine/graphics/ModelBytes.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace
{
// Hands out a pointer to its own m_unit, so the unit is valid only as long as the control. The
// test fills in the mesh and matrix directly.
class cMeshControl : public cControl
{
public:
    const sUnit* getUnit() override { return &m_unit; }
    sUnit m_unit;
};

TEST(MeshDraw, AControlWithAMeshIsDrawnAsItsUnit)
{
    cEngineHarness harness;
    // Three vertices of five floats and the indices 0, 1, 2 make one triangle, hence the primitive
    // count of 1 below.
    harness.data("tri.mesh", meshFile(0x102, 3, f32s({0, 0, 0, 0, 0, 10, 0, 0, 1, 0, 0, 10, 0, 0, 1}), {0, 1, 2}));
    harness.start();
    auto* mesh = static_cast<iMesh*>(cResourceManager::getInstance()->getMesh("tri.mesh"));
    {
        // The inner block destroys the control before the mesh is released, as its unit still
        // points to the mesh.
        cMeshControl control;
        control.m_unit.mesh = mesh;
        control.m_unit.world = translation(30, 40, 0);
        control.show();
        harness.device().clearRecord();
        harness.stepFrames(2);
        ASSERT_FALSE(harness.device().draws().empty());
        const Platform::sRecordedDraw& draw = harness.device().draws().back();
        EXPECT_EQ(draw.vertex_shader, 0x102u);
        EXPECT_EQ(draw.primitive_count, 1u);
        // The translation sits in the fourth row of the matrix.
        EXPECT_FLOAT_EQ(draw.world.m[3][0], 30.0f);
        EXPECT_FLOAT_EQ(draw.world.m[3][1], 40.0f);
        control.hide();
    }
    mesh->release();
}
} // namespace
