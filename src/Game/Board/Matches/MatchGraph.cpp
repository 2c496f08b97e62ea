/*
 * Keeps a match as a list of item pointers and a list of directed arcs between them, both searched
 * linearly. Items enter through addNode(), and addArc() joins only items already present, so nodes
 * have to come before arcs; addGraph() merges another graph in that same order. The arcs are
 * allocated here and freed by clear() or the destructor, while the items are only pointed to. The
 * graph can be walked along the arcs with getLeafNodes() or both ways with getNearestNodes().
 */
#include "src/Game/Board/Matches/MatchGraph.h"

#include "src/Game/Board/Items/BasicItem.h"

#include <algorithm>

cMatchGraph::cMatchGraph(const cMatchGraph& _source) : m_mainItem(_source.m_mainItem)
{
    // The main item is already set, so addNode() does not replace it with the first node; only a
    // source that has nodes but no main item gets its first node as main here.
    addGraph(_source);
}

cMatchGraph::~cMatchGraph() noexcept(false)
{
    for (sArc* arc : m_arcs)
        delete arc;
}

Engine::Bool cMatchGraph::hasNode(const NODE_TYPE* _item) const
{
    return std::find(m_nodes.begin(), m_nodes.end(), _item) != m_nodes.end();
}

cMatchGraph::sArc* cMatchGraph::findArc(const NODE_TYPE* _first, const NODE_TYPE* _second,
                                        const eCellDirection& _direction) const
{
    // One matching end is enough here, unlike in getArc(), which needs both; with both ends given,
    // the arc found may join other items.
    for (sArc* arc : m_arcs)
        if ((arc->from == _first || arc->to == _second) && arc->direction == _direction)
            return arc;
    return nullptr;
}

cMatchGraph::sArc* cMatchGraph::getArc(const NODE_TYPE* _a, const NODE_TYPE* _b) const
{
    for (sArc* arc : m_arcs)
        if ((arc->from == _a && arc->to == _b) || (arc->from == _b && arc->to == _a))
            return arc;
    return nullptr;
}

cMatchGraph::ARC_LIST cMatchGraph::getArcs(const NODE_TYPE* _item) const
{
    ARC_LIST arcs;
    for (sArc* arc : m_arcs)
        if (arc->from == _item || arc->to == _item)
            arcs.push_back(arc);
    return arcs;
}

cMatchGraph::NODES_LIST cMatchGraph::getNearestNodes(const NODE_TYPE* _item) const
{
    NODES_LIST nodes;
    for (sArc* arc : m_arcs)
    {
        if (arc->from == _item)
            nodes.push_back(arc->to);
        else if (arc->to == _item)
            nodes.push_back(arc->from);
    }
    return nodes;
}

cMatchGraph::NODES_LIST cMatchGraph::getLeafNodes(const NODE_TYPE* _item) const
{
    NODES_LIST nodes;
    for (sArc* arc : m_arcs)
        if (arc->from == _item)
            nodes.push_back(arc->to);
    return nodes;
}

cMatchGraph::ARC_LIST cMatchGraph::getOutArcs(const NODE_TYPE* _item) const
{
    ARC_LIST arcs;
    for (sArc* arc : m_arcs)
        if (arc->from == _item)
            arcs.push_back(arc);
    return arcs;
}

void cMatchGraph::addNode(NODE_TYPE* _item)
{
    if (hasNode(_item))
        return;
    if (!m_mainItem)
        m_mainItem = _item;
    m_nodes.push_back(_item);
}

void cMatchGraph::addArc(NODE_TYPE* _from, NODE_TYPE* _to, const eCellDirection& _direction)
{
    // With an arc from a to b present, adding one from b to a is ignored too, so getNearestNodes()
    // names a neighbour once.
    if (!hasNode(_from) || !hasNode(_to) || getArc(_from, _to))
        return;
    m_arcs.push_back(new sArc{_from, _to, _direction});
}

void cMatchGraph::addGraph(const cMatchGraph& _graph)
{
    for (NODE_TYPE* node : _graph.m_nodes)
        addNode(node);
    for (const sArc* arc : _graph.m_arcs)
        addArc(arc->from, arc->to, arc->direction);
}

void cMatchGraph::clear()
{
    for (sArc* arc : m_arcs)
        delete arc;
    m_arcs.clear();
    m_nodes.clear();
    // Without a main item the next addNode() picks a new one.
    setMainItem(nullptr);
}

Engine::Bool cMatchGraph::intersect(const cMatchGraph& _graph) const
{
    // Items are compared by pointer, and an empty graph on either side gives false.
    return std::any_of(m_nodes.begin(), m_nodes.end(), [&](const NODE_TYPE* _node) { return _graph.hasNode(_node); });
}

void cMatchGraph::forEach(fEachFunc _function)
{
    // A copy: the function may not change the graph, but it must not see a list that moves under it.
    const NODES_LIST nodes = m_nodes;
    for (NODE_TYPE* node : nodes)
        _function(node);
}

void cMatchGraph::eachMatchingEnable(NODE_TYPE* _item)
{
    _item->setMatching(true);
}

void cMatchGraph::eachMatchingDisable(NODE_TYPE* _item)
{
    _item->setMatching(false);
}

void cMatchGraph::eachMatchedEnable(NODE_TYPE* _item)
{
    _item->setMatched(true);
}

void cMatchGraph::eachMatchedDisable(NODE_TYPE* _item)
{
    _item->setMatched(false);
}
