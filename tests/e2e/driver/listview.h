// Reading and clicking a list view (SysListView32) that lives in another process. Messages that
// carry a pointer (item text, item rectangle, column) get a buffer allocated inside the list's
// process; the list fills it and the driver reads it back. Both sides are 64-bit, so the structs
// have the same layout on both sides.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "driver/input.h"

namespace e2e {

int LvRowCount(HWND list);
// Columns, counted by the list's header control.
int LvColumnCount(HWND list);
std::wstring LvGetItemText(HWND list, int row, int column);
// Every row's texts, all columns.
std::vector<std::vector<std::wstring>> LvGetRows(HWND list);
// The check box state image of the row (LVS_EX_CHECKBOXES).
bool LvIsChecked(HWND list, int row);
std::vector<bool> LvGetChecks(HWND list);
bool LvIsSelected(HWND list, int row);
// First selected row, -1 if none.
int LvSelectedRow(HWND list);
// The row's rectangle in the list's client coordinates; part is LVIR_BOUNDS, LVIR_LABEL, LVIR_ICON...
RECT LvItemRect(HWND list, int row, int part = LVIR_BOUNDS);
// Header text of every column (LVM_GETCOLUMNW).
std::vector<std::wstring> LvHeaderTexts(HWND list);
std::vector<int> LvColumnWidths(HWND list);
// Scrolls the row into view and clicks the middle of its label with the mouse.
bool LvClickRow(HWND list, int row, MouseButton button = MouseButton::Left);
// Scrolls the row into view and clicks its check box with the mouse.
bool LvClickCheckBox(HWND list, int row);

}  // namespace e2e
