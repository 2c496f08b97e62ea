#pragma once
#include "engine/base/Types.h"

#include "platform/d3d8/Results.h"

namespace Engine
{
/// Reports a failed DirectX call: "Direct3D function call failed", the call's text and the result's
/// name, one per line, become the call-stack text and are thrown as cString. The report then shows
/// an empty line and "Call Stack:" before the callers' labels.
[[noreturn]] void throwDirect3DError(const String& _call, Platform::HRESULT _result);
} // namespace Engine
