// Pop-up menus ("#32768" windows) of other processes. Under Wine a menu handle is private to the
// process that made it (GetMenuItemCount on another process's menu fails), so the driver reads a
// menu's entries from inside its process: it loads menu_reader.dll there (CreateRemoteThread on
// LoadLibraryW), which copies the entries into shared memory and unloads itself. Entries are
// picked with the keyboard, as a user does: Down arrows (which skip separators) and Enter.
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
struct MenuEntry {
    UINT id = 0;
    std::wstring text;  // as stored, "&" mnemonics included
    bool separator = false;
    bool checked = false;
    bool disabled = false;  // disabled or grayed
};

// The open menu's entries, top to bottom, separators included; empty when they cannot be read.
std::vector<MenuEntry> MenuReadEntries(HWND menu, milliseconds timeout = kDefaultTimeout);
// The entries' texts, top to bottom, a separator as "-".
std::vector<std::wstring> MenuReadTexts(HWND menu, milliseconds timeout = kDefaultTimeout);
// Picks the index-th selectable entry (from 0; separators not counted) of the open menu with
// Down arrows and Enter; true once the menu has closed and its owner has settled.
bool MenuPickByIndex(HWND menu, int index, milliseconds timeout = kDefaultTimeout);
// Reads the entries and picks the one with exactly that text; false when there is none.
bool MenuPick(HWND menu, const std::wstring& text, milliseconds timeout = kDefaultTimeout);
// Picks text by its position in entries, the menu's selectable entries top to bottom as the test
// expects them, without reading the menu; false when text is not among them.
bool MenuPick(HWND menu, const std::vector<std::wstring>& entries, const std::wstring& text,
              milliseconds timeout = kDefaultTimeout);
// Closes the open menu with Escape, picking nothing.
bool MenuDismiss(HWND menu, milliseconds timeout = kDefaultTimeout);

}  // namespace e2e
