/*
 * Works out a match's colours, corner and main item from its graph, and later resolves or cancels
 * it. The results of analyze are stored, so it has to run again after the graph changes and before
 * match(), which relies on the corner flag and the main item. match() and cancel() both end by
 * deleting the object, so no caller may touch it afterwards.
 */
#include "src/Game/Board/Matches/BasicMatch.h"

#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Matcher.h"

#include "engine/base/Trace.h"

namespace
{
std::uint64_t s_matchSequence = 0;

// An upgraded item of colour 0 bends a line without making a corner of it.
Engine::Bool isBendingItem(const cBasicItem* _item)
{
    return _item->getColor() == 0 && _item->getLevel() > 0;
}
} // namespace

cBasicMatch::cBasicMatch() : m_sequence(++s_matchSequence) {}

// A copy draws its own number. With the source's number, a set ordered by sMatchOrder would take
// the two for duplicates and refuse the second.
cBasicMatch::cBasicMatch(const cBasicMatch& _source)
    : cMatchGraph(_source), m_colors(_source.m_colors), m_matchColor(_source.m_matchColor),
      m_processing(_source.m_processing), m_moveMatch(_source.m_moveMatch), m_corner(_source.m_corner),
      m_sequence(++s_matchSequence)
{
}

cBasicMatch::~cBasicMatch() noexcept(false) = default;

Engine::Bool cBasicMatch::hasColor(const eItemColor& _color) const
{
    return m_matchColor == _color || m_colors.count(_color) > 0;
}

Engine::Bool cBasicMatch::isCornerAt(NODE_TYPE* _node) const
{
    const NODES_LIST nearest = getNearestNodes(_node);
    // Three or more neighbours make a corner even at a bending item; the end of a line never is
    // one.
    if (nearest.size() > 2)
        return true;
    if (nearest.size() < 2)
        return false;
    const eCellDirection d1 = getArc(_node, nearest[0])->direction;
    const eCellDirection d2 = getArc(_node, nearest[1])->direction;
    // Arcs carry the direction the search travelled: one way along a line, or outwards from its middle.
    if (d1 == d2 || d1 == cBasicCell::opposite(d2))
        return false;
    return !isBendingItem(_node) && !isBendingItem(nearest[0]) && !isBendingItem(nearest[1]);
}

void cBasicMatch::analyze()
{
    TRACE_BEGIN
    const NODES_LIST& nodes = getNodes();
    if (getMainItem())
        setMatchColor(getMainItem()->getColor());
    else if (!nodes.empty())
        setMatchColor(nodes.front()->getColor());
    else
        setMatchColor(cBasicItem::AnyColor);

    m_colors.clear();
    for (const NODE_TYPE* node : nodes)
        m_colors.insert(node->getColor());
    forEach(&cMatchGraph::eachMatchedEnable);

    m_corner = false;
    for (NODE_TYPE* node : nodes)
    {
        if (isCornerAt(node))
        {
            m_cornerItem = node;
            m_corner = true;
            break;
        }
    }
    // A player's move keeps its main item where the player moved it.
    if (!m_moveMatch && m_cornerItem)
        setMainItem(m_cornerItem);

    // Each item is handed this match and could change its graph, so the walk uses a copy of the
    // list.
    const NODES_LIST copy = nodes;
    for (NODE_TYPE* node : copy)
        node->matchAnalyze(this);
    TRACE_END("void cBasicMatch::analyze()")
}

void cBasicMatch::fireSpecialAction()
{
    NODE_TYPE* main = getMainItem();
    if (!main || !main->getCell())
        return;
    cBoardRules& rules = main->getRules();
    const cMatcher* matcher = rules.getMatcher();
    if (!matcher)
        return;
    cBasicCell* target = main->getCell();
    const Engine::UInt size = getSize();
    // One action per match: a corner fires the cross bolt only; a line its bolt across, else the bomb.
    if (m_corner)
    {
        // A cornered match that is too short fires nothing and does not fall back to the bomb:
        // with lengths 5 and 4, a cornered match of 4 stays quiet while a straight one explodes.
        if (size >= matcher->getCrossLightningMatchLength())
            rules.silentLightningBolt(target);
    }
    else if (size >= matcher->getLineLightningMatchLength())
    {
        const ARC_LIST arcs = getArcs(main);
        // Adding 1 modulo 4 turns the line's direction by one step, wrapping 3 to 0.
        if (!arcs.empty())
            rules.lightningBolt(target, eCellDirection((arcs.front()->direction + 1) % 4));
    }
    else if (size >= matcher->getBombMatchLength())
        rules.silentBombExplosion(matcher->getMatchBombPattern(), target);
}

void cBasicMatch::match()
{
    TRACE_BEGIN
    forEach(&cMatchGraph::eachMatchingEnable);
    forEach(&cMatchGraph::eachMatchedEnable);
    // The action comes before the items are matched, because it needs the main item still in its
    // cell.
    fireSpecialAction();
    forEach(&cBasicMatch::eachMatch);
    realise();
    TRACE_END("void cBasicMatch::match()")
}

void cBasicMatch::realise()
{
    // Matches must come from new, and nothing may use a member after this call.
    delete this;
}

void cBasicMatch::cancel()
{
    TRACE_BEGIN
    forEach(&cMatchGraph::eachMatchedDisable);
    forEach(&cMatchGraph::eachMatchingDisable);
    realise();
    TRACE_END("void cBasicMatch::cancel()")
}

void cBasicMatch::eachMatch(NODE_TYPE* _item)
{
    _item->match();
}
