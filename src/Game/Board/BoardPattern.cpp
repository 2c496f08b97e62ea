/*
 * Reads board patterns from XML and applies them to a board. A list node makes one pattern per
 * child, and each pattern turns its own children's points into whole-cell offsets. When a pattern
 * is used, those offsets are added to a start cell and an action runs on each cell found there,
 * unless the pattern covers the whole board. Lookup by number gives a usable pattern even past the
 * end of the list.
 */
#include "src/Game/Board/BoardPattern.h"

#include "src/Game/Board/CellTable.h"

#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <cmath>

namespace
{
// Offsets reach across a board; anything larger is a broken file, and would not fit an Int.
constexpr Engine::Float MAX_OFFSET = 1000000.0f;

Engine::Int toOffset(Engine::Float _value, const Engine::WString& _text)
{
    // The finite test has to stand beside the range test: NaN compares false with everything, so
    // the range test alone would let it reach the cast.
    if (!std::isfinite(_value) || std::fabs(_value) > MAX_OFFSET)
        throw Engine::cString("pattern point \"" + Engine::toNarrow(_text) + "\" is out of range");
    // 1.9 gives 1 and -1.9 gives -1, so fractions move towards the centre cell.
    return Engine::Int(_value); // truncation toward zero
}
} // namespace

void cBoardPattern::loadXML(Engine::iXML* _node)
{
    TRACE_BEGIN
    Engine::fromWString((*_node)[L"ForAll"], m_forAll);
    const Engine::UInt count = _node->getChildCount();
    for (Engine::UInt i = 0; i < count; ++i)
    {
        Engine::iXML* child = nullptr;
        if (!_node->get(i, child))
            break;
        const Engine::WString& text = (*child)[L"Point"];
        Engine::Vector2 point;
        Engine::fromWString(text, point);
        m_points.emplace_back(toOffset(point.x, text), toOffset(point.y, text));
    }
    TRACE_END("void cBoardPattern::loadXML(iXML* _node)")
}

void cBoardPattern::forEachPoint(cCellTable* _table, const Engine::cPoint2& _start, fPointAction _action,
                                 void* _first, void* _second) const
{
    TRACE_BEGIN
    if (!_table)
        return;
    if (m_forAll)
    {
        // A copy: the action may destroy items, never cells, but the list must not move under the walk.
        const cCellTable::CELLS cells = _table->getCells();
        for (cBasicCell* cell : cells)
            if (cell)
                _action(cell, _first, _second);
        return;
    }
    for (const Engine::cPoint2& offset : m_points)
    {
        const Engine::cPoint2 at = _start + offset;
        // Checked before the unsigned casts, where -1 would turn into a huge index. Start (2,0)
        // with offset (-1,-1) gives (1,-1) and is skipped.
        if (at.x < 0 || at.y < 0)
            continue;
        if (cBasicCell* cell = _table->getCell(Engine::UInt(at.x), Engine::UInt(at.y)))
            _action(cell, _first, _second);
    }
    TRACE_END("void cBoardPattern::forEachPoint(...)")
}

const cBoardPattern& cBoardPatterns::patternFor(Engine::UInt _index) const
{
    // With three patterns, number 5 gets the one at index 2.
    if (_index < m_patterns.size())
        return m_patterns[_index];
    if (!m_reported)
    {
        m_reported = true;
        Engine::sysLogf("Board pattern %u asked for, but the list holds %zu: %s", _index, m_patterns.size(),
                        m_patterns.empty() ? "an empty pattern is used" : "the last one is used");
    }
    return m_patterns.empty() ? m_empty : m_patterns.back();
}

cBoardPattern& cBoardPatterns::getPattern(Engine::UInt _index)
{
    // The cast is sound because this overload runs on a non-const list.
    return const_cast<cBoardPattern&>(patternFor(_index));
}

const cBoardPattern& cBoardPatterns::getPattern(Engine::UInt _index) const
{
    return patternFor(_index);
}

void cBoardPatterns::loadXML(Engine::iXML* _node)
{
    TRACE_BEGIN
    const Engine::UInt count = _node->getChildCount();
    for (Engine::UInt i = 0; i < count; ++i)
    {
        Engine::iXML* child = nullptr;
        if (!_node->get(i, child))
            break;
        cBoardPattern pattern;
        pattern.loadXML(child);
        m_patterns.push_back(std::move(pattern));
    }
    TRACE_END("void cBoardPatterns::loadXML(iXML* _node)")
}
