#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/input/Input.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/Control.h"

#include <vector>

namespace Engine
{
class cScrollBox;
}

/// A row of a scrollable list: it takes the mouse only where its parent does too and while the parent
/// is not locked, so rows react only inside the list's window and never during a drag.
template <class T> class cListItem : public T
{
public:
    using T::T;

    Engine::Bool pointInRect(const Engine::Vector2& _point) override
    {
        if (!T::pointInRect(_point))
            return false;
        Engine::cControl* parent = dynamic_cast<Engine::cControl*>(this->getParent());
        if (!parent)
            return true;
        return parent->pointInRect(_point) && !parent->isLocked();
    }
};

/// A column of controls seen through a fixed window (the list's own rectangle). The player moves the
/// column by dragging it, with the mouse wheel over it or with the vertical scroll box; rows outside
/// the mask are hidden, rows across its edge are drawn clipped (render flag 8 against the mask's 4),
/// and the two arrows tell whether more rows lie above or below. A drag that moves the column further
/// than a few pixels cancels the click its press would have made. The rows carry their own callbacks;
/// the owner rebuilds the list with clear and addItem.
class cScrollableList : public Engine::cButtonPrototype
{
public:
    explicit cScrollableList(Engine::cView* _parent = nullptr);
    /// A drag still running ends: its release binding never outlives the list.
    ~cScrollableList() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void enabled() override;
    /// Also ends a drag: a list that no longer runs keeps no hold on the mouse release.
    void disabled() override;

    virtual Engine::UInt getItemsCount() const { return static_cast<Engine::UInt>(m_items.size()); }
    virtual const Engine::Bool& isMoving() const { return m_moving; }
    /// Takes the control as the bottom row, stacks the rows again and shows the top of the list.
    virtual void addItem(Engine::cControl* _control);
    /// The caller keeps the index below the count.
    virtual Engine::cControl* getItem(const Engine::UInt& _index) const { return m_items[_index]; }
    virtual Engine::cPicture* getMask() const { return m_mask; }
    /// Brings a row to the window's top left corner as far as the limits allow; an index past the
    /// last row or a control that is no row does nothing.
    virtual void scrollToItem(const Engine::UInt* _index);
    virtual void scrollToItem(Engine::cControl* _control);
    /// Queues every row for deletion; the layout keeps its size and place until the next addItem.
    void clear();

    Engine::cControl* getLayout() const { return m_layout; }
    Engine::cScrollBox* getScrollBox() const { return m_scroll; }
    Engine::cPicture* getUpArrow() const { return m_upArrow; }
    Engine::cPicture* getDownArrow() const { return m_downArrow; }
    Engine::Float getDelta() const { return m_delta; }

    static void drag(Engine::cView* _self);
    static void drop(Engine::cView* _self);
    static void scroll(Engine::cView* _self, Engine::Float _val);
    static void onMouse(Engine::eControl _ctrl, Engine::Long _value, Engine::cView* _sender);

private:
    /// Ends a drag: the rows take clicks again and the release is no longer bound. Does nothing without one.
    void endDrag();
    void refresh();
    void refreshVisible();
    void scrollLayout(const Engine::Vector2& _offset);

    cListItem<Engine::cControl>* m_layout; // children of the tree, as are all views below
    Engine::cScrollBox* m_scroll;
    Engine::cPicture* m_mask;
    Engine::cPicture* m_upArrow;
    Engine::cPicture* m_downArrow;
    std::vector<Engine::cControl*> m_items; // top to bottom
    Engine::Bool m_moving = false;
    Engine::Bool m_dragging = false;
    Engine::Vector2 m_lastCursor{};
    Engine::Vector2 m_pressLayoutPosition{};
    Engine::Float m_delta = 0.0f;
    Engine::Float m_ignoreSquared = 9.0f; // pixels squared
};
