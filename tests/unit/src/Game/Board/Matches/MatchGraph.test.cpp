/*
 * Checks the graph under a match: items as nodes, directed arcs between them and one main item.
 * The graphs store pointers to the fixture's four items, and the tests compare those addresses to
 * see which nodes and arcs a call kept, found or copied.
 */
#include "src/Game/Board/Matches/MatchGraph.h"

#include "src/Game/Board/Items/BasicItem.h"

#include <gtest/gtest.h>

using Dir = cBasicCell::eCellDirection;
using NODES = cMatchGraph::NODES_LIST;

namespace
{
struct GraphTest : testing::Test
{
    // The board objects may throw from their destructors; a test fixture may not.
    ~GraphTest() noexcept override {}
    // Each test gets fresh items, and as fixture members they outlive the graphs local to the test
    // body.
    cBasicItem a, b, c, d;
};

TEST_F(GraphTest, NodesAreKeptOnceAndTheFirstBecomesTheMainItem)
{
    cMatchGraph graph;
    graph.addNode(&a);
    graph.addNode(&b);
    // Moved off the first node on purpose: if adding a again reset the main item, it would show.
    graph.setMainItem(&b);
    graph.addNode(&a);
    EXPECT_EQ(graph.getSize(), 2u);
    EXPECT_EQ(graph.getMainItem(), &b) << "adding a node again changes nothing";

    graph.addArc(&a, &b, Dir::NextRow);
    graph.clear();
    EXPECT_EQ(graph.getSize(), 0u);
    EXPECT_TRUE(graph.getAllArcs().empty());
    EXPECT_EQ(graph.getMainItem(), nullptr);
    graph.addNode(&c);
    EXPECT_EQ(graph.getMainItem(), &c);
}

TEST_F(GraphTest, ArcsJoinTwoNodesAtMostOnce)
{
    cMatchGraph graph;
    graph.addNode(&a);
    graph.addNode(&b);
    graph.addArc(&a, &c, Dir::NextRow);
    graph.addArc(&c, &a, Dir::NextRow);
    EXPECT_TRUE(graph.getAllArcs().empty()) << "c is no node";
    // Of these three only the first is kept. The pair counts as joined whichever end is named
    // first and whatever the direction, and getArc() likewise finds a to b when asked for b, a.
    graph.addArc(&a, &b, Dir::NextRow);
    graph.addArc(&b, &a, Dir::PrevRow);
    graph.addArc(&a, &b, Dir::NextColumn);
    ASSERT_EQ(graph.getAllArcs().size(), 1u);
    EXPECT_EQ(graph.getArc(&b, &a), graph.getAllArcs()[0]);
}

TEST_F(GraphTest, NeighbourQueriesFollowArcsInTheRightWay)
{
    // a -> b -> c along the row, d below b
    cMatchGraph graph;
    for (cBasicItem* item : {&a, &b, &c, &d})
        graph.addNode(item);
    graph.addArc(&a, &b, Dir::NextColumn);
    graph.addArc(&b, &c, Dir::NextColumn);
    graph.addArc(&b, &d, Dir::NextRow);

    // Nearest nodes are taken from both ends of the arcs, leaf nodes only from arcs that leave the
    // item. So b has three neighbours but two leaves, and three arcs of which two go out.
    EXPECT_EQ(graph.getNearestNodes(&b), (NODES{&a, &c, &d}));
    EXPECT_EQ(graph.getLeafNodes(&b), (NODES{&c, &d}));
    EXPECT_TRUE(graph.getLeafNodes(&c).empty()) << "c has only an incoming arc";
    EXPECT_EQ(graph.getNearestNodes(&c), (NODES{&b}));
    EXPECT_EQ(graph.getOutArcs(&b).size(), 2u);
    EXPECT_EQ(graph.getArcs(&b).size(), 3u);

    // A null end matches any item, so the search goes by the other end and the direction.
    EXPECT_EQ(graph.findArc(&b, nullptr, Dir::NextRow)->to, &d);
    EXPECT_EQ(graph.findArc(&c, nullptr, Dir::NextColumn), nullptr) << "arcs entering c are ignored";
    EXPECT_EQ(graph.findArc(nullptr, &c, Dir::NextColumn)->from, &b);
}

TEST_F(GraphTest, IntersectAndCopiesShareNodesButNotArcs)
{
    cMatchGraph first;
    first.addNode(&a);
    first.addNode(&b);
    first.addArc(&a, &b, Dir::NextRow);
    first.setMainItem(&b);

    cMatchGraph other;
    EXPECT_FALSE(first.intersect(other));
    other.addNode(&c);
    EXPECT_FALSE(first.intersect(other));
    other.addNode(&b);
    EXPECT_TRUE(first.intersect(other));

    cMatchGraph copy(first);
    EXPECT_EQ(copy.getMainItem(), &b) << "the main item is the source's, not the first node";
    // Emptying the source must leave the copy's arc alive, which shows that the copy holds arcs of
    // its own.
    first.clear();
    ASSERT_EQ(copy.getAllArcs().size(), 1u);
    EXPECT_EQ(copy.getAllArcs()[0]->from, &a);

    // The graph already holds c and b, so only a is appended, after them. The arc comes along, and
    // c stays the main item because it was there first.
    other.addGraph(copy);
    EXPECT_EQ(other.getNodes(), (NODES{&c, &b, &a}));
    EXPECT_EQ(other.getAllArcs().size(), 1u);
    EXPECT_EQ(other.getMainItem(), &c);
}

TEST_F(GraphTest, ForEachVisitsEveryNodeInOrder)
{
    cMatchGraph graph;
    graph.addNode(&a);
    graph.addNode(&b);
    graph.forEach(&cMatchGraph::eachMatchedEnable);
    graph.forEach(&cMatchGraph::eachMatchingEnable);
    // Matched and matching are separate flags; both are cleared before isValid() is expected to
    // hold again.
    EXPECT_TRUE(a.isMatched() && b.isMatching());
    graph.forEach(&cMatchGraph::eachMatchedDisable);
    graph.forEach(&cMatchGraph::eachMatchingDisable);
    EXPECT_TRUE(a.isValid() && b.isValid());
    EXPECT_FALSE(c.isMatched());
}
} // namespace
