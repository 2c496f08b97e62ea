#pragma once
#include "src/Game/Board/BasicCell.h"

#include "engine/base/Types.h"

#include <vector>

class cBasicItem;

/// The small graph in which a match is described: board items as nodes (never owned), arcs that join
/// two neighbouring items and carry the direction from the first to the second (owned). A match holds
/// a handful of items, so every search is a linear scan in insertion order, and insertion order
/// decides every "first" an operation returns.
class cMatchGraph
{
public:
    using NODE_TYPE = cBasicItem;
    using eCellDirection = cBasicCell::eCellDirection;
    struct sArc
    {
        NODE_TYPE* from = nullptr;
        NODE_TYPE* to = nullptr;
        eCellDirection direction = eCellDirection::NextRow; // where `to` lies seen from `from`
    };
    using ARC_LIST = std::vector<sArc*>;
    using NODES_LIST = std::vector<NODE_TYPE*>;
    using fEachFunc = void (*)(NODE_TYPE*);

    cMatchGraph() = default;
    /// Own arc records, shared nodes; the main item is the source's even when it is not the first node.
    cMatchGraph(const cMatchGraph& _source);
    cMatchGraph& operator=(const cMatchGraph&) = delete;
    virtual ~cMatchGraph() noexcept(false);

    virtual NODE_TYPE* getMainItem() const { return m_mainItem; }
    virtual void setMainItem(NODE_TYPE* _item) { m_mainItem = _item; }
    virtual Engine::Bool hasNode(const NODE_TYPE* _item) const;
    /// The first arc in direction _direction that leaves _first or enters _second; pass null for the
    /// end left open.
    virtual sArc* findArc(const NODE_TYPE* _first, const NODE_TYPE* _second, const eCellDirection& _direction) const;
    /// The first arc joining the two items, either way round.
    virtual sArc* getArc(const NODE_TYPE* _a, const NODE_TYPE* _b) const;
    virtual ARC_LIST getArcs(const NODE_TYPE* _item) const;
    virtual ARC_LIST& getAllArcs() { return m_arcs; }
    virtual NODES_LIST& getNodes() { return m_nodes; }
    virtual const NODES_LIST& getNodes() const { return m_nodes; }
    virtual Engine::UInt getSize() const { return Engine::UInt(m_nodes.size()); }
    /// The items at the other end of the item's arcs, both ways.
    virtual NODES_LIST getNearestNodes(const NODE_TYPE* _item) const;
    /// The items that the item's outgoing arcs reach.
    virtual NODES_LIST getLeafNodes(const NODE_TYPE* _item) const;
    virtual ARC_LIST getOutArcs(const NODE_TYPE* _item) const;
    virtual void addNode(NODE_TYPE* _item);
    /// Only between two nodes not joined yet.
    virtual void addArc(NODE_TYPE* _from, NODE_TYPE* _to, const eCellDirection& _direction);
    virtual void addGraph(const cMatchGraph& _graph);
    virtual void clear();
    virtual Engine::Bool intersect(const cMatchGraph& _graph) const;
    virtual void forEach(fEachFunc _function);

    static void eachMatchingEnable(NODE_TYPE* _item);
    static void eachMatchingDisable(NODE_TYPE* _item);
    static void eachMatchedEnable(NODE_TYPE* _item);
    static void eachMatchedDisable(NODE_TYPE* _item);

private:
    ARC_LIST m_arcs;   // owned records, in the order added
    NODES_LIST m_nodes; // each at most once, in the order added
    NODE_TYPE* m_mainItem = nullptr;
};
