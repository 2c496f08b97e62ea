/*
 * Draws a board cell and fades its overlay in and out. Loading records the alphas of the picture
 * and the overlay, and these become the upper limits for later changes. Highlighting only chooses
 * a direction; process then moves the overlay's alpha a little each frame and comes to rest at
 * either end.
 */
#include "src/Game/Board/Cell.h"

#include "src/Game/Board/Board.h"

#include "engine/base/Parse.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Scavenger.h"

#include <algorithm>
#include <cmath>

cCell::cCell(Engine::cView* _parent, cCellTable* _table) : Engine::cPicture(_parent), cBasicCell(_table) {}

cCell::cCell(const cCell& _cell)
    : Engine::cPicture(_cell), cBasicCell(_cell.getTable()), m_baseAlpha(_cell.m_baseAlpha),
      m_overlayAlpha(_cell.m_overlayAlpha), m_showTime(_cell.m_showTime), m_hideTime(_cell.m_hideTime),
      m_fadeDirection(_cell.m_fadeDirection)
{
    TRACE_BEGIN
    copyFrom(_cell);
    if (_cell.m_overlay)
    {
        // A child view belongs to one parent, so the new cell gets its own overlay instead of
        // sharing the prototype's.
        m_overlay = new Engine::cPicture(*_cell.m_overlay);
        m_overlay->setParent(this);
    }
    TRACE_END("cCell::cCell(const cCell& _cell)")
}

cCell::~cCell() noexcept(false)
{
    detachItem();
}

cCell::eCellDirection cCell::getDirection(const Engine::Vector2& _direction)
{
    const Engine::Float x = _direction.x;
    const Engine::Float y = _direction.y;
    if (cBoard::sDiagonal)
    {
        // On a diagonal board (3, 2) has a positive product and gives NextRow, while (3, -2) gives
        // NextColumn. A vector lying on an axis has product 0 and takes the second branch.
        if (x * y > 0.0f)
            return y > 0.0f ? NextRow : PrevRow;
        return y > 0.0f ? PrevColumn : NextColumn;
    }
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? NextColumn : PrevColumn;
    if (y > 0.0f)
        return NextRow;
    if (y < 0.0f)
        return PrevRow;
    // The zero vector ends here, so a caller gets PrevColumn for no movement at all.
    return PrevColumn;
}

void cCell::loadXML(Engine::iXML* _xml)
{
    TRACE_BEGIN
    Engine::cPicture::loadXML(_xml);
    // Read straight after loading, because setAlpha multiplies by this value from then on.
    m_baseAlpha = getAlpha();
    Engine::iXML* overlay = nullptr;
    if (_xml->get("Overlay", overlay))
    {
        Engine::fromWString((*overlay)[L"ShowTime"], m_showTime);
        Engine::fromWString((*overlay)[L"HideTime"], m_hideTime);
        m_overlay = new Engine::cPicture(this);
        m_overlay->loadXML(overlay);
        m_overlayAlpha = m_overlay->getAlpha();
        m_overlay->setAlpha(0.0f);
        m_overlay->hide();
        m_dark = false;
    }
    TRACE_END("void cCell::loadXML(iXML* _xml)")
}

void cCell::setAlpha(Engine::Float _alpha)
{
    // With a loaded alpha of 0.8, a factor of 0.5 gives 0.4, and 1.5 gives 1.2, which is cut back
    // to 0.8.
    Engine::cPicture::setAlpha(std::min(_alpha * m_baseAlpha, m_baseAlpha));
    if (m_overlay)
        m_overlay->setAlpha(std::min(_alpha * m_overlayAlpha, m_overlayAlpha));
}

void cCell::highlight(const Engine::Bool& _value)
{
    m_dark = _value;
    if (m_overlay)
        m_fadeDirection = _value ? 1.0f : -1.0f;
}

void cCell::process()
{
    TRACE_BEGIN
    Engine::cPicture::process();
    if (!m_overlay || m_fadeDirection == 0.0f)
        return;
    const Engine::Float duration = m_fadeDirection > 0.0f ? m_showTime : m_hideTime;
    // The fade times are for a full change of 1.0: a frame of 0.02 s with a show time of 0.1 s
    // adds 0.2, so an overlay with a lower limit gets there sooner.
    const Engine::Float step = Engine::cTimer::getInstance()->getFrameTime() * m_fadeDirection;
    // A zero fade time jumps to the end instead of dividing by zero.
    Engine::Float alpha = m_overlay->getAlpha() + (duration > 0.0f ? step / duration : m_fadeDirection * 2.0f);
    if (alpha < 0.0f)
    {
        m_overlay->hide();
        m_fadeDirection = 0.0f;
        alpha = 0.0f;
    }
    else
    {
        m_overlay->show();
        if (alpha > m_overlayAlpha)
        {
            alpha = m_overlayAlpha;
            m_fadeDirection = 0.0f;
        }
    }
    m_overlay->setAlpha(alpha);
    TRACE_END("void cCell::process()")
}

void cCell::release()
{
    // The item link is dropped at once, while the cell itself waits for the deferred deletion.
    TRACE_BEGIN
    detachItem();
    DISCARD(this);
    TRACE_END("void cCell::release()")
}

cCell* cCell::getNeighborCell(const eCellDirection& _direction) const
{
    return dynamic_cast<cCell*>(cBasicCell::getNeighborCell(_direction));
}
