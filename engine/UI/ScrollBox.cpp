#include "engine/UI/ScrollBox.h"

#include <algorithm>

namespace Engine
{
Float sliderFraction(Float _value, Float _min, Float _max)
{
    if (_max == _min)
        return 0.0f;
    return (_value - _min) / (_max - _min);
}

Float sliderValueAt(Float _t, Float _lo, Float _hi, Float _min, Float _max)
{
    if (!(_hi > _lo) || _max == _min)
        return _min;
    _t = std::min(std::max(_t, _lo), _hi);
    return _min + (_t - _lo) * (_max - _min) / (_hi - _lo);
}
} // namespace Engine
