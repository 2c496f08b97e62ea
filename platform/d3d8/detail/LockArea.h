#pragma once
#include "platform/win/Types.h"

namespace Platform::detail
{
/// The area a LockRect call locks in a _width x _height image: the whole image for a null _requested,
/// else _requested when it is non-empty and inside the image. False for anything else.
inline bool findLockArea(const RECT* _requested, UINT _width, UINT _height, RECT& _area)
{
    const RECT whole{0, 0, static_cast<LONG>(_width), static_cast<LONG>(_height)};
    if (_requested == nullptr)
    {
        _area = whole;
        return true;
    }
    if (_requested->left < 0 || _requested->top < 0 || _requested->left >= _requested->right ||
        _requested->top >= _requested->bottom || _requested->right > whole.right || _requested->bottom > whole.bottom)
        return false;
    _area = *_requested;
    return true;
}
} // namespace Platform::detail
