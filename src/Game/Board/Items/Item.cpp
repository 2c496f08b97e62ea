#include "src/Game/Board/Items/Item.h"

#include "src/Game/Board/Board.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"

#include <cmath>

using namespace Engine;

cItem::cItem(cView* _parent) : cPicture(_parent)
{
    cBoard::sItems.insert(this);
}

cItem::cItem(const cItem& _source) : cPicture(_source), m_block(_source.m_block)
{
    cBoard::sItems.insert(this);
}

cItem::~cItem() noexcept(false)
{
    cBoard::sItems.erase(this);
}

Bool cItem::isIdle() const
{
    // Waits for the board-item issues: falling, matching and the other busy states.
    return isEnabled();
}

void cItem::process()
{
    TRACE_BEGIN
    cPicture::process();
    if (m_shaking && isValid(this))
        shakeProc();
    TRACE_END("void cItem::process()")
}

void cItem::shake(const Vector2& _offset, const Float& _time, const Float& _delay)
{
    TRACE_BEGIN
    if (!m_shaking)
    {
        if (!isIdle())
            return;
        m_shakeRest = getPosition();
    }
    m_shaking = true;
    m_shakeOffset = _offset;
    m_shakeTime = _time;
    m_shakeDelay = _delay;
    m_shakeElapsed = 0.0f;
    TRACE_END("void cItem::shake(const Vector2& _offset, const Float& _time, const Float& _delay)")
}

void cItem::shakeProc()
{
    m_shakeElapsed += cTimer::getInstance()->getFrameTime();
    if (m_shakeElapsed > m_shakeDelay + m_shakeTime)
    {
        shakeEnd();
        return;
    }
    if (m_shakeElapsed >= m_shakeDelay)
        setPosition(m_shakeRest + m_shakeOffset * std::sin(3.1415927f * (m_shakeElapsed - m_shakeDelay) / m_shakeTime));
}

void cItem::shakeEnd()
{
    // Waits for cCell: an item in a cell goes back to the cell's position.
    setPosition(m_shakeRest);
    m_shaking = false;
}
