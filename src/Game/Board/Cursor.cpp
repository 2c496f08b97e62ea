/*
 * Moves a single picture between the board and the selected item, using alpha fades. selectItem
 * puts it under the item and starts the fade in; deselect starts a fade out whose end callback is
 * onHide, and clear calls onHide directly, so both ways back share the same handover.
 */
#include "src/Game/Board/Cursor.h"

#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Item.h"

#include "engine/files/XML.h"

using namespace Engine;

cCursor::cCursor(cView* _parent) : cDynamicControl<cPicture>(_parent) {}

cCursor::~cCursor() noexcept(false) {}

void cCursor::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cDynamicControl<cPicture>::loadXML(_xml);
    readAttribute(_xml, L"ShowTime", m_showTime);
    readAttribute(_xml, L"HideTime", m_hideTime);
    TRACE_END("void cCursor::loadXML(iXML* _xml)")
}

void cCursor::selectItem(cItem* _item)
{
    TRACE_BEGIN
    if (!_item)
        return;
    show();
    enable(); // its fades run in its own frame step
    setAlpha(0.0f);
    // An unfinished fade out must not send the cursor back when it would have ended.
    setOnRealphaEnd(nullptr);
    // The first argument is a change of alpha, not a target: alpha was just set to 0. A show time
    // of 0.5 gives a rate of 2.
    realpha(1.0f - getAlpha(), m_showTime > 0.0f ? 1.0f / m_showTime : 0.0f, nullptr);
    if (m_showTime <= 0.0f)
        setAlpha(1.0f);
    setPosition(_item->getPosition());
    setParent(_item);
    TRACE_END("void cCursor::selectItem(cItem* _item)")
}

void cCursor::deselect()
{
    TRACE_BEGIN
    if (m_hideTime > 0.0f)
        realpha(-getAlpha(), 1.0f / m_hideTime, &cCursor::onHide);
    else
        onHide(this);
    TRACE_END("void cCursor::deselect()")
}

void cCursor::clear()
{
    TRACE_BEGIN
    setOnRealphaEnd(nullptr);
    // The end callback is cleared first, so onHide runs once, from the direct call below.
    stopRealpha(false);
    onHide(this);
    TRACE_END("void cCursor::clear()")
}

void cCursor::onHide(cDynamicControl<cPicture>* _self)
{
    TRACE_BEGIN
    if (!_self)
        return;
    if (cBoard* board = cBoard::getInstance())
        _self->setParent(board);
    _self->hide();
    TRACE_END("void cCursor::onHide(cDynamicControl<cPicture>* _self)")
}
