#pragma once
#include "src/Game/Board/Items/BasicItem.h"
#include "src/Game/Board/Matches/MatchGraph.h"

#include "engine/base/Math.h"
#include "engine/base/Point2.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <set>

/// One match: a graph of same-coloured items plus what resolving it needs (its colour and colours,
/// whether it has a corner, and how it came about). Its own resolution is the silent one used on the
/// logical board: the items are destroyed, and a long or cornered match fires one special action.
/// A match ends its own life (realise, at the end of match, in cancel); the match manager keeps it in
/// between.
class cBasicMatch : public cMatchGraph
{
public:
    using eItemColor = cBasicItem::eItemColor;
    using COLORS = std::set<eItemColor>;

    cBasicMatch();
    /// Copies a prototype: graph, colours, colour and flags; no corner item.
    cBasicMatch(const cBasicMatch& _source);
    ~cBasicMatch() noexcept(false) override;

    virtual const Engine::Bool& isProcessing() const { return m_processing; }
    virtual void setProcessing(const Engine::Bool& _value) { m_processing = _value; }
    virtual const Engine::Bool& isMoveMatch() const { return m_moveMatch; }
    virtual void setMoveMatch(const Engine::Bool& _value) { m_moveMatch = _value; }
    virtual const Engine::Bool& isCorner() const { return m_corner; }
    virtual const eItemColor& getMatchColor() const { return m_matchColor; }
    virtual void setMatchColor(const eItemColor& _color) { m_matchColor = _color; }
    virtual const COLORS& getColors() const { return m_colors; }
    /// Where the match's score text is shown.
    virtual Engine::Vector2 getMainPoint() const { return {}; }
    virtual Engine::Bool hasColor(const eItemColor& _color) const;
    virtual Engine::Bool isReady() const { return true; }
    /// Works out colour, colours, corner and main item, then tells every item.
    virtual void analyze();
    /// Resolves the match and ends its life.
    virtual void match();
    /// Ends the match's life.
    virtual void realise();
    /// Clears the items' matched and matching flags, then ends the match's life.
    virtual void cancel();

    NODE_TYPE* getCornerItem() const { return m_cornerItem; }
    /// Creation order: sets of matches are ordered by it, so that every run resolves them alike.
    std::uint64_t getSequence() const { return m_sequence; }

    static void eachMatch(NODE_TYPE* _item);

private:
    Engine::Bool isCornerAt(NODE_TYPE* _node) const;
    void fireSpecialAction();

    COLORS m_colors;
    eItemColor m_matchColor = eItemColor(0);
    Engine::Bool m_processing = false; // found by the board's sweep
    Engine::Bool m_moveMatch = false;  // made by the player's action and leading the combo
    Engine::Bool m_corner = false;
    NODE_TYPE* m_cornerItem = nullptr; // not owned
    std::uint64_t m_sequence;
};

using cMatch = cBasicMatch;

/// Orders matches by creation sequence.
struct sMatchOrder
{
    Engine::Bool operator()(const cBasicMatch* _a, const cBasicMatch* _b) const
    {
        return _a->getSequence() < _b->getSequence();
    }
};
