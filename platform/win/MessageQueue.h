#pragma once
#include "platform/win/Types.h"

// The program's one message queue. The backend's events (SDL's window, keyboard, text and mouse events)
// become posted messages when the queue is polled; a second instance's requests are served there too.
namespace Platform
{
/// Polls the backend, then takes the first posted message for _hwnd (null: any window) within
/// [_filter_min, _filter_max] (both 0: any). After the posted messages, a pending quit gives WM_QUIT with
/// the exit code in wParam. PM_REMOVE removes what it returns. False when nothing waits.
bool PeekMessage(MSG* _msg, HWND _hwnd, UINT _filter_min, UINT _filter_max, UINT _remove);
/// Posts WM_CHAR for the keys that stand for a control character (VK_BACK, VK_TAB, VK_RETURN, VK_ESCAPE);
/// printable characters arrive as WM_CHAR from the text input already. True when it posted one.
bool TranslateMessage(const MSG* _msg);
/// Calls the window procedure of the message's window; 0 for no window or a destroyed one.
LRESULT DispatchMessage(const MSG* _msg);
/// Appends a message to the queue; false for a window that does not exist.
bool PostMessage(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM _lParam);
/// Calls the window procedure at once and returns its result; a procedure may send again from inside.
LRESULT SendMessage(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM _lParam);
/// Asks for WM_QUIT, delivered once no posted message is left.
void PostQuitMessage(int _exit_code);
/// The system's handling: WM_SYSCOMMAND minimises, restores or maximises; WM_CLOSE destroys the window;
/// WM_SETCURSOR puts the class cursor back; 0 for everything.
LRESULT DefWindowProc(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM _lParam);
} // namespace Platform
