#include "engine/input/Input.h"

#include <vector>

namespace Engine
{
cInput::cInput(Platform::HINSTANCE, Platform::HWND _window) : m_window(_window) {}

cInput::~cInput() noexcept(false) = default;

void cInput::bind(eControl _control, fHandler _handler, cView* _instance)
{
    m_bindings[_control].insert({_handler, _instance});
}

void cInput::unbind(eControl _control, fHandler _handler)
{
    const auto found = m_bindings.find(_control);
    if (found == m_bindings.end())
        return;
    std::set<tBinding>& bindings = found->second;
    for (auto it = bindings.begin(); it != bindings.end();)
        it = it->first == _handler ? bindings.erase(it) : std::next(it);
}

void cInput::bindMouse(fMouseHandler _handler, cView* _instance)
{
    m_mouseBindings.insert({_handler, _instance});
}

void cInput::unbindMouse(fMouseHandler _handler)
{
    for (auto it = m_mouseBindings.begin(); it != m_mouseBindings.end();)
        it = it->first == _handler ? m_mouseBindings.erase(it) : std::next(it);
}

void cInput::insertChar(wchar_t _char)
{
    if (m_charCount < QUEUE_SIZE)
        m_chars[m_charCount++] = _char;
}

void cInput::insertKey(UInt _key)
{
    if (m_keyCount < QUEUE_SIZE)
        m_keys[m_keyCount++] = _key;
}

// The device readers come with the input devices; until a device delivers records there is nothing to
// dispatch, and the queued keys and characters wait for the handlers that will read them.
void cInput::process() {}

Bool cInput::acquireDevices()
{
    m_acquired = true;
    return true;
}

Bool cInput::unacquireDevices()
{
    m_acquired = false;
    return true;
}

void cInput::dispatchControl(eControl _control)
{
    // Handlers may bind and unbind: call a copy of the bindings.
    const auto found = m_bindings.find(_control);
    if (found == m_bindings.end())
        return;
    const std::vector<tBinding> bindings(found->second.begin(), found->second.end());
    for (const tBinding& binding : bindings)
        binding.first(binding.second);
}

void cInput::dispatchMouse(eControl _control, Long _value)
{
    const std::vector<tMouseBinding> bindings(m_mouseBindings.begin(), m_mouseBindings.end());
    for (const tMouseBinding& binding : bindings)
        binding.first(_control, _value, binding.second);
}
} // namespace Engine
