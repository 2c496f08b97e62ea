#pragma once
#include "platform/d3d8/Device.h"

#include <string>

// How the recording device writes calls down: Direct3D's names for states and their values, so that a
// recorded call reads like the code that made it ("SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA)").
namespace Platform::recording
{
std::string renderStateText(D3DRENDERSTATETYPE _state, DWORD _value);
std::string stageStateText(D3DTEXTURESTAGESTATETYPE _type, DWORD _value);
std::string transformName(D3DTRANSFORMSTATETYPE _state);
std::string primitiveName(D3DPRIMITIVETYPE _type);
std::string formatName(D3DFORMAT _format);
std::string poolName(D3DPOOL _pool);
std::string hex(DWORD _value);
} // namespace Platform::recording
