#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "platform/win/Types.h"

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

namespace Engine
{
class cView;

/// The control-code space: a key's scan code when released, scan code + 256 when pressed; 512-519 a
/// mouse button released, 520-527 pressed; 528-530 mouse motion and wheel; 1100 any record.
enum eControl : UInt
{
    CONTROL_KEY_PRESSED = 256,
    CONTROL_MOUSE_RELEASED = 512,
    CONTROL_MOUSE_PRESSED = 520,
    CONTROL_MOUSE_X = 528,
    CONTROL_MOUSE_Y = 529,
    CONTROL_MOUSE_WHEEL = 530,
    CONTROL_ANY = 1100,
    CONTROL_COUNT = 1101,
};

using fHandler = void (*)(cView*);
using fMouseHandler = void (*)(eControl, Long, cView*);

/// The engine's one input object: control codes bound to handlers (each with the view it is called
/// with), and the key and character queues the window procedure fills between frames.
class cInput : public cSingleton<cInput>
{
public:
    static constexpr std::size_t QUEUE_SIZE = 1024;

    cInput(Platform::HINSTANCE _instance, Platform::HWND _window);
    ~cInput() noexcept(false) override;

    /// Binding a pair twice changes nothing; one unbind removes it.
    virtual void bind(eControl _control, fHandler _handler, cView* _instance);
    virtual void unbind(eControl _control, fHandler _handler);
    virtual void bindMouse(fMouseHandler _handler, cView* _instance);
    virtual void unbindMouse(fMouseHandler _handler);
    /// Queue a UTF-16 unit (WM_CHAR) or a virtual-key code (WM_KEYDOWN); dropped when the queue is full.
    virtual void insertChar(wchar_t _char);
    virtual void insertKey(UInt _key);
    /// Reads the devices' buffered records and calls the bound handlers.
    virtual void process();
    virtual Bool acquireDevices();
    virtual Bool unacquireDevices();

    /// Calls the handlers bound to one control code; the device readers and tests feed it.
    void dispatchControl(eControl _control);
    void dispatchMouse(eControl _control, Long _value);

    std::size_t getCharCount() const { return m_charCount; }
    std::size_t getKeyCount() const { return m_keyCount; }
    const wchar_t* getChars() const { return m_chars.data(); }
    const UInt* getKeys() const { return m_keys.data(); }
    Bool isAcquired() const { return m_acquired; }

private:
    using tBinding = std::pair<fHandler, cView*>;
    using tMouseBinding = std::pair<fMouseHandler, cView*>;

    Platform::HWND m_window;
    std::array<wchar_t, QUEUE_SIZE> m_chars{};
    std::size_t m_charCount = 0;
    std::array<UInt, QUEUE_SIZE> m_keys{};
    std::size_t m_keyCount = 0;
    std::map<UInt, std::set<tBinding>> m_bindings;
    std::set<tMouseBinding> m_mouseBindings;
    Bool m_acquired = false;
};
} // namespace Engine
