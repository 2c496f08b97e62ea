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
    ASSERT_NE(graphics.getSysFont(), nullptr) << "fonts-dejavu-core gives the system font";
    EXPECT_NE(std::string(graphics.getSysFont()->GetFaceFile()).find("DejaVuSans-Bold"), std::string::npos)
        << "the face the constants name is not installed: DejaVu Sans stands in, bold";

    frame([](cGraphics& _g) { _g.textOut(L"abc"), _g.textOut(L"abc"); });
    EXPECT_EQ(graphics.getShownText(), L"abc\nabc\n\n") << "two lines, then the empty overlay's";
    const auto& draws = device().draws();
    ASSERT_FALSE(draws.empty());
    const sRecordedDraw& text = draws.back();
    EXPECT_EQ(text.call, "DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12)") << "six glyphs, two triangles each";
    EXPECT_EQ(text.render[D3DRS_ALPHABLENDENABLE], 1u);
    // The glyphs of the second line lie one line lower than those of the first.
    EXPECT_GT(text.read<float>(6 * 3, 4), text.read<float>(0, 4) + 10.0f);

    DWORD zenable = 7;
    device().GetRenderState(D3DRS_ZENABLE, &zenable);
    EXPECT_EQ(zenable, 0u) << "the state the frame left is put back after the text";

    // An empty frame text draws nothing.
    device().clearRecord();
    frame([](cGraphics&) {});
    EXPECT_TRUE(device().draws().empty());
}

TEST_F(cGraphicsFixture, TheSystemFontIsMadeAgainAfterAReset)
{
    useConfig({});
    cGraphics& graphics = create();
    graphics.setNeedReset(true);
    frame([](cGraphics&) {});
    frame([](cGraphics& _g) { _g.textOut(L"x"); });
    ASSERT_NE(graphics.getSysFont(), nullptr);
    EXPECT_EQ(device().resetCount(), 1u);
    EXPECT_EQ(device().draws().back().primitive_count, 2u);
}
} // namespace
