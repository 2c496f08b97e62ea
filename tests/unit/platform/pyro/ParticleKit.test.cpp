/*
 * Drives the particle kit from effect text to recorded draw calls. The fixture joins a recording
 * device, the graphics adapter and the library; a test loads a text, creates an emitter by name,
 * steps it with run and then looks at the particles or at what render sent to the device. Time
 * belongs to the test and is passed in, so the counts follow from rate, life and step length. The
 * last two tests need no device, and give text straight to parsePyroContent to check its values
 * and error messages.
 */
#include "platform/d3d8/Device.h"
#include "platform/d3d8/recording/RecordingDevice.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"
#include "platform/pyro/Emitter.h"
#include "platform/pyro/Exception.h"
#include "platform/pyro/Graphics.h"
#include "platform/pyro/Library.h"
#include "platform/pyro/ParticleFile.h"
#include "tests/unit/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <string>

namespace
{
using namespace Platform;

/// A bitmap loader for tests: a bitmap whose bytes are "ok" decodes to one 2 x 1 image, anything else fails.
int s_freed = 0;
// Asks for 3 bytes to tell "ok" from longer data, which gives n = 3 and fails. The pixels are
// allocated even on failure, so the caller has to free them in both cases. They are in red, green,
// blue, alpha order: one opaque red, one half-clear blue.
bool loadTestBitmap(cPyroInput& _input, sPyroBitmap& _bitmap)
{
    char bytes[3] = {};
    const std::size_t n = _input.read(bytes, sizeof bytes);
    _bitmap.width = 2;
    _bitmap.height = 1;
    _bitmap.pixels = new std::uint32_t[2];
    const std::uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    std::memcpy(_bitmap.pixels, rgba, sizeof rgba);
    return n == 2 && std::string(bytes, 2) == "ok";
}
// Matches the new[] in the loader, and counts the calls so that a test can prove no buffer was
// kept.
void freeTestBitmap(std::uint32_t* _pixels)
{
    ++s_freed;
    delete[] _pixels;
}

// A life of 100 seconds outlasts the tests that use it, so the particle count equals the number of
// births.
const char* const STEADY = "pyro 1\n"
                           "emitter steady\n"
                           "rate 10\n"
                           "life 100\n"
                           "end\n";

class ParticleKit : public ::testing::Test
{
protected:
    // The adapter needs the device and the library's batch size, so it is made first and only then
    // handed to init.
    void SetUp() override
    {
        m_device = TestSupport::makeRecordingDevice(m_d3d, 64, 64);
        ASSERT_NE(m_device, nullptr);
        m_graphics = std::make_unique<cParticleGraphics>(m_device.get(), m_library);
        m_library.init(m_graphics.get(), 0);
        m_library.setBitmapLoader(loadTestBitmap, freeTestBitmap);
    }
    void TearDown() override
    {
        // The library holds a plain pointer to the adapter, so it shuts down before the adapter
        // goes. One test has already called done itself, so a second call must do no harm.
        m_library.done();
        m_graphics.reset();
    }

    cRecordingDevice& recording() { return *static_cast<cRecordingDevice*>(m_device.get()); }
    // The memory file ends with this call, but the library keeps the loaded effect, so the
    // reference stays usable until done.
    cParticleFile& load(const std::string& _text)
    {
        Platform::cPyroMemoryFile file(_text);
        return *m_library.loadFile(file);
    }
    /// Steps _emitter _steps times by _dt at (_x, _y), as an effect does: advance, then emit.
    static void run(cParticleEmitter& _emitter, int _steps, float _dt, float& _time, float _x = 0.0f,
                    float _y = 0.0f)
    {
        for (int i = 0; i < _steps; ++i)
        {
            // _time is the caller's variable, so a second run carries on where the first one
            // stopped.
            _time += _dt;
            _emitter.advance(_time, _dt);
            _emitter.emit(_time, _dt, _x, _y, 0.0f, true);
        }
    }

    cRecordingDirect3D m_d3d;
    std::unique_ptr<IDirect3DDevice8> m_device;
    cParticleLibrary m_library;
    std::unique_ptr<cParticleGraphics> m_graphics;
};

TEST_F(ParticleKit, AdapterSharesOneQuadIndexBufferForTheLibrarysBatchSize)
{
    EXPECT_EQ(m_library.getQuadsPerBatch(), 512u);
    EXPECT_EQ(m_graphics->getQuadsPerBatch(), 512u);
    // 512 quads x 6 indices x 2 bytes = 6144 bytes. A count of one shows that the buffer is made
    // once, with the adapter.
    EXPECT_EQ(recording().countCalls("CreateIndexBuffer(6144, "), 1u);

    // A device that refuses the buffer fails the adapter with the kit's text.
    cParticleLibrary too_big(20000);
    try
    {
        // By the same rule 20000 quads would need 240000 bytes. The constructor itself must throw,
        // so no adapter without an index buffer can exist.
        cParticleGraphics refused(m_device.get(), too_big);
        FAIL() << "no exception";
    }
    catch (const CPyroException& error)
    {
        EXPECT_EQ(error.text(), "Can't create quad index buffer");
    }
}

TEST_F(ParticleKit, ASteadyRateBringsItsCountAfterNSteps)
{
    cParticleFile& file = load(STEADY);
    ASSERT_EQ(file.getEmitterCount(), 1u);
    EXPECT_EQ(file.getEmitter(0)->getName(), "steady");
    // An index past the end gives null, while an unknown name, tested below, throws.
    EXPECT_EQ(file.getEmitter(1), nullptr);
    auto emitter = file.createEmitter("steady");
    float time = 0.0f;
    run(*emitter, 30, 0.1f, time); // 10 per second for 3 seconds
    EXPECT_EQ(emitter->getParticleCount(), 30u);
    // Each step owes only 10 x 0.05 = 0.5 particles, so the fraction must carry over between
    // steps. Dropping it would leave the count at 30.
    run(*emitter, 10, 0.05f, time);
    EXPECT_EQ(emitter->getParticleCount(), 35u);

    EXPECT_THROW(file.createEmitter("other"), CPyroException);
}

TEST_F(ParticleKit, ParticlesDieAtTheEndOfTheirLifeAndEmissionStopsAfterItsDuration)
{
    auto emitter = load("pyro 1\nemitter e\nrate 100\nduration 0.5\nlife 0.25\nend\n").createEmitter("e");
    float time = 0.0f;
    run(*emitter, 5, 0.1f, time); // at 0.5 s: born over 0.5 s, the last 0.25 s of them alive
    // 100 per second x 0.25 s gives 25 alive. The margin of 1 covers rounding of time at both ends
    // of that window.
    EXPECT_NEAR(double(emitter->getParticleCount()), 25.0, 1.0);
    // At 0.8 s the last births, at 0.5 s, have passed their end at 0.75 s, and the duration allows
    // no new ones.
    run(*emitter, 3, 0.1f, time);
    EXPECT_EQ(emitter->getParticleCount(), 0u);
}

TEST_F(ParticleKit, BurstsFireOnceWhenDueAndAgainAfterARestart)
{
    auto emitter = load("pyro 1\nemitter e\nburst 0 20\nburst 0.5 5\nlife 10\nmax 22\nend\n").createEmitter("e");
    float time = 0.0f;
    run(*emitter, 1, 0.1f, time);
    EXPECT_EQ(emitter->getParticleCount(), 20u);
    // Time reaches 0.4 s: the first burst must not fire again, and the one at 0.5 s is not due
    // yet.
    run(*emitter, 3, 0.1f, time);
    EXPECT_EQ(emitter->getParticleCount(), 20u);
    // Time passes 0.5 s, but max 22 leaves room for only 2 of the 5 particles.
    run(*emitter, 2, 0.1f, time); // the second burst is held to the cap
    EXPECT_EQ(emitter->getParticleCount(), 22u);

    // clear must also forget which bursts have fired; otherwise the run from time 0 would bring no
    // particles.
    emitter->clear();
    EXPECT_EQ(emitter->getParticleCount(), 0u);
    time = 0.0f; // the effect started over
    run(*emitter, 1, 0.1f, time);
    EXPECT_EQ(emitter->getParticleCount(), 20u);
    // Emission switched off births nothing.
    emitter->clear();
    time = 0.0f;
    // The burst at time 0 is due here, so only the false flag holds it back.
    emitter->emit(0.1f, 0.1f, 0, 0, 0, false);
    EXPECT_EQ(emitter->getParticleCount(), 0u);
}

TEST_F(ParticleKit, TheSameSeedReplaysTheSameParticles)
{
    const std::string text = "pyro 1\nemitter e\nrate 50\nlife 1 2\nspeed 10 90\nspread 180\nradius 5\n"
                             "gravity 0 100\nspin -90 90\nend\n";
    cParticleFile& file = load(text);
    const auto play = [&](std::uint32_t _seed)
    {
        // The seed is set before the emitter is created, so that its random numbers start from the
        // same point in each call.
        m_library.setSeed(_seed);
        auto emitter = file.createEmitter("e");
        float time = 0.0f;
        run(*emitter, 20, 1.0f / 60.0f, time, 100.0f, 50.0f);
        // The lambda returns by value, so the particles are copied and outlive the emitter.
        return emitter->getParticles();
    };
    const auto first = play(7);
    const auto again = play(7);
    const auto other = play(8);
    ASSERT_EQ(first.size(), again.size());
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        // Exact comparison is intended: the same seed and the same steps must repeat the same
        // arithmetic to the last bit.
        EXPECT_EQ(first[i].x, again[i].x);
        EXPECT_EQ(first[i].vy, again[i].vy);
        EXPECT_EQ(first[i].life, again[i].life);
    }
    EXPECT_NE(first[0].x, other[0].x);
}

TEST_F(ParticleKit, RendersPlacedTintedQuadsInBatchesOfTheLibrarysSize)
{
    // 600 particles are more than one batch of 512 and force a second draw. Without a speed they
    // stay where they were born, which makes the corner positions below predictable.
    cParticleFile& file = load("pyro 1\nemitter e\nburst 0 600\nlife 10\nsize 0 4\ncolor 0 FF8000\nalpha 0 0.5\n"
                               "blend additive\nend\n");
    auto emitter = file.createEmitter("e");
    float time = 0.0f;
    run(*emitter, 1, 0.01f, time, 10.0f, 20.0f);
    ASSERT_EQ(emitter->getParticleCount(), 600u);

    float r, g, b, a;
    emitter->getTint(r, g, b, a);
    EXPECT_EQ(a, 1.0f);
    // Blue is already 0 in FF8000, so its factor changes nothing. Alpha becomes 0.5 x 0.5 = 0.25,
    // and 0.25 x 255 = 63.75 rounds to 0x40.
    emitter->setTint(1.0f, 1.0f, 0.5f, 0.5f);
    emitter->setScale(2.0f);
    emitter->setPosition(-10.0f, -20.0f, 0.5f);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    // Empties the record, so that the draws counted below come from this render alone.
    recording().clearRecord();
    emitter->render();
    ASSERT_EQ(recording().draws().size(), 2u); // 512 + 88 quads
    // Each quad is two triangles: 512 x 2 = 1024, and 88 x 2 = 176.
    EXPECT_EQ(recording().draws()[0].primitive_count, 1024u);
    EXPECT_EQ(recording().draws()[1].primitive_count, 176u);
    const sRecordedDraw& draw = recording().draws()[1];
    EXPECT_EQ(draw.render[D3DRS_DESTBLEND], DWORD(D3DBLEND_ONE));
    EXPECT_EQ(draw.texture, nullptr);
    // Without a bitmap there is nothing to multiply with, so the stage passes on its second
    // argument alone.
    EXPECT_EQ(draw.stage0[D3DTSS_COLOROP], DWORD(D3DTOP_SELECTARG2));
    // The particle at (10, 20) of size 4: scaled by 2 about the origin, then moved by the position.
    EXPECT_FLOAT_EQ(draw.read<float>(0, 0), (10.0f - 2.0f) * 2.0f - 10.0f);
    // read takes the vertex in draw order and a byte offset into it: x at 0, y at 4, z at 8,
    // colour at 12. This corner gives 22 x 2 - 20 = 24.
    EXPECT_FLOAT_EQ(draw.read<float>(5, 4), (20.0f + 2.0f) * 2.0f - 20.0f); // drawn sixth: bottom-right
    EXPECT_FLOAT_EQ(draw.read<float>(0, 8), 0.5f);
    // Colour FF8000 at alpha 0.5, tinted by (1, 1, 0.5, 0.5).
    EXPECT_EQ(draw.read<D3DCOLOR>(0, 12), 0x40FF8000u);

    // With a local matrix a quarter turn and a move: (x, y) lands on (-y + 100, x).
    const float turn[3][4] = {{0, -1, 0, 100}, {1, 0, 0, 0}, {0, 0, 1, 0}};
    // Scale and position return to neutral, so that only the matrix moves the corners. The corner
    // (8, 18) lands on (-18 + 100, 8) = (82, 8).
    emitter->setScale(1.0f);
    emitter->setPosition(0.0f, 0.0f, 0.0f);
    emitter->setLocalMatrix(turn);
    recording().clearRecord();
    emitter->render();
    const sRecordedDraw& turned = recording().draws()[0];
    EXPECT_FLOAT_EQ(turned.read<float>(0, 0), -(20.0f - 2.0f) + 100.0f);
    EXPECT_FLOAT_EQ(turned.read<float>(0, 4), 10.0f - 2.0f);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
}

TEST_F(ParticleKit, ItsBoundsHoldEveryCornerItDrawsAndNothingWhenNoParticleLives)
{
    cParticleFile& file = load("pyro 1\nemitter e\nburst 0 3\nlife 10\nsize 0 4\nend\n");
    auto emitter = file.createEmitter("e");
    float box[4];
    // Nothing has been emitted yet, so there is no box to report.
    EXPECT_FALSE(emitter->getBounds(box));
    float time = 0.0f;
    run(*emitter, 1, 0.01f, time, 10.0f, 20.0f);
    ASSERT_EQ(emitter->getParticleCount(), 3u);
    // A true rotation, since 0.6 squared plus 0.8 squared is 1. Matrix, scale and position act
    // together here, so getBounds has to apply them just as render does.
    const float turn[3][4] = {{0.6f, -0.8f, 0, 100}, {0.8f, 0.6f, 0, -5}, {0, 0, 1, 0}};
    emitter->setLocalMatrix(turn);
    emitter->setScale(3.0f);
    emitter->setPosition(7.0f, 9.0f, 0.0f);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    recording().clearRecord();
    emitter->render();
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    // Starts inside out, in the order least x, least y, greatest x, greatest y, so that the first
    // vertex replaces all four values.
    float drawn[4] = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const sRecordedDraw& draw : recording().draws())
        for (UINT k = 0; k < draw.elementCount(); ++k)
        {
            drawn[0] = std::min(drawn[0], draw.read<float>(k, 0));
            drawn[1] = std::min(drawn[1], draw.read<float>(k, 4));
            drawn[2] = std::max(drawn[2], draw.read<float>(k, 0));
            drawn[3] = std::max(drawn[3], draw.read<float>(k, 4));
        }
    ASSERT_TRUE(emitter->getBounds(box));
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(box[i], drawn[i]) << i;
    // Size 4 scaled by 3 is 12, and the turned quad spans 12 x (0.6 + 0.8) = 16.8. This shows that
    // the turn really reached the corners.
    EXPECT_GT(drawn[2] - drawn[0], 12.0f) << "a turned quad of 12 pixels is wider than 12";
    emitter->clear();
    EXPECT_FALSE(emitter->getBounds(box));
}

TEST_F(ParticleKit, BitmapsBecomeTexturesAndFailedOnesAreReportedAfterTheRest)
{
    // The number after a bitmap's name is its byte count, and the raw bytes start directly on the
    // next line. "xyz" makes the test loader fail.
    const std::string text = std::string("pyro 1\nbitmap good 2\nok") + "\nbitmap bad 3\nxyz\n" +
                             "emitter e\nbitmap good\nburst 0 1\nend\n";
    cParticleFile& file = load(text);
    // The counter is global, so it starts from 0 here whatever ran before.
    s_freed = 0;
    try
    {
        file.createTextures();
        FAIL() << "no exception";
    }
    catch (const CPyroException& error)
    {
        EXPECT_EQ(error.text(), "bitmaps missing: \"bad\"");
    }
    EXPECT_EQ(s_freed, 2); // every decoded buffer is given back, also a failed one
    // Only the good bitmap counts: 2 x 1 pixels x 4 bytes. It was made although the other one
    // failed.
    EXPECT_EQ(file.getTextureMemory(), 8u);

    auto emitter = file.createEmitter("e");
    float time = 0.0f;
    run(*emitter, 1, 0.01f, time);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    emitter->render();
    const sRecordedDraw& draw = recording().draws().back();
    ASSERT_NE(draw.texture, nullptr);
    EXPECT_EQ(draw.stage0[D3DTSS_COLOROP], DWORD(D3DTOP_MODULATE));
    // The default blend, in contrast to the additive one, whose destination factor is one.
    EXPECT_EQ(draw.render[D3DRS_DESTBLEND], DWORD(D3DBLEND_INVSRCALPHA));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(draw.texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* texels = static_cast<const std::uint8_t*>(locked.pBits);
    // The loader's red pixel, 255, 0, 0, 255, is stored blue first in the texture, so it reads 0,
    // 0, 255, 255.
    EXPECT_EQ((std::vector<int>{texels[0], texels[1], texels[2], texels[3]}), (std::vector<int>{0, 0, 255, 255}));
    draw.texture->UnlockRect(0);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
}

TEST_F(ParticleKit, EmittersOutliveTheLibrarysShutDownAndDrawNothing)
{
    auto emitter = load(STEADY).createEmitter("steady");
    float time = 0.0f;
    run(*emitter, 5, 0.1f, time);
    // The emitter is still held by the test and has to survive losing its library.
    m_library.done();
    EXPECT_EQ(m_library.getFileCount(), 0u);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    recording().clearRecord();
    emitter->render();
    // Stepping still works after the shutdown: 5 particles from before and 5 from this run make
    // 10, although none are drawn.
    run(*emitter, 5, 0.1f, time);
    EXPECT_TRUE(recording().draws().empty());
    EXPECT_EQ(emitter->getParticleCount(), 10u);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
}

TEST(PyroFormat, RefusesDamagedFilesNamingTheLine)
{
    struct sCase
    {
        std::string text;
        std::string error;
    };
    // Some limits in the messages depend on the input. For "life 2 1" the second value may not be
    // below the first, so the range starts at 2; for the bitmap of 100 bytes the upper limit is
    // the 5 bytes that remain.
    const sCase cases[] = {
        {"", "not a particle effect file (empty)"},
        {"PNG\n", "line 1: not a particle effect file (\"pyro 1\" expected)"},
        {"pyro 1\nemitter e\nrate x\nend\n", "line 3: \"x\" is not a number"},
        {"pyro 1\nemitter e\nrate -1\nend\n", "line 3: \"-1\" is outside 0 to 100000"},
        {"pyro 1\nemitter e\nlife 2 1\nend\n", "line 3: \"1\" is outside 2 to 3600"},
        {"pyro 1\nemitter e\nrate 1\n", "emitter \"e\" has no \"end\""},
        {"pyro 1\nemitter e\nend\nemitter e\nend\n", "line 4: emitter \"e\" defined twice"},
        {"pyro 1\nemitter e\nwobble 1\nend\n", "line 3: unknown emitter key \"wobble\""},
        {"pyro 1\nemitter e\nbitmap none\nend\n", "emitter \"e\" uses bitmap \"none\", which the file does not hold"},
        {"pyro 1\nbitmap b 100\nshort", "line 2: \"100\" is outside 1 to 5"},
        {"pyro 1\nbitmap b 1", "line 2: bitmap bytes missing"},
        {"pyro 1\nemitter e\nsize 0.5 1\nsize 0.2 1\nend\n", "line 4: curve keys go backwards in time"},
        {"pyro 1\nemitter e\ncolor 0 FF00\nend\n", "line 3: \"FF00\" is not a colour RRGGBB"},
        {"pyro 1\nemitter e\nmax 0\nend\n", "line 3: \"0\" is outside 1 to 65536"},
        {"pyro 1\n" + std::string(300, '#') + "\n", "line 2: line longer than 256 characters"},
    };
    for (const sCase& c : cases)
    {
        // Cuts the trace short, because one case holds a line of 300 characters.
        SCOPED_TRACE(c.text.substr(0, 60));
        try
        {
            parsePyroContent(c.text);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "accepted";
        }
        catch (const CPyroException& error)
        {
            EXPECT_EQ(error.text(), c.error);
        }
    }
}

TEST(PyroFormat, ReadsEveryKeyAndFillsMissingCurves)
{
    // Mixes a CRLF ending, a comment, an empty line and indented keys, which the parser must
    // accept alike.
    const auto content = parsePyroContent("pyro 1\r\n# comment\n\nemitter spark\n  rate 40\n  duration 2\n"
                                          "  burst 0 5\n  life 0.5 1\n  speed 50\n  direction -90\n  spread 30\n"
                                          "  radius 3\n  gravity 0 98\n  rotation 0 360\n  spin 10 20\n"
                                          "  size 0 8\n  size 1 2\n  blend additive\n  max 64\nend\n"
                                          "emitter plain\nend\n");
    ASSERT_EQ(content->emitters.size(), 2u);
    const sEmitterDefinition& e = content->emitters[0];
    EXPECT_EQ(e.rate, 40.0f);
    EXPECT_EQ(e.duration, 2.0f);
    ASSERT_EQ(e.bursts.size(), 1u);
    EXPECT_EQ(e.bursts[0].count, 5u);
    // A single speed value sets both ends of the range.
    EXPECT_EQ(e.speed_min, 50.0f);
    EXPECT_EQ(e.speed_max, 50.0f);
    EXPECT_EQ(e.direction, -90.0f);
    EXPECT_EQ(e.gravity_y, 98.0f);
    EXPECT_EQ(e.blend, ePyroBlend::Additive);
    EXPECT_EQ(e.max_particles, 64u);
    float size = 0.0f;
    // A quarter of the way from 8 to 2 gives 8 - 0.25 x 6 = 6.5. Past the last key, at 2.0, the
    // curve holds its final value.
    e.size.evaluate(0.25f, &size, 1);
    EXPECT_FLOAT_EQ(size, 6.5f);
    e.size.evaluate(2.0f, &size, 1);
    EXPECT_FLOAT_EQ(size, 2.0f);

    // An emitter without keys still gets usable curves: full blue in its colour and size 16. A
    // bitmap index of -1 means that it uses none.
    const sEmitterDefinition& plain = content->emitters[1];
    float rgb[3] = {};
    plain.color.evaluate(0.5f, rgb, 3);
    EXPECT_EQ(rgb[2], 1.0f);
    plain.size.evaluate(0.5f, &size, 1);
    EXPECT_EQ(size, 16.0f);
    EXPECT_EQ(plain.bitmap, -1);
}
} // namespace
