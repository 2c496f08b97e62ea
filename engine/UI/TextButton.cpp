/*
 * Switches the button's text to the colour, multiplier and offset stored for its new state.
 */
#include "engine/UI/TextButton.h"

namespace Engine
{
void cTextAnimButton::setState(eButtonState _state)
{
    cTextButtonT<cAnimButton>::setState(_state);
    const Int index = static_cast<Int>(_state);
    // Only four looks exist, indexed 0 to 3.
    if (index < 0 || index > 3)
        return;
    m_text->setColor(m_text->m_stateColor[index]);
    m_text->setMultiplier(m_text->m_stateMultiplier[index]);
    if (!m_useTextPosition)
        m_text->setPosition(getPosition() + m_text->m_stateOffset[index]);
}
} // namespace Engine
