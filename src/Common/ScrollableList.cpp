/*
 * Stacks rows in a column on a layout that slides behind a fixed window, moved by dragging, the
 * wheel, the slider or scrollToItem. Adding a row or loading the layout runs refresh, which
 * measures and places the rows and then calls scrollLayout. That keeps the layout within its
 * limits, sets the arrows and slider and ends in refreshVisible, which hides rows or has them
 * drawn masked. A press starts a drag that process carries on until release, disabling or
 * destruction ends it.
 */
#include "src/Common/ScrollableList.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/loop/Logic.h"
#include "engine/UI/Picture.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/ScrollBox.h"
#include "src/Common/LayoutNodes.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace
{
// Put on rows that cross the mask's edge and taken off rows that lie wholly inside it.
const ULong MASKED_DRAWING = 8;

struct sBox
{
    Float left, top, right, bottom;
};

// Positions are centres: position (100, 50) with size (40, 20) gives left 80, top 40, right 120
// and bottom 60.
sBox boxOf(const cControl* _control)
{
    const Vector2& position = _control->getPosition();
    const Vector2& size = _control->getSize();
    const Float left = position.x - size.x / 2.0f;
    const Float top = position.y - size.y / 2.0f;
    return {left, top, left + size.x, top + size.y};
}

Vector2 cursor()
{
    const cLogic* logic = cLogic::getInstance();
    return logic ? logic->getCursorPos() : Vector2{};
}
} // namespace

cScrollableList::cScrollableList(cView* _parent)
    : cButtonPrototype(_parent), m_layout(nullptr), m_scroll(nullptr), m_mask(new cPicture(this)),
      m_upArrow(nullptr), m_downArrow(nullptr)
{
    TRACE_BEGIN
    // The window's own parts take part from the start: a layout without "Mask" or "Layout" nodes would
    // otherwise leave every row hidden and deaf.
    m_mask->show();
    m_mask->enable();
    m_layout = new cListItem<cControl>(m_mask);
    m_layout->show();
    m_layout->enable();
    // Has to be a direct child of the list, because the scroll callback finds the list through the
    // box's parent.
    m_scroll = new cScrollBox(this);
    m_upArrow = new cPicture(this);
    m_downArrow = new cPicture(this);
    setOnPress(&cScrollableList::drag);
    m_scroll->setOnChange(&cScrollableList::scroll);
    m_scroll->show();
    m_scroll->setAlpha(1.0f);
    m_scroll->getSlider()->setAlpha(1.0f);
    TRACE_END("cScrollableList::cScrollableList(cView* _parent)")
}

// A drag may still be running; ending it unbinds the release callback, which would otherwise keep
// pointing at the deleted list.
cScrollableList::~cScrollableList() noexcept(false)
{
    endDrag();
}

void cScrollableList::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cButtonPrototype::loadXML(_xml);
    readAttribute(_xml, L"Delta", m_delta);
    Float ignore = 3.0f;
    readAttribute(_xml, L"MovingIgnoreDelta", ignore);
    // Kept squared so that process can compare without a root: with 3 the limit is 9, so a shift
    // of (2, 2) is still a press and (3, 1) is a drag.
    m_ignoreSquared = ignore * ignore;
    iXML* mask = nullptr;
    if (_xml->get("Mask", mask) && mask)
        m_mask->loadXML(mask);
    else
    {
        // Without a mask of its own the window itself decides what shows.
        m_mask->setPosition(getPosition());
        m_mask->setSize(getSize());
    }
    loadChildInto(_xml, "Layout", m_layout);
    loadChildInto(_xml, "VerticalScroll", m_scroll);
    loadChildInto(_xml, "UpArrow", m_upArrow);
    loadChildInto(_xml, "DownArrow", m_downArrow);
    // Rows added before this call are laid out again with the new Delta and window size.
    refresh();
    refreshVisible();
    TRACE_END("void cScrollableList::loadXML(iXML* _xml)")
}

void cScrollableList::addItem(cControl* _control)
{
    TRACE_BEGIN
    _control->setParent(m_layout);
    m_items.push_back(_control);
    refresh();
    TRACE_END("void cScrollableList::addItem(cControl* _control)")
}

// The layout keeps its last size and place, since refresh does nothing for an empty list; the next
// addItem measures it afresh.
void cScrollableList::clear()
{
    TRACE_BEGIN
    for (cControl* item : m_items)
        DISCARD(item);
    m_items.clear();
    TRACE_END("void cScrollableList::clear()")
}

void cScrollableList::refresh()
{
    TRACE_BEGIN
    if (m_items.empty())
        return;
    m_layout->setPosition(getPosition());
    Float width = 0.0f;
    // Gaps lie only between rows, and an empty list has already returned, so the subtraction
    // cannot wrap. Three rows of height 20 with Delta 5 give 70.
    Float height = m_delta * static_cast<Float>(m_items.size() - 1);
    for (const cControl* item : m_items)
    {
        width = std::max(width, item->getSize().x);
        height += item->getSize().y;
    }
    m_layout->setSize(Vector2(width, height));
    // Rows are placed by their centres from here down: in that example they lie 10, 35 and 60
    // below the top.
    Float top = m_layout->getPosition().y - height / 2.0f;
    for (cControl* item : m_items)
    {
        const Float itemHeight = item->getSize().y;
        item->setPosition(Vector2(m_layout->getPosition().x, top + itemHeight / 2.0f));
        top += itemHeight + m_delta;
    }
    // The large offset pushes the layout past its top left limit and scrollLayout pulls it back,
    // so every refresh of a filled list returns to the first row.
    scrollLayout(Vector2(9999.0f, 9999.0f));
    TRACE_END("void cScrollableList::refresh()")
}

// Treats the offset as a wish: p is the wanted centre of the layout, and each axis is then limited
// by itself. With a window from 0 to 100 and a layout 300 high, p.y may run from 150 (first row at
// the top) down to -50 (last row at the bottom). A wish of 170 becomes 150, one of -80 becomes
// -50.
void cScrollableList::scrollLayout(const Vector2& _offset)
{
    TRACE_BEGIN
    const sBox window = boxOf(this);
    const Float hw = getSize().x / 2.0f, hh = getSize().y / 2.0f;
    const Float lw = m_layout->getSize().x / 2.0f, lh = m_layout->getSize().y / 2.0f;
    Vector2 p = m_layout->getPosition() + _offset;

    auto arrows = [this](Bool _up, Bool _down)
    {
        _up ? m_upArrow->show() : m_upArrow->hide();
        _down ? m_downArrow->show() : m_downArrow->hide();
    };
    // A layout shorter than the window is held at the top, and there is nothing to point an arrow
    // at.
    if (hh > lh)
    {
        p.y = window.top + lh;
        arrows(false, false);
    }
    else if (p.y - lh > window.top)
    {
        p.y = window.top + lh;
        arrows(false, true);
    }
    else if (window.bottom > p.y + lh)
    {
        p.y = window.bottom - lh;
        arrows(true, false);
    }
    else
        arrows(true, true);

    // Unlike the vertical case, a layout narrower than the window is centred in it.
    if (hw > lw)
        p.x = getPosition().x;
    else if (p.x - lw > window.left)
        p.x = window.left + lw;
    else if (window.right > p.x + lw)
        p.x = window.right - lw;

    // A layout exactly as high as the window has no span to scroll over: the slider rests at the top.
    const Float span = 2.0f * lh - 2.0f * hh;
    // A percentage of the span: in the example above the span is 200, so p.y 150 gives 0, 50 gives
    // 50 and -50 gives 100.
    m_scroll->m_value = span > 0.0f ? (window.top - (p.y - lh)) / span * 100.0f : 0.0f;
    m_scroll->placeSlider();
    if (lh > hh)
        m_scroll->show();
    else
        m_scroll->hide();

    // The rows' positions are read right after this, so the move has to come first and carry the
    // rows with it.
    m_layout->setPosition(p);
    refreshVisible();
    TRACE_END("void cScrollableList::scrollLayout(const Vector2& _offset)")
}

void cScrollableList::refreshVisible()
{
    TRACE_BEGIN
    const Vector2& maskCentre = m_mask->getPosition();
    const Vector2 maskHalf = m_mask->getSize() / 2.0f;
    const sBox m = boxOf(m_mask);
    for (cControl* item : m_items)
    {
        const Vector2& centre = item->getPosition();
        const Vector2 half = item->getSize() / 2.0f;
        // Two boxes overlap when their centres are no further apart than their half sizes
        // together, touching edges included. For a mask from 0 to 100 and a row 20 high, centres
        // from -10 to 110 count.
        const Bool overlaps = std::fabs(centre.x - maskCentre.x) <= half.x + maskHalf.x &&
                              std::fabs(centre.y - maskCentre.y) <= half.y + maskHalf.y;
        // The row's own flag, not whether the list is on screen: a row outside the window stays hidden
        // also while the list itself is hidden, so that it never shows unclipped when the list opens.
        if (!overlaps)
        {
            if (item->isVisible())
                item->hide();
            continue;
        }
        if (!item->isVisible())
            item->show();
        const sBox i = boxOf(item);
        // The upper bound is excluded, so a row whose right or bottom edge lies exactly on the
        // mask's edge is still drawn masked.
        const auto within = [](Float _v, Float _lo, Float _hi) { return _lo <= _v && _v < _hi; };
        const Bool inside = within(i.left, m.left, m.right) && within(i.right, m.left, m.right) &&
                            within(i.top, m.top, m.bottom) && within(i.bottom, m.top, m.bottom);
        if (inside)
            item->removeRenderType(MASKED_DRAWING);
        else
            item->addRenderType(MASKED_DRAWING);
    }
    TRACE_END("void cScrollableList::refreshVisible()")
}

// A null index or one past the last row leaves the list where it is.
void cScrollableList::scrollToItem(const UInt* _index)
{
    TRACE_BEGIN
    if (_index && *_index < m_items.size())
        scrollToItem(m_items[*_index]);
    TRACE_END("void cScrollableList::scrollToItem(const UInt* _index)")
}

void cScrollableList::scrollToItem(cControl* _control)
{
    TRACE_BEGIN
    if (std::find(m_items.begin(), m_items.end(), _control) == m_items.end())
        return;
    const sBox item = boxOf(_control);
    const sBox window = boxOf(this);
    // Brings the row's top left corner to the window's. Near the end of the list the limits stop
    // the layout earlier, so the row then shows lower down.
    scrollLayout(Vector2(window.left - item.left, window.top - item.top));
    TRACE_END("void cScrollableList::scrollToItem(cControl* _control)")
}

void cScrollableList::process()
{
    TRACE_BEGIN
    if (m_dragging)
    {
        const Vector2 now = cursor();
        if (now != m_lastCursor)
        {
            // Only the step since the last call is applied, so the stored cursor must be brought
            // up to date each time.
            const Vector2 offset = now - m_lastCursor;
            m_lastCursor = now;
            scrollLayout(offset);
        }
        // Measured on the layout, so a drag that the limits stop never counts as moving.
        const Vector2 moved = m_layout->getPosition() - m_pressLayoutPosition;
        if (!m_moving && moved.x * moved.x + moved.y * moved.y > m_ignoreSquared)
        {
            // Stays set until the next press, so the lock is taken at most once in a drag; endDrag
            // releases it.
            m_moving = true;
            m_layout->lock();
            cButtonPrototype::ClearStateAll();
        }
    }
    cButtonPrototype::process();
    TRACE_END("void cScrollableList::process()")
}

// Keeps two starting points: the cursor, renewed at every step, and the layout's position, which
// stays fixed so that process can measure the whole drag.
void cScrollableList::drag(cView* _self)
{
    TRACE_BEGIN
    cScrollableList* list = dynamic_cast<cScrollableList*>(_self);
    if (!list)
        return;
    list->m_dragging = true;
    list->m_moving = false;
    list->m_lastCursor = cursor();
    list->m_pressLayoutPosition = list->m_layout->getPosition();
    if (cInput* input = cInput::getInstance())
        input->bind(CONTROL_MOUSE_RELEASED, &cScrollableList::drop, list);
    TRACE_END("void cScrollableList::drag(cView* _self)")
}

void cScrollableList::drop(cView* _self)
{
    TRACE_BEGIN
    if (cScrollableList* list = dynamic_cast<cScrollableList*>(_self))
        list->endDrag();
    TRACE_END("void cScrollableList::drop(cView* _self)")
}

// Called on release, on disabling and from the destructor; when no drag is running it does
// nothing, so repeated calls do no harm.
void cScrollableList::endDrag()
{
    TRACE_BEGIN
    if (!m_dragging)
        return;
    m_dragging = false;
    m_layout->unlock();
    if (cInput* input = cInput::getInstance())
        input->unbind(CONTROL_MOUSE_RELEASED, {&cScrollableList::drop, this});
    TRACE_END("void cScrollableList::endDrag()")
}

void cScrollableList::scroll(cView* _self, Float _val)
{
    TRACE_BEGIN
    cScrollableList* list = _self ? dynamic_cast<cScrollableList*>(_self->getParent()) : nullptr;
    if (!list)
        return;
    const Float hh = list->getSize().y / 2.0f;
    const Float lh = list->m_layout->getSize().y / 2.0f;
    const Float top = list->getPosition().y - hh;
    // The reverse of the percentage in scrollLayout: with the same sizes and window top 0, a value
    // of 50 gives 0 + 150 - 200 * 0.5 = 50.
    list->m_layout->setPosition(
        Vector2(list->m_layout->getPosition().x, top + lh - (2.0f * lh - 2.0f * hh) * _val * 0.01f));
    list->refreshVisible();
    TRACE_END("void cScrollableList::scroll(cView* _self, Float _val)")
}

void cScrollableList::onMouse(eControl _ctrl, Long _value, cView* _sender)
{
    TRACE_BEGIN
    cScrollableList* list = dynamic_cast<cScrollableList*>(_sender);
    if (!list || _ctrl != CONTROL_MOUSE_WHEEL || !list->pointInRect(cursor()))
        return;
    // Comes before scrollLayout, which hides the box again when the layout is no higher than the
    // window.
    list->m_scroll->show();
    list->m_scroll->setAlpha(1.0f);
    list->m_scroll->getSlider()->setAlpha(1.0f);
    // The wheel value is used unscaled as the vertical offset; a positive one moves the rows down,
    // towards the start of the list.
    list->scrollLayout(Vector2(0.0f, static_cast<Float>(_value)));
    TRACE_END("void cScrollableList::onMouse(eControl _ctrl, Long _value, cView* _sender)")
}

void cScrollableList::enabled()
{
    TRACE_BEGIN
    cButtonPrototype::enabled();
    if (cInput* input = cInput::getInstance())
        input->bindMouse(&cScrollableList::onMouse, this);
    TRACE_END("void cScrollableList::enabled()")
}

// Undoes the binding made in enabled, and ends a running drag so that its release callback does
// not stay bound either.
void cScrollableList::disabled()
{
    TRACE_BEGIN
    endDrag();
    if (cInput* input = cInput::getInstance())
        input->unbindMouse(&cScrollableList::onMouse, this);
    cButtonPrototype::disabled();
    TRACE_END("void cScrollableList::disabled()")
}
