#pragma once
#include "engine/base/Math.h"
#include "engine/UI/Control.h"

/// Sizes and places a control over a screen rectangle: its size the rectangle's, its centre the
/// rectangle's centre.
inline void fitViewToRect(Engine::cControl* _view, const Engine::cRect& _rect)
{
    _view->setSize(Engine::Vector2(_rect.right - _rect.left, _rect.bottom - _rect.top));
    _view->setPosition(Engine::Vector2((_rect.left + _rect.right) / 2.0f, (_rect.top + _rect.bottom) / 2.0f));
}

/// A control's screen rectangle, centred on its position, of its size.
inline Engine::cRect getControlRect(const Engine::cControl* _view)
{
    const Engine::Vector2& position = _view->getPosition();
    const Engine::Vector2& size = _view->getSize();
    const Engine::Float left = position.x - size.x / 2.0f;
    const Engine::Float top = position.y - size.y / 2.0f;
    return Engine::cRect(left, top, left + size.x, top + size.y);
}
