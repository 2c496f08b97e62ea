/*
 * Reads the current value back from the device before each set, so the filter keeps no copy that
 * could go stale when other code changes a state.
 */
#include "engine/graphics/StateFilter.h"

namespace Engine
{
void cStateFilter::setRenderState(Platform::D3DRENDERSTATETYPE _state, Platform::DWORD _value)
{
    Platform::DWORD current = 0;
    // A failed read counts as a difference, so the value is then set anyway.
    if (Platform::FAILED(m_device->GetRenderState(_state, &current)) || current != _value)
        m_device->SetRenderState(_state, _value);
}

void cStateFilter::setTextureStageState(Platform::DWORD _stage, Platform::D3DTEXTURESTAGESTATETYPE _type,
                                        Platform::DWORD _value)
{
    Platform::DWORD current = 0;
    if (Platform::FAILED(m_device->GetTextureStageState(_stage, _type, &current)) || current != _value)
        m_device->SetTextureStageState(_stage, _type, _value);
}
} // namespace Engine
