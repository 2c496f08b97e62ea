#include "engine/UI/ButtonPrototype.h"

#include "engine/base/LogicState.h"

#include <algorithm>

namespace Engine
{
namespace
{
void call(fViewCallback _callback, cView* _view)
{
    if (_callback)
        _callback(_view);
}
} // namespace

std::vector<cButtonPrototype*>& cButtonPrototype::buttons()
{
    static std::vector<cButtonPrototype*> list;
    return list;
}

cButtonPrototype::cButtonPrototype(cView* _parent) : cControl(_parent)
{
    buttons().push_back(this);
}

cButtonPrototype::cButtonPrototype(const cButtonPrototype& _source)
    : cControl(_source), m_state(_source.m_state), m_onClick(_source.m_onClick), m_onHover(_source.m_onHover),
      m_onUnhover(_source.m_onUnhover), m_onPress(_source.m_onPress), m_onExtra(_source.m_onExtra),
      m_deepProcessing(_source.m_deepProcessing), m_pressed(_source.m_pressed)
{
    buttons().push_back(this);
}

cButtonPrototype::~cButtonPrototype() noexcept(false)
{
    cButtonPrototype::disabled();
    // The last button takes the place of the one that leaves.
    std::vector<cButtonPrototype*>& list = buttons();
    const auto found = std::find(list.begin(), list.end(), this);
    if (found != list.end())
    {
        *found = list.back();
        list.pop_back();
    }
}

void cButtonPrototype::enabled()
{
    cControl::enabled();
    setState(eButtonState::Normal);
}

void cButtonPrototype::disabled()
{
    cControl::disabled();
    setState(eButtonState::Disabled);
}

void cButtonPrototype::setState(eButtonState _state)
{
    if (_state == m_state)
        return;
    setStatePicture(_state);
    m_state = _state;
}

void cButtonPrototype::hovered()
{
    if (isLocked())
        return;
    setState(eButtonState::Hover);
    call(m_onHover, this);
}

void cButtonPrototype::unhovered()
{
    if (isLocked())
        return;
    setState(eButtonState::Normal);
    call(m_onUnhover, this);
}

void cButtonPrototype::clicked()
{
    if (isLocked())
        return;
    if (!isEnabled())
    {
        setState(eButtonState::Disabled);
        return;
    }
    setState(eButtonState::Pressed);
    call(m_onUnhover, this);
    call(m_onPress, this);
    m_pressed = true;
}

void cButtonPrototype::unclicked()
{
    if (isLocked())
        return;
    if (isEnabled())
    {
        if (pointInRect(iLogicState::getInstance()->getCursorPos()))
        {
            setState(eButtonState::Hover);
            call(m_onHover, this);
            call(m_onClick, this);
        }
        else
            unhovered();
    }
    else
        setState(eButtonState::Disabled);
    // A click callback may have deleted the button.
    if (isValid(this))
        m_pressed = false;
}

// Callbacks may create or delete buttons: the walks re-read the list's length at every step.
void cButtonPrototype::click(cView*)
{
    std::vector<cButtonPrototype*>& list = buttons();
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        cButtonPrototype* button = list[i];
        if (button->isShown() && button->m_state == eButtonState::Hover && !button->isLocked())
            button->clicked();
    }
}

void cButtonPrototype::unclick(cView*)
{
    std::vector<cButtonPrototype*>& list = buttons();
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        cButtonPrototype* button = list[i];
        if (button->isShown() && (button->m_state == eButtonState::Pressed || button->m_pressed) && !button->isLocked())
            button->unclicked();
    }
}

void cButtonPrototype::Process()
{
    const Vector2 cursor = iLogicState::getInstance()->getCursorPos();
    std::vector<cButtonPrototype*>& list = buttons();
    std::vector<cButtonPrototype*> hits;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        cButtonPrototype* button = list[i];
        if (!button->isShown())
            continue;
        if (button->pointInRect(cursor))
            hits.push_back(button);
        else if (button->m_state == eButtonState::Hover)
            button->unhovered();
    }
    if (hits.empty())
        return;

    // The greatest depth is drawn last, on top.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const cButtonPrototype* _a, const cButtonPrototype* _b)
                     { return _a->getDeep() > _b->getDeep(); });
    Bool topTaken = false;
    for (cButtonPrototype* button : hits)
    {
        if (!isValid(button))
            continue;
        if (button->m_deepProcessing)
        {
            if (button->m_state == eButtonState::Normal && !topTaken)
                button->hovered();
            else if (button->m_state == eButtonState::Hover && topTaken)
                button->unhovered();
            topTaken = true;
        }
        else if (button->m_state == eButtonState::Normal)
            button->hovered();
    }
}

void cButtonPrototype::ClearStateAll()
{
    for (cButtonPrototype* button : buttons())
        if (button->isShown() && (button->m_state == eButtonState::Pressed || button->m_pressed))
        {
            button->m_pressed = false;
            button->setState(eButtonState::Normal);
        }
}
} // namespace Engine
