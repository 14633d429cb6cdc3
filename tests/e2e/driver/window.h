// Finding windows and controls of other processes and reading their state, as a user sees it.
// Matching is by class and exact text; texts are read with WM_GETTEXT, which the system carries
// across processes (GetWindowText would only give a foreign control's cached caption).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/wait.h"

namespace e2e {

// What a top-level window must match; an unset field matches anything.
struct WindowMatch {
    std::optional<std::wstring> cls;    // window class, exact ("#32770" for dialogs)
    std::optional<std::wstring> title;  // exact caption
    DWORD pid = 0;                      // owning process, 0 for any
    bool visible_only = false;
};

// Top-level windows matching, in z-order.
std::vector<HWND> WindowsFind(const WindowMatch& match);
// The first matching top-level window, or nullptr.
HWND WindowFind(const WindowMatch& match);
// Waits until a matching top-level window exists; nullptr after timeout.
HWND WindowWait(const WindowMatch& match, milliseconds timeout = kDefaultTimeout);
// Waits until hwnd has been destroyed.
bool WindowWaitGone(HWND hwnd, milliseconds timeout = kDefaultTimeout);
// Waits until hwnd is visible (or hidden, with visible = false).
bool WindowWaitVisible(HWND hwnd, bool visible = true, milliseconds timeout = kDefaultTimeout);

// All descendants of parent, hidden ones included, depth first in z-order.
std::vector<HWND> ChildrenAll(HWND parent);
// Direct children only, in z-order.
std::vector<HWND> ChildrenDirect(HWND parent);
// The first descendant of that class (empty: any) with exactly that text; nullptr if none.
HWND ChildFind(HWND parent, const std::wstring& cls, const std::wstring& text);
// The index-th (from 0) descendant of that class, in ChildrenAll's order; nullptr if none.
HWND ChildFindByIndex(HWND parent, const std::wstring& cls, int index);
// The descendant with that control id; nullptr if none.
HWND ChildFindById(HWND parent, int id);
// Waits until ChildFind finds the child.
HWND ChildWait(HWND parent, const std::wstring& cls, const std::wstring& text, milliseconds timeout = kDefaultTimeout);

std::wstring HwndGetText(HWND hwnd);
// Sets the text with a synchronous WM_SETTEXT (the control's change notification fires).
bool HwndSetText(HWND hwnd, const std::wstring& text);
// Waits until the window's text equals text.
bool HwndWaitText(HWND hwnd, const std::wstring& text, milliseconds timeout = kDefaultTimeout);
std::wstring HwndGetClass(HWND hwnd);
bool HwndIsVisible(HWND hwnd);  // the window and all its ancestors are visible
bool HwndIsEnabled(HWND hwnd);
LONG_PTR HwndGetStyle(HWND hwnd);
LONG_PTR HwndGetExStyle(HWND hwnd);
int HwndGetId(HWND hwnd);
DWORD HwndGetProcessId(HWND hwnd);
HWND HwndGetTopLevel(HWND hwnd);
RECT HwndClientRect(HWND hwnd);  // (0, 0, width, height) of the client area
RECT HwndScreenRect(HWND hwnd);  // window rectangle in screen coordinates
// The child's window rectangle in its parent's client coordinates (where a layout placed it).
RECT HwndRectInParent(HWND hwnd);
// The window that has the keyboard focus in hwnd's thread (cross-process), or nullptr.
HWND HwndFocusedInThreadOf(HWND hwnd);
// The system's foreground window.
HWND ForegroundWindow();

// "class \"text\" id=N visible enabled rect" lines for hwnd and its descendants, to put into a
// failing assertion's message when a control is not found.
std::wstring HwndDescribeTree(HWND hwnd);

}  // namespace e2e
