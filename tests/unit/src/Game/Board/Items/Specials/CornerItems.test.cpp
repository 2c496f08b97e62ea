// The corner and the universal corner's match tests on small boards drawn as colour rows.
#include "src/Game/Board/Items/Specials/CornerItem.h"
#include "src/Game/Board/Items/Specials/CornerUniversalItem.h"

#include "src/Game/Board/Matches/BasicMatch.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ItemScene::cScene;

namespace
{
// One board and the answer wanted from it: nodes counts the special item too, so a corner joined
// to two neighbours gives 3.
struct sCornerCase
{
    const char* name;
    std::vector<std::string> rows; // a colour digit per cell, row 0 first; C a corner, U a universal one
    Engine::UInt nodes;            // items the match holds; 0: no match
};

/// Fills the board from the rows and returns the special item placed at its C or U.
cDraggingItem* build(cScene& _scene, const std::vector<std::string>& _rows)
{
    // Stays null if the rows hold neither C nor U, which check() asserts against; with several
    // marks the last one read is returned.
    cDraggingItem* special = nullptr;
    for (Engine::UInt r = 0; r < _rows.size(); ++r)
        for (Engine::UInt c = 0; c * 2 < _rows[r].size(); ++c)
        {
            // Cells sit at the even characters with a space between them: in "3 C 0" column 1 is
            // read from index 2.
            const char mark = _rows[r][c * 2];
            if (mark == 'C' || mark == 'U')
            {
                // Both branches are cast to the shared base because the conditional operator finds
                // no common type for two sibling class pointers.
                special = mark == 'C' ? static_cast<cDraggingItem*>(new cCornerItem(_scene.board))
                                      : static_cast<cDraggingItem*>(new cCornerUniversalItem(_scene.board));
                // Only the level is set here. The colour keeps its initial value, which check()
                // expects to be 0, so a 0 in the rows is the special item's own colour.
                special->setLevel(cBasicItem::eItemLevel(mark == 'C' ? 1 : 2));
                _scene.place(special, c, r);
            }
            else
                _scene.put(c, r, Engine::UInt(mark - '0'));
        }
    return special;
}

// Walks the board's whole static item set, not just the match, so a mark left on an item that was
// tried and rejected is found as well.
void expectNoMarksLeft()
{
    for (const cItem* item : cBoard::sItems)
        EXPECT_FALSE(item->isMatching()) << item->_toString();
}

void check(const sCornerCase& _case)
{
    SCOPED_TRACE(_case.name);
    // The width comes from the first row alone: 5 characters give (5 + 1) / 2 = 3 columns, so the
    // other rows must be equally long.
    cScene scene(Engine::UInt(_case.rows[0].size() + 1) / 2, Engine::UInt(_case.rows.size()));
    cDraggingItem* special = build(scene, _case.rows);
    ASSERT_NE(special, nullptr);
    // Asked first without a match to fill, then with one: both calls must agree, so the first may
    // not leave anything behind that alters the second.
    EXPECT_EQ(special->checkMatch(nullptr), _case.nodes > 0) << "a test without a match";
    cBasicMatch match;
    EXPECT_EQ(special->checkMatch(&match), _case.nodes > 0);
    EXPECT_EQ(match.getSize(), _case.nodes);
    EXPECT_EQ(special->getColor(), cBasicItem::eItemColor(0)) << "its own colour again";
    expectNoMarksLeft();
}

TEST(CornerItem, CountsItsColourInAllFourDirectionsTogether)
{
    // The T counts one left, one right, two below and the corner itself: 5. A single neighbour
    // makes only 2, which is too few.
    const sCornerCase cases[] = {
        {"one above, one to the right", {"1 0 2", "3 C 0", "1 2 3"}, 3},
        {"one to the left, one to the right", {"1 2 1", "0 C 0", "2 1 2"}, 3},
        {"a single neighbour", {"1 0 2", "3 C 1", "1 2 3"}, 0},
        {"a T: a line of two below, one each side", {"1 2 1", "0 C 0", "2 0 2", "1 0 1"}, 5},
        {"a cross", {"1 0 1", "0 C 0", "2 0 2"}, 5},
        {"another colour all round", {"1 2 1", "2 C 2", "1 2 1"}, 0},
    };
    for (const sCornerCase& c : cases)
        check(c);
}

// The same L with an ordinary item where the corner stands: the lines are counted apart.
TEST(CornerItem, AnOrdinaryItemInItsPlaceMakesNoMatch)
{
    // Colour 0 fills two cells of the column and two of the row through the centre, so neither
    // line reaches three.
    cScene scene(3, 3);
    scene.fill({"1 0 2", "3 0 0", "1 2 3"});
    EXPECT_FALSE(scene.at(1, 1)->checkMatch(nullptr));
}

TEST(CornerItem, AMatchedCornerOrOneOffThePlayingBoardDoesNotMatch)
{
    // These rows match in the table above, so each refusal here comes from the flag alone;
    // sPlaying is static and is set back before the matched flag is tried.
    cScene scene(3, 3);
    cDraggingItem* corner = build(scene, {"1 0 2", "3 C 0", "1 2 3"});
    cBoard::sPlaying = false;
    EXPECT_FALSE(corner->checkMatch(nullptr));
    cBoard::sPlaying = true;
    corner->setMatched(true);
    EXPECT_FALSE(corner->checkMatch(nullptr));
}

TEST(CornerUniversalItem, JoinsTheShapesOfEveryColourAroundIt)
{
    // In the two-graph case the universal corner belongs to both lines but is counted once: 2 + 2
    // + 1 = 5.
    const sCornerCase cases[] = {
        {"colour 2 below and to the right", {"1 4 1", "3 U 2", "1 2 3"}, 3},
        {"colour 2 below, colour 3 to the right", {"1 4 1", "5 U 3", "1 2 1"}, 0},
        {"two of colour 5 beyond it in one direction", {"1 4 1", "3 U 2", "1 5 3", "4 5 4"}, 3},
        {"two of colour 2 left, two of colour 3 right: two graphs", {"1 4 4 4 1", "2 2 U 3 3", "1 5 5 5 1"}, 5},
        {"a lone neighbour of each colour", {"1 4 1", "5 U 2", "1 3 1"}, 0},
        {"its own colour", {"1 0 1", "2 U 0", "1 3 1"}, 3},
    };
    for (const sCornerCase& c : cases)
        check(c);
}
} // namespace
