/*
 * Checks the system font that prints a frame's text, through the draws and states recorded by the
 * fixture's device. The font is made only once a frame has text, draws its glyphs as a plain
 * triangle list after the rest of the frame, and puts the device states back. After a device reset
 * it is made again. The tests set the configuration first, then create the graphics, then run
 * whole frames or call the font directly inside a scene.
 */
#include "engine/graphics/Graphics.h"

#include "tests/unit/engine/graphics/GraphicsFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Platform;
using namespace GraphicsTest;

namespace
{
TEST_F(cGraphicsFixture, TheFrameTextIsPrintedInTheSystemFontAndTheStatesPutBack)
{
    useConfig({});
    cGraphics& graphics = create();
    frame([](cGraphics&) {});
    EXPECT_EQ(graphics.getSysFont(), nullptr) << "no text yet: finding a face reads every font file, so not yet";

    frame([](cGraphics& _g) { _g.textOut(L"abc"), _g.textOut(L"abc"); });
    ASSERT_NE(graphics.getSysFont(), nullptr) << "fonts-dejavu-core gives the system font";
    EXPECT_NE(std::string(graphics.getSysFont()->GetFaceFile()).find("DejaVuSans-Bold"), std::string::npos)
        << "the face the constants name is not installed: DejaVu Sans stands in, bold";
    EXPECT_EQ(graphics.getShownText(), L"abc\nabc\n\n") << "two lines, then the empty overlay's";
    const auto& draws = device().draws();
    ASSERT_FALSE(draws.empty());
    // The text is printed at the end of the frame, so it is the last recorded draw.
    const sRecordedDraw& text = draws.back();
    EXPECT_EQ(text.call, "DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12)") << "six glyphs, two triangles each";
    EXPECT_EQ(text.render[D3DRS_ALPHABLENDENABLE], 1u);
    // The glyphs of the second line lie one line lower than those of the first.
    EXPECT_GT(text.read<float>(6 * 3, 4), text.read<float>(0, 4) + 10.0f);

    // Starts at 7, which is no valid depth state, so a call that fails to fill it cannot pass for
    // the expected 0.
    DWORD zenable = 7;
    device().GetRenderState(D3DRS_ZENABLE, &zenable);
    EXPECT_EQ(zenable, 0u) << "the state the frame left is put back after the text";

    // An empty frame text draws nothing.
    device().clearRecord();
    frame([](cGraphics&) {});
    EXPECT_TRUE(device().draws().empty());
}

// Whatever the device held before the text, it holds after: the depth test above all, which the text turns
// off and a 3-D scene drawn next needs on.
TEST_F(cGraphicsFixture, TheSystemFontPutsBackEveryStateItChanges)
{
    useConfig({});
    cGraphics& graphics = create();
    // Makes the font without showing text first, so no earlier text draw has touched the states
    // set below.
    graphics.createSysFont();
    ASSERT_NE(graphics.getSysFont(), nullptr);
    // The values have to differ from those the text needs, or a missing restore would go unseen:
    // depth is on here while the text draws with it off, and blending is off while the text turns
    // it on.
    const std::pair<D3DRENDERSTATETYPE, DWORD> render[] = {
        {D3DRS_ZENABLE, 1},          {D3DRS_ZWRITEENABLE, 1},       {D3DRS_FILLMODE, D3DFILL_WIREFRAME},
        {D3DRS_CULLMODE, D3DCULL_CW}, {D3DRS_LIGHTING, 1},          {D3DRS_STENCILENABLE, 1},
        {D3DRS_ALPHABLENDENABLE, 0}, {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ONE},
        {D3DRS_ALPHATESTENABLE, 1},  {D3DRS_ALPHAREF, 77}};
    const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> stage[] = {
        {D3DTSS_COLOROP, D3DTOP_SELECTARG2}, {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {D3DTSS_ADDRESSU, D3DTADDRESS_WRAP}, {D3DTSS_MAGFILTER, D3DTEXF_LINEAR}};
    for (const auto& [state, value] : render)
        device().SetRenderState(state, value);
    for (const auto& [state, value] : stage)
        device().SetTextureStageState(0, state, value);

    RECT area{0, 0, 200, 50};
    ASSERT_EQ(device().BeginScene(), D3D_OK);
    graphics.getSysFont()->DrawTextW(L"abc", 3, &area, DT_LEFT, 0xFFFFFFFF);
    ASSERT_EQ(device().EndScene(), D3D_OK);
    ASSERT_FALSE(device().draws().empty());
    // The recorded draw keeps the states as they were at the draw call, so it shows the change
    // that the loops below can no longer see.
    EXPECT_EQ(device().draws().back().render[D3DRS_ZENABLE], 0u) << "the text itself is drawn without depth";
    for (const auto& [state, value] : render)
    {
        DWORD now = 0;
        device().GetRenderState(state, &now);
        EXPECT_EQ(now, value) << "render state " << state;
    }
    for (const auto& [state, value] : stage)
    {
        DWORD now = 0;
        device().GetTextureStageState(0, state, &now);
        EXPECT_EQ(now, value) << "stage state " << state;
    }
}

TEST_F(cGraphicsFixture, TheSystemFontIsMadeAgainAfterAReset)
{
    useConfig({});
    cGraphics& graphics = create();
    frame([](cGraphics& _g) { _g.textOut(L"x"); });
    // The request is only noted here and is carried out by the next frame, which shows no text of
    // its own.
    graphics.setNeedReset(true);
    frame([](cGraphics&) {});
    ASSERT_NE(graphics.getSysFont(), nullptr) << "made again at the reset, once a frame has shown text";
    device().clearRecord();
    frame([](cGraphics& _g) { _g.textOut(L"x"); });
    // One reset in all, so the request is cleared once served and the later frame does not reset
    // again.
    EXPECT_EQ(device().resetCount(), 1u);
    // One glyph is two triangles, so the remade font really draws.
    EXPECT_EQ(device().draws().back().primitive_count, 2u);
}
} // namespace
