#pragma once
#include "engine/base/Types.h"

namespace Engine
{
/// Where a value lies between min and max, as a fraction (outside 0..1 beyond the ends). With max
/// equal to min there is no range to lie in: 0, so the knob rests at the min end.
Float sliderFraction(Float _value, Float _min, Float _max);
/// The value at coordinate _t of a track from _lo to _hi (clamped to the track). A track without
/// length or a range without width gives the minimum.
Float sliderValueAt(Float _t, Float _lo, Float _hi, Float _min, Float _max);
} // namespace Engine
