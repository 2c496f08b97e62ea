/*
 * Checks how particle effects are placed, drawn and kept alive by the graphics object. A placement
 * is queued with render and reaches the emitter while the frame is drawn, so the tests run a frame
 * first and inspect the emitter or the recorded draws afterwards. Emitters come from the device's
 * particle library and are destroyed before the graphics object that owns it.
 */
#include "engine/graphics/Graphics.h"

#include "tests/unit/engine/graphics/GraphicsFixture.h"

#include "platform/pyro/Emitter.h"
#include "platform/pyro/Library.h"
#include "platform/pyro/ParticleFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Engine;
using namespace Platform;
using namespace GraphicsTest;

namespace
{
/// An emitter of a small effect loaded through the device's particle library, with one particle at (0, 0).
std::unique_ptr<cParticleEmitter> oneParticle(cGraphics& _graphics)
{
    Platform::cPyroMemoryFile text("pyro 1\nemitter e\nburst 0 1\nlife 100\nend\n");
    // The file is a plain pointer obtained from the library, while the emitter belongs to the
    // caller, who must drop it before the graphics object goes.
    cParticleFile* file = _graphics.getParticleLibrary()->loadFile(text);
    auto emitter = file->createEmitter("e");
    emitter->emit(0.1f, 0.1f, 0.0f, 0.0f, 0.0f, true);
    return emitter;
}
} // namespace

TEST_F(cGraphicsFixture, ParticlePlacementsKeepTheEmitterPointFixedUnderTheirScale)
{
    struct sCase
    {
        const char* name;
        bool fullscreen;
        bool local_matrix;
        float scale;
        float position[3];
        float rows[3][4];
    };
    // Windowed, the emitter's point (100, 50) must appear at position plus offset, (110, 50). At
    // scale 2 that needs a shift of 110 - 200 = -90 and 50 - 100 = -50. Full screen, the scale is
    // 2 * 1.8 = 3.6 and the target x is 110 * 1.8 + 240 = 438, so the shift is 438 - 360 = 78.
    // With a local matrix the target goes into the matrix's last column and the position stays 0.
    const sCase cases[] = {
        {"windowed", false, false, 2.0f, {-90, -50, 0.5f}, {}},
        {"full screen", true, false, 3.6f, {78, -90, 0.5f}, {}},
        {"local matrix", false, true, 2.0f, {}, {{1, 0, 0, 110}, {0, 1, 0, 50}, {0, 0, 1, 0.5f}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_setup.display_mode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
        // An 800 x 600 window that cannot fit goes full screen: scale 1.8, offset (240, 0).
        Headless::setWorkArea({0, 0, c.fullscreen ? 400 : 1920, c.fullscreen ? 300 : 1080});
        cGraphics& graphics = create();
        ASSERT_EQ(graphics.isFullscreen(), c.fullscreen);
        auto emitter = oneParticle(graphics);
        sPyroData d;
        d.position = {100, 50};
        d.scale = 2.0f;
        d.offset = {10, 0};
        d.z = 0.5f;
        d.use_local_matrix = c.local_matrix;
        d.effect = emitter.get();
        frame([&](cGraphics& g) { g.render(d, 0); });
        EXPECT_FALSE(d.dirty);
        EXPECT_FLOAT_EQ(emitter->getScale(), c.scale);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(emitter->getPosition()[i], c.position[i]);
        // The expected rows are filled in for the local matrix case alone, so the loop condition
        // skips the others.
        for (int row = 0; row < 3 && c.local_matrix; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_FLOAT_EQ(emitter->getLocalMatrix()[row][column], c.rows[row][column]);
        if (c.fullscreen)
        {
            // The emitter's point p lands on its screen position.
            EXPECT_FLOAT_EQ(100 * emitter->getScale() + emitter->getPosition()[0], 438.0f);
            EXPECT_FLOAT_EQ(50 * emitter->getScale() + emitter->getPosition()[1], 90.0f);
        }
        // The emitter goes before the library it came from, and the graphics object before the
        // next pass creates another.
        emitter.reset();
        m_graphics.reset();
    }
}

TEST_F(cGraphicsFixture, AnUnchangedPlacementIsSentAgainOnlyAfterAResetOrAModeSwitch)
{
    cGraphics& graphics = create();
    auto emitter = oneParticle(graphics);
    sPyroData d;
    d.position = {100, 50};
    d.angle = 1.0f;
    d.use_local_matrix = true;
    d.effect = emitter.get();
    frame([&](cGraphics& g) { g.render(d, 0); });
    EXPECT_NEAR(emitter->getLocalMatrix()[0][1], -std::sin(1.0f), 1e-6f);

    // A marker the placement would overwrite shows whether it was sent.
    emitter->setScale(7.0f);
    device().clearRecord();
    frame([&](cGraphics& g) { g.render(d, 0); });
    EXPECT_EQ(emitter->getScale(), 7.0f);
    EXPECT_EQ(device().draws().size(), 1u); // drawn all the same

    // The record's flag now disagrees with the windowed device, which forces the placement out
    // again and replaces the marker 7 with the record's scale of 1.
    d.fullscreen = true; // as if the record last saw full screen
    frame([&](cGraphics& g) { g.render(d, 0); });
    EXPECT_EQ(emitter->getScale(), 1.0f);

    emitter->setScale(7.0f);
    // The empty frame runs while the device is lost. Only after makeResettable can the next frame
    // reset the device, and that frame must send the placement again.
    device().loseDevice();
    frame([](cGraphics&) {});
    device().makeResettable();
    frame([&](cGraphics& g) { g.render(d, 0); });
    EXPECT_EQ(device().resetCount(), 1u);
    EXPECT_EQ(emitter->getScale(), 1.0f);

    emitter->setScale(7.0f);
    // The placement is marked stale after it was queued, yet this same frame still sends it. That
    // shows the emitter is updated when the queue is drawn and not inside render.
    frame(
        [&](cGraphics& g)
        {
            g.render(d, 0);
            g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0, 0);
            g.setParticlesDirty();
        });
    EXPECT_EQ(emitter->getScale(), 1.0f);
}

TEST_F(cGraphicsFixture, TheKitDrawsBetweenASavedAndARestoredDeviceState)
{
    cGraphics& graphics = create();
    auto emitter = oneParticle(graphics);
    sPyroData d, empty;
    d.effect = emitter.get();
    device().clearRecord();
    frame(
        [&](cGraphics& g)
        {
            g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0, 0);
            g.render(empty, 0); // no effect: queued, draws nothing
            g.render(d, 0x40);
            g.render(square(0, 0, 10), static_cast<cTexture*>(nullptr), 0, 0);
        });
    const auto& draws = device().draws();
    // Two squares and one emitter make three draws.
    ASSERT_EQ(draws.size(), 3u);
    const sRecordedDraw &before = draws[0], &particles = draws[1], &after = draws[2];
    EXPECT_EQ(particles.stride, 24u);
    EXPECT_EQ(particles.render[D3DRS_SRCBLEND], DWORD(D3DBLEND_SRCALPHA)); // the kit's own blend
    EXPECT_EQ(after.render, before.render);
    EXPECT_EQ(after.stage0, before.stage0);
    EXPECT_EQ(after.vertex_shader, before.vertex_shader);
    // The first square used vertices 0 to 3 of the frame's buffer, so the second starts at 4.
    EXPECT_EQ(after.min_index, 4u); // the frame's own buffers are bound again

    const auto& calls = device().calls();
    // Gives the position of the first call starting with the prefix, or calls.size() if there is
    // none.
    const auto at = [&](const std::string& _prefix)
    {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(_prefix, 0) == 0; }) -
               calls.begin();
    };
    EXPECT_LT(at("CreateStateBlock(D3DSBT_ALL)"), at("CaptureStateBlock("));
    EXPECT_LT(at("CaptureStateBlock("), at("ApplyStateBlock("));
    EXPECT_LT(at("ApplyStateBlock("), at("DeleteStateBlock("));
    EXPECT_EQ(device().countCalls("CreateStateBlock"), 1u);
}

TEST_F(cGraphicsFixture, TheParticleLibraryLivesFromTheFirstSetUpToTheEnd)
{
    cGraphics& graphics = create();
    cParticleLibrary* library = graphics.getParticleLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->getQuadsPerBatch(), 512u);
    // 512 quads with 6 indices of 2 bytes each take 6144 bytes.
    EXPECT_EQ(device().countCalls("CreateIndexBuffer(6144, "), 1u);
    device().loseDevice();
    frame([](cGraphics&) {});
    device().makeResettable();
    frame([](cGraphics&) {});
    EXPECT_EQ(graphics.getParticleLibrary(), library); // a reset keeps it
}
