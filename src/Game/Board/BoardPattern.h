#pragma once
#include "engine/base/Point2.h"
#include "engine/base/Types.h"

#include <vector>

namespace Engine
{
class iXML;
}

class cBasicCell;
class cCellTable;

/// A shape of cells around a centre cell: a list of cell offsets (file order, repeats kept), or the
/// whole board. A value: copies have their own point list.
class cBoardPattern
{
public:
    /// Called for every cell the pattern reaches, with the two values given to forEachPoint.
    using fPointAction = void (*)(cBasicCell* _cell, void* _first, void* _second);

    cBoardPattern() = default;
    cBoardPattern(const cBoardPattern&) = default;
    cBoardPattern& operator=(const cBoardPattern&) = default;
    virtual ~cBoardPattern() = default;

    virtual const Engine::Bool& isForAll() const { return m_forAll; }
    virtual void setForAll(const Engine::Bool& _value) { m_forAll = _value; }
    /// Appends the node's points (each child's "Point", "x,y" truncated toward zero) to the pattern.
    virtual void loadXML(Engine::iXML* _node);
    /// Calls the action for every cell of the pattern placed at _start; cells outside the grid are
    /// skipped, a whole-board pattern walks every cell once. Nothing happens without a table.
    virtual void forEachPoint(cCellTable* _table, const Engine::cPoint2& _start, fPointAction _action, void* _first,
                              void* _second) const;

    const std::vector<Engine::cPoint2>& getPoints() const { return m_points; }

private:
    std::vector<Engine::cPoint2> m_points;
    Engine::Bool m_forAll = false;
};

/// A numbered list of patterns in file order.
class cBoardPatterns
{
public:
    cBoardPatterns() = default;
    virtual ~cBoardPatterns() = default;

    /// The pattern of that number. A number past the list takes the last pattern, and an empty list
    /// an empty pattern: the callers pass an item's upgrade step, which a data file may not cover.
    virtual cBoardPattern& getPattern(Engine::UInt _index);
    virtual const cBoardPattern& getPattern(Engine::UInt _index) const;
    /// Appends one pattern for every child of the node, in document order.
    virtual void loadXML(Engine::iXML* _node);

    Engine::UInt getCount() const { return Engine::UInt(m_patterns.size()); }

private:
    const cBoardPattern& patternFor(Engine::UInt _index) const;

    std::vector<cBoardPattern> m_patterns;
    cBoardPattern m_empty; // answered for an empty list; never changed
    mutable Engine::Bool m_reported = false; // a missing pattern is logged once
};
