/*
 * Feeds light tables to the engine as constants and reads the result back from the recording
 * device. One test follows a table from its XML attributes to the device's lights, the other
 * checks the cases in which a unit is drawn without lighting. Both start with useConfig, because
 * the tables are read from the constants file.
 */
#include "engine/graphics/Graphics.h"

#include "tests/unit/engine/graphics/GraphicsFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Platform;
using namespace GraphicsTest;

namespace
{
// The text is pasted in after the graphics element, so it holds whole elements. The second light
// of lights1 deliberately has no type.
const char* const twoConfigs = R"(<lightConfig count="2"/>
<lights0 count="1" ambient="FF102030" light_0_type="1" light_0_position="1,2,3" light_0_range="50"/>
<lights1 count="2" light_0_type="3" light_0_direction="0,1,0" light_0_diffuse="FFFFFFFF" light_1_diffuse="FF0000"/>)";

DWORD renderState(cRecordingDevice& _device, D3DRENDERSTATETYPE _state)
{
    DWORD value = 0;
    _device.GetRenderState(_state, &value);
    return value;
}

TEST_F(cGraphicsFixture, LightConfigurationsComeFromTheConstants)
{
    useConfig({"", "", twoConfigs});
    cGraphics& graphics = create();
    const auto& configs = graphics.getLightConfigs();
    ASSERT_EQ(configs.size(), 2u);
    ASSERT_EQ(configs[0].lights.size(), 1u);
    EXPECT_EQ(configs[0].lights[0].Type, D3DLIGHT_POINT);
    EXPECT_EQ(configs[0].lights[0].Position.z, 3.0f);
    EXPECT_EQ(configs[0].ambient.toARGB(), 0xFF102030u);
    ASSERT_EQ(configs[1].lights.size(), 2u);

    graphics.switchTo3D(1, true);
    EXPECT_EQ(renderState(device(), D3DRS_LIGHTING), 1u);
    // With GREATER a pixel passes when its depth is larger than the stored one.
    EXPECT_EQ(renderState(device(), D3DRS_ZFUNC), DWORD(D3DCMP_GREATER));
    D3DLIGHT8 light;
    ASSERT_EQ(device().GetLight(0, &light), D3D_OK);
    EXPECT_NEAR(light.Direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(light.Direction.y, -1.0f, 0.01f) << "y is turned over and the direction normalised";
    EXPECT_NEAR(light.Direction.z, 0.0f, 1e-6f);
    bool enabled = false;
    device().GetLightEnable(0, &enabled);
    EXPECT_TRUE(enabled);
    // Light 1 has no type: the device refuses it, and the refusal does not stop the unit.
    EXPECT_EQ(device().countCalls("SetLight(1, no type"), 1u);
}

TEST_F(cGraphicsFixture, UnitsWithoutLightingOrWithAnUnknownTableDrawUnlit)
{
    useConfig({"", "", twoConfigs});
    cGraphics& graphics = create();
    // Two tables exist, so 2 is the first index past the end and 1000000 is far past it. Table 0
    // exists but lighting is switched off. The record is cleared in each pass so that SetLight
    // calls are counted for that pass alone.
    for (const auto& [table, lighting] : {std::pair<UInt, Bool>{0, false}, {2, true}, {1000000, true}})
    {
        SCOPED_TRACE(table);
        device().clearRecord();
        graphics.switchTo3D(table, lighting);
        EXPECT_EQ(renderState(device(), D3DRS_LIGHTING), 0u);
        EXPECT_EQ(device().countCalls("SetLight("), 0u);
        graphics.switchTo2D();
    }
}
} // namespace
