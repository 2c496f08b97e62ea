/*
 * Checks how a control with a mesh becomes a unit to draw: its world matrix, its faded material
 * and the blend from one animation to the next. The first tests call the calculating functions
 * directly with numbers worked out by hand. The fixture then starts an engine with sample models
 * and checks that a control feeds the same calculations from its own settings, with process moving
 * the blend on by one frame at a time.
 */
#include "engine/UI/MeshUnit.h"

#include "engine/graphics/Mesh.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Control.h"
#include "tests/unit/engine/UI/UiFakes.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace Engine;

namespace
{
// Elements are listed row by row, with the translation in elements 12 to 14. The array reference
// makes a list of more than 16 values a compile error, but a shorter one is filled up with zeros.
void expectMatrix(const Matrix4& _m, const Float (&_expected)[16])
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(_m.m[i], _expected[i], 1e-5f) << "element " << i;
}

// The matrix functions and the control's getters use radians, while layouts give degrees.
constexpr Float HALF_PI = 1.5707964f;
} // namespace

TEST(MeshUnit, WorldMatrixFlipsScalesTurnsAndPlaces)
{
    // The arguments are scale, yaw, pitch, position and depth. Even with no turn, y and z change
    // sign, because a mesh has y pointing up and the screen has it pointing down. The scale
    // multiplies into that: (2, 3, 4) gives 2, -3, -4.
    expectMatrix(makeUnitWorld({1, 1, 1}, 0, 0, {100, 50}, 2), {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 100, 50, 2, 1});
    expectMatrix(makeUnitWorld({2, 3, 4}, 0, 0, {0, 0}, 0), {2, 0, 0, 0, 0, -3, 0, 0, 0, 0, -4, 0, 0, 0, 0, 1});

    // A yaw of 90 degrees turns the mesh's x into z.
    const Matrix4 yawed = makeUnitWorld({1, 1, 1}, HALF_PI, 0, {0, 0}, 0);
    const Vector3 x = transformCoord({1, 0, 0}, yawed);
    EXPECT_NEAR(x.x, 0.0f, 1e-5f);
    EXPECT_NEAR(x.z, 1.0f, 1e-5f);
    // A pitch of 90 degrees turns y towards z: the mesh's up becomes the screen's depth.
    const Matrix4 pitched = makeUnitWorld({1, 1, 1}, 0, HALF_PI, {0, 0}, 0);
    const Vector3 y = transformCoord({0, 1, 0}, pitched);
    EXPECT_NEAR(y.y, 0.0f, 1e-5f);
    // Only the size of z is checked; the direction of the turn is left open.
    EXPECT_NEAR(std::fabs(y.z), 1.0f, 1e-5f);
}

// The last argument is the fade and multiplies only the alphas: 0.8 x 0.5 = 0.4 for ambient and
// 0.5 x 0.5 = 0.25 for specular. Red, green, blue and the power pass through unchanged.
TEST(MeshUnit, MaterialFadesEveryColourWithTheTree)
{
    const auto m =
        makeUnitMaterial({1, 0.5f, 0.25f, 1}, {0.1f, 0.2f, 0.3f, 0.8f}, {1, 1, 1, 0.5f}, {0, 0, 0, 1}, 7, 0.5f);
    EXPECT_FLOAT_EQ(m.Diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(m.Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(m.Ambient.b, 0.3f);
    EXPECT_FLOAT_EQ(m.Ambient.a, 0.4f);
    EXPECT_FLOAT_EQ(m.Specular.a, 0.25f);
    EXPECT_FLOAT_EQ(m.Emissive.a, 0.5f);
    EXPECT_FLOAT_EQ(m.Power, 7.0f);
}

TEST(MeshUnit, TheBlendWeightFallsLinearlyOverTheBlendTime)
{
    Float countdown = 0.15f;
    const Float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f};
    // The countdown is passed by reference and each call takes the frame time off it: 0.15 -
    // 0.0375 = 0.1125, and 0.1125 / 0.15 = 0.75. Four steps use it up, and the further calls show
    // that it stops at exactly 0 instead of going negative.
    for (Float weight : expected)
        EXPECT_NEAR(stepAnimBlend(countdown, 0.0375f, 0.15f), weight, 1e-5f);
    EXPECT_EQ(countdown, 0.0f);

    countdown = 0.1f; // a long frame ends the blend at once
    EXPECT_EQ(stepAnimBlend(countdown, 1.0f, 0.15f), 0.0f);

    countdown = 0.0f; // no blend time: no blend, and no division by zero
    EXPECT_EQ(stepAnimBlend(countdown, 0.01f, 0.0f), 0.0f);
}

namespace
{
// The engine with the sample models copied into its data folder.
class MeshControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* model : {"cube.mesh", "bar.mesh", "bar.anim"})
        {
            std::ifstream in(std::filesystem::path(SUNSTONES_DATA_DIR) / "models" / model, std::ios::binary);
            m_harness.data(std::string("models/") + model,
                           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        m_harness.data("layouts.xml", "<l><Turned yaw='90' pitch='-45' scale='2,2,2'/></l>");
        m_harness.start();
        m_harness.stepFrames(1); // frames of 16 ms from now on
    }

    // Fetches a model resource through the manager by its ending and remembers it, so that a test
    // need not release it.
    iResource* resource(const char* _path)
    {
        iResource* r = String(_path).ends_with(".anim") ? cResourceManager::getInstance()->getAnimation(_path)
                                                        : cResourceManager::getInstance()->getMesh(_path);
        m_held.push_back(r);
        return r;
    }
    // Runs after the test's own controls are gone and before the harness is destroyed, so the
    // resources are released while the engine is still there.
    void TearDown() override
    {
        for (iResource* r : m_held)
            r->release();
    }

    TestSupport::cEngineHarness m_harness;
    std::vector<iResource*> m_held;
};
} // namespace

TEST_F(MeshControlTest, AControlWithAMeshIsDrawnAsItsUnit)
{
    cControl control;
    // Without a mesh there is no unit, so callers have to check for null.
    EXPECT_EQ(control.getUnit(), nullptr);
    control.setMesh(resource("models/cube.mesh"));
    control.setPosition({100, 50});
    control.setDeep(2);
    const sUnit* unit = control.getUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(static_cast<iResource*>(unit->mesh), control.getMesh());
    // The same matrix as in the direct test: a fresh control has a scale of 1 and no turn, and
    // only its position and depth show.
    expectMatrix(unit->world, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 100, 50, 2, 1});

    cControl turned;
    turned.loadXML(UiFakes::node("layouts.xml", "Turned"));
    EXPECT_NEAR(turned.getYaw(), HALF_PI, 1e-5f);
    EXPECT_NEAR(turned.getPitch(), -HALF_PI / 2.0f, 1e-5f);
    EXPECT_EQ(turned.getScale(), Vector3(2, 2, 2));
}

TEST_F(MeshControlTest, ANewAnimationCrossFadesOnAShownControlOnly)
{
    cControl control;
    control.setIsAniblend(true);
    control.setMesh(resource("models/bar.mesh"));
    control.setAnimation(resource("models/bar.anim"));
    control.show();
    // The first animation was set before show and started no blend. This one comes while the
    // control is shown, and it blends even though the same file is asked for again.
    control.setAnimation(resource("models/bar.anim"));
    EXPECT_FLOAT_EQ(control.getBlendCountdown(), 0.15f);
    ASSERT_NE(control.getUnit(), nullptr);
    // At weight 1 the unit still shows the old pose entirely, which is why the previous bones must
    // be present.
    EXPECT_EQ(control.getUnit()->blend_weight, 1.0f);
    EXPECT_FALSE(control.getUnit()->previous_bones.empty());

    std::vector<Float> weights;
    // 0.15 / 0.016 is 9.375 frames. After nine the weight is 1 - 0.144 / 0.15 = 0.04, and the last
    // two frames check that it stays at 0.
    for (int frame = 0; frame < 11; ++frame)
    {
        control.process();
        weights.push_back(control.getUnit()->blend_weight);
    }
    for (std::size_t i = 0; i < weights.size(); ++i)
        EXPECT_NEAR(weights[i], std::max(0.0f, 1.0f - 0.016f * Float(i + 1) / 0.15f), 1e-4f) << i;

    // Starts a fresh blend, so that the new mesh has one to cancel.
    control.setAnimation(resource("models/bar.anim"));
    control.setMesh(resource("models/cube.mesh")); // a new mesh cancels the blend
    EXPECT_EQ(control.getBlendCountdown(), 0.0f);
    EXPECT_EQ(control.getUnit()->blend_weight, 0.0f);

    control.hide(); // a hidden control switches at once
    control.setMesh(resource("models/bar.mesh"));
    control.setAnimation(resource("models/bar.anim"));
    EXPECT_EQ(control.getUnit()->blend_weight, 0.0f);
}
