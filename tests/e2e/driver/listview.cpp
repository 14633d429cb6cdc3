#include "driver/listview.h"

#include <commctrl.h>

#include "driver/remote_buffer.h"
#include "driver/window.h"

namespace e2e {

namespace {

constexpr UINT kSendTimeoutMs = 5000;
constexpr int kTextCapacity = 4096;  // characters; texts longer than this are cut

LRESULT Send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(hwnd, message, wparam, lparam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) return -1;
    return static_cast<LRESULT>(result);
}

}  // namespace

int LvRowCount(HWND list) { return static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0)); }

int LvColumnCount(HWND list) {
    HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
    if (!header || header == reinterpret_cast<HWND>(-1)) return 0;
    return static_cast<int>(Send(header, HDM_GETITEMCOUNT, 0, 0));
}

std::wstring LvGetItemText(HWND list, int row, int column) {
    RemoteBuffer buffer(HwndGetProcessId(list), sizeof(LVITEMW) + kTextCapacity * sizeof(wchar_t));
    if (!buffer) return {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.cchTextMax = kTextCapacity;
    item.pszText = static_cast<wchar_t*>(buffer.At(sizeof(LVITEMW)));
    if (!buffer.Write(0, &item, sizeof item)) return {};
    const LRESULT length =
        Send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address()));
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length < kTextCapacity ? length : kTextCapacity - 1), L'\0');
    if (!buffer.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t))) return {};
    return text;
}

std::vector<std::vector<std::wstring>> LvGetRows(HWND list) {
    std::vector<std::vector<std::wstring>> rows;
    const int count = LvRowCount(list), columns = LvColumnCount(list);
    for (int row = 0; row < count; ++row) {
        auto& cells = rows.emplace_back();
        for (int column = 0; column < columns; ++column) cells.push_back(LvGetItemText(list, row, column));
    }
    return rows;
}

bool LvIsChecked(HWND list, int row) {
    const LRESULT state = Send(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK);
    return state != -1 && ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

std::vector<bool> LvGetChecks(HWND list) {
    std::vector<bool> checks;
    for (int row = 0, count = LvRowCount(list); row < count; ++row) checks.push_back(LvIsChecked(list, row));
    return checks;
}

bool LvIsSelected(HWND list, int row) {
    const LRESULT state = Send(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED);
    return state != -1 && (state & LVIS_SELECTED);
}

int LvSelectedRow(HWND list) {
    return static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

RECT LvItemRect(HWND list, int row, int part) {
    RECT rect = {};
    RemoteBuffer buffer(HwndGetProcessId(list), sizeof(RECT));
    rect.left = part;
    if (!buffer || !buffer.Write(0, &rect, sizeof rect)) return {};
    if (Send(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address())) <= 0)
        return {};
    buffer.Read(0, &rect, sizeof rect);
    return rect;
}

std::vector<std::wstring> LvHeaderTexts(HWND list) {
    std::vector<std::wstring> texts;
    const int columns = LvColumnCount(list);
    RemoteBuffer buffer(HwndGetProcessId(list), sizeof(LVCOLUMNW) + kTextCapacity * sizeof(wchar_t));
    if (!buffer) return texts;
    for (int column = 0; column < columns; ++column) {
        LVCOLUMNW info = {};
        info.mask = LVCF_TEXT;
        info.cchTextMax = kTextCapacity;
        info.pszText = static_cast<wchar_t*>(buffer.At(sizeof(LVCOLUMNW)));
        std::wstring text(kTextCapacity, L'\0');
        if (buffer.Write(0, &info, sizeof info) && buffer.Write(sizeof(LVCOLUMNW), L"", sizeof(wchar_t)) &&
            Send(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(buffer.Address())) > 0 &&
            buffer.Read(sizeof(LVCOLUMNW), text.data(), text.size() * sizeof(wchar_t))) {
            text.resize(wcsnlen(text.c_str(), text.size()));
        } else {
            text.clear();
        }
        texts.push_back(text);
    }
    return texts;
}

std::vector<int> LvColumnWidths(HWND list) {
    std::vector<int> widths;
    for (int column = 0, columns = LvColumnCount(list); column < columns; ++column)
        widths.push_back(static_cast<int>(Send(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0)));
    return widths;
}

bool LvClickRow(HWND list, int row, MouseButton button) {
    Send(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    const RECT label = LvItemRect(list, row, LVIR_LABEL);
    if (label.right <= label.left) return false;
    return MouseClick(list, {(label.left + label.right) / 2, (label.top + label.bottom) / 2}, button);
}

bool LvClickCheckBox(HWND list, int row) {
    Send(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    // The check box is the state image, drawn left of the icon part of the row.
    const RECT bounds = LvItemRect(list, row, LVIR_BOUNDS);
    const RECT icon = LvItemRect(list, row, LVIR_ICON);
    if (bounds.bottom <= bounds.top) return false;
    const int state_right = icon.left > bounds.left ? icon.left : bounds.left + 16;
    return MouseClick(list, {(bounds.left + state_right) / 2, (bounds.top + bounds.bottom) / 2});
}

}  // namespace e2e
