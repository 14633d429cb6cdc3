// Keyboard and mouse input the way a user gives it: synthesized hardware input (SendInput) to
// the foreground window, after bringing the target's top-level window to the foreground. Also
// the message shortcuts (BM_CLICK, posted WM_CHAR) for when the path through the focus does not
// matter to the test.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace e2e {

enum class MouseButton { Left, Right };

// Brings hwnd's top-level window to the foreground; true once it is.
bool WindowActivate(HWND hwnd);
// Gives hwnd the keyboard focus without a mouse click (as Tab would): activates its top-level
// window, then sets the focus from inside the target's input queue (AttachThreadInput).
bool HwndFocus(HWND hwnd);

// Types text into whatever has the keyboard focus, one KEYEVENTF_UNICODE key press per
// character (the target's TranslateMessage turns each into WM_CHAR).
void KeyType(const std::wstring& text);
// Focuses hwnd (HwndFocus) and types text into it.
bool HwndTypeText(HWND hwnd, const std::wstring& text);
// Posts one WM_CHAR per character straight to hwnd: no focus needed, no key down/up.
void HwndPostChars(HWND hwnd, const std::wstring& text);
// Presses and releases a virtual key (VK_TAB, VK_RETURN, VK_ESCAPE, VK_DOWN...) to the focus.
void KeyPress(WORD vk);
// Presses keys down in order and releases them in reverse, e.g. KeyChord({VK_CONTROL, 'V'}).
void KeyChord(std::initializer_list<WORD> keys);

// Clicks at a point in hwnd's client coordinates: activates the top-level window, moves the
// cursor there and sends a button press and release.
bool MouseClick(HWND hwnd, POINT client_point, MouseButton button = MouseButton::Left);
// Two clicks in quick succession at a point in hwnd's client coordinates. (Single clicks at one
// spot are spaced past the double-click time, so they never turn into a double click.)
bool MouseDoubleClick(HWND hwnd, POINT client_point, MouseButton button = MouseButton::Left);
// Clicks the centre of hwnd's client area.
bool MouseClickCenter(HWND hwnd, MouseButton button = MouseButton::Left);
// Posts BM_CLICK to a button: returns at once, even when the click opens a modal box (a sent
// BM_CLICK would block the test until the box closes).
bool ButtonClick(HWND button);
// Sends BM_CLICK and waits (up to timeout_ms) until the button's handler has returned.
bool ButtonClickAndWait(HWND button, UINT timeout_ms = 5000);

}  // namespace e2e
