// The visible cell on the headless engine: its alpha under the board's fades and its overlay's fade.
#include "src/Game/Board/Cell.h"

#include "src/Game/Board/CellTable.h"
#include "tests/unit/src/Game/Board/BoardText.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
struct CellOverlay : testing::Test
{
    TestSupport::cEngineHarness harness; // 16 ms frames
    cCellTable table;
    cCell* cell = nullptr;

    // The cell goes before the table it points to, since members are destroyed after this body.
    // noexcept is spelled out because an override may not have a looser exception specification
    // than testing::Test's destructor.
    ~CellOverlay() noexcept override { delete cell; }
    void SetUp() override
    {
        harness.start();
        harness.stepFrames(1);
        // The fade times cover a full change of alpha from 0 to 1, not up to the overlay's 0.5:
        // 0.16 s is ten 16 ms frames of 0.1, so showing takes five frames.
        const auto node = BoardText::parseXML(
            "<CellProto alpha='0.8'><Overlay ShowTime='0.16' HideTime='0.32' alpha='0.5'/></CellProto>");
        cell = new cCell(nullptr, &table);
        cell->loadXML(node.get());
    }
    // Runs the cell's frame step _count times at the harness's frame time.
    void steps(int _count)
    {
        for (int i = 0; i < _count; ++i)
            cell->process();
    }
};

TEST_F(CellOverlay, FadesInAndOutAtItsOwnRatesAndTurnsBackFromWhereItStands)
{
    Engine::cPicture* overlay = cell->getOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FLOAT_EQ(overlay->getAlpha(), 0.0f);
    EXPECT_FALSE(overlay->isVisible());

    cell->highlight(true);
    EXPECT_TRUE(cell->isDark());
    steps(2); // 0.1 of alpha per 16 ms
    EXPECT_NEAR(overlay->getAlpha(), 0.2f, 1e-4);
    EXPECT_TRUE(overlay->isVisible());
    cell->highlight(false);
    steps(2); // 0.05 per 16 ms on the way out
    EXPECT_NEAR(overlay->getAlpha(), 0.1f, 1e-4);
    // Two steps would use up the remaining 0.1; the third shows that alpha stops at zero.
    steps(3);
    EXPECT_FLOAT_EQ(overlay->getAlpha(), 0.0f);
    EXPECT_FALSE(overlay->isVisible());

    cell->highlight(true);
    // Twenty steps of 0.1 would add up to 2, well past the limit.
    steps(20);
    EXPECT_FLOAT_EQ(overlay->getAlpha(), 0.5f) << "stops at the overlay's own alpha";
}

TEST_F(CellOverlay, BoardFadesScaleTheCellAndItsOverlayNeverAboveTheirOwnAlpha)
{
    // The factor multiplies each part's own alpha: 0.8 * 0.5 = 0.4 for the cell and 0.5 * 0.5 =
    // 0.25 for the overlay, though nothing has highlighted it.
    cell->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(cell->getAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(cell->getOverlay()->getAlpha(), 0.25f);
    // Unlimited, a factor of 2 would give 1.6 and 1.0; both parts stay at the alpha from their
    // XML.
    cell->setAlpha(2.0f);
    EXPECT_FLOAT_EQ(cell->getAlpha(), 0.8f);
    EXPECT_FLOAT_EQ(cell->getOverlay()->getAlpha(), 0.5f);
}

TEST_F(CellOverlay, ACopyKeepsTheLookButNotThePlaceOrTheLinks)
{
    // Column, closed flag and highlight all get values a new cell lacks, so the checks can tell
    // what was copied from what was reset.
    cell->setCol(4);
    cell->setClosed(true);
    cell->highlight(true);
    cCell copy(*cell);
    EXPECT_EQ(copy.getCol(), 0u);
    EXPECT_TRUE(copy.isClosed());
    EXPECT_EQ(copy.getTable(), &table);
    EXPECT_FALSE(copy.isDark());
    ASSERT_NE(copy.getOverlay(), nullptr);
    // The copy has an overlay of its own, parented to itself, so fading one cell does not touch
    // the other's picture.
    EXPECT_NE(copy.getOverlay(), cell->getOverlay());
    EXPECT_EQ(copy.getOverlay()->getParent(), &copy);
}

TEST_F(CellOverlay, ACellWithoutOverlayOnlyRecordsTheHighlight)
{
    const auto node = BoardText::parseXML("<CellProto/>");
    cCell plain(nullptr, &table);
    plain.loadXML(node.get());
    plain.highlight(true);
    // A frame step after the highlight shows that neither call needs an overlay to work on.
    plain.process();
    EXPECT_TRUE(plain.isDark());
    EXPECT_EQ(plain.getOverlay(), nullptr);
}
} // namespace
