// The selection cursor: fades in under the selected item, fades out and goes back to the board, and a
// new selection or a clear overrides a fade still running.
#include "src/Game/Board/Cursor.h"

#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Item.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include <gtest/gtest.h>

using BoardScene::sScene;

namespace
{
struct sCursorScene : sScene
{
    sCursorScene()
    {
        build();
        first = new cItem(board);
        second = new cItem(board);
        for (cItem* item : {first, second})
        {
            item->show();
            item->enable();
        }
        first->setPosition({100.0f, 100.0f});
        second->setPosition({200.0f, 100.0f});
        cursor = board->getCursor();
    }
    cItem* first = nullptr;
    cItem* second = nullptr;
    cCursor* cursor = nullptr;
};

// The sample cursor fades in within its 0.2 s and out within its 0.3 s (frames of 16 ms).
TEST(Cursor, FadesInUnderTheItemAndOutBackToTheBoard)
{
    sCursorScene scene;
    ASSERT_NE(scene.board, nullptr) << scene.error;
    EXPECT_FLOAT_EQ(scene.cursor->getShowTime(), 0.2f);
    scene.cursor->selectItem(scene.first);
    EXPECT_EQ(scene.cursor->getParent(), scene.first);
    EXPECT_EQ(scene.cursor->getPosition(), scene.first->getPosition());
    EXPECT_EQ(scene.cursor->getAlpha(), 0.0f);
    scene.harness.stepFrames(13); // 0.208 s
    EXPECT_FLOAT_EQ(scene.cursor->getAlpha(), 1.0f);
    scene.cursor->deselect();
    scene.harness.stepFrames(10);
    EXPECT_EQ(scene.cursor->getParent(), scene.first);
    scene.harness.stepFrames(10);
    EXPECT_EQ(scene.cursor->getParent(), scene.board);
    EXPECT_FALSE(scene.cursor->isVisible());
}

// A selection during a fade out cancels its end: the cursor stays on the new item.
TEST(Cursor, ANewSelectionCancelsAFadeOut)
{
    sCursorScene scene;
    ASSERT_NE(scene.board, nullptr) << scene.error;
    scene.cursor->selectItem(scene.first);
    scene.harness.stepFrames(13);
    scene.cursor->deselect();
    scene.harness.stepFrames(5);
    scene.cursor->selectItem(scene.second);
    EXPECT_EQ(scene.cursor->getAlpha(), 0.0f);
    scene.harness.stepFrames(40);
    EXPECT_EQ(scene.cursor->getParent(), scene.second);
    EXPECT_TRUE(scene.cursor->isVisible());
    // A clear goes back at once and stays there.
    scene.cursor->deselect();
    scene.cursor->clear();
    EXPECT_EQ(scene.cursor->getParent(), scene.board);
    EXPECT_FALSE(scene.cursor->isVisible());
    scene.harness.stepFrames(40);
    EXPECT_FALSE(scene.cursor->isVisible());
}

// Removing the item the cursor sits on gives the cursor back before the item goes.
TEST(Cursor, AnItemLeavingTheBoardGivesTheCursorBack)
{
    sCursorScene scene;
    ASSERT_NE(scene.board, nullptr) << scene.error;
    scene.cursor->selectItem(scene.first);
    scene.board->removeItem(scene.first);
    EXPECT_EQ(scene.cursor->getParent(), scene.board);
    delete scene.first;
    EXPECT_TRUE(Engine::cView::isValid(scene.cursor));
}
} // namespace
