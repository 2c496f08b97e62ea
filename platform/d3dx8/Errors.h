#pragma once
#include "platform/d3d8/Results.h"

namespace Platform
{
/// The symbolic name of a result code ("D3DERR_DEVICELOST"); "Unknown" for a code the device never returns.
const char* DXGetErrorString8(HRESULT _result);
} // namespace Platform
