// Pop-up menus ("#32768" windows) of other processes. Under Wine a menu handle is private to the
// process that made it (GetMenuItemCount on another process's menu fails), so the driver cannot
// read a foreign menu's entries; it picks entries with the keyboard, the way a user does, by
// their position among the selectable entries (separators are skipped by the arrow keys too).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "driver/wait.h"

namespace e2e {

// Waits for a visible pop-up menu window (of that process, when pid is not 0).
HWND MenuWaitOpen(DWORD pid = 0, milliseconds timeout = kDefaultTimeout);
// True while a pop-up menu is shown.
bool MenuIsOpen(DWORD pid = 0);
// Picks the index-th selectable entry (from 0; separators not counted) of the open menu with
// Down arrows and Enter; true once the menu has closed.
bool MenuPickByIndex(HWND menu, int index, milliseconds timeout = kDefaultTimeout);
// Picks the entry with that text, given the menu's selectable entries top to bottom as the test
// expects them (separators left out); false when text is not among them.
bool MenuPick(HWND menu, const std::vector<std::wstring>& entries, const std::wstring& text,
              milliseconds timeout = kDefaultTimeout);
// Closes the open menu with Escape, picking nothing.
bool MenuDismiss(HWND menu, milliseconds timeout = kDefaultTimeout);

}  // namespace e2e
