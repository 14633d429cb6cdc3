#include "driver/menu.h"

#include "driver/input.h"
#include "driver/window.h"

namespace e2e {

namespace {

// True while the thread has left menu mode and holds no mouse capture: a control that opened
// the menu from inside its own mouse tracking (a list view's right click) has finished it, so
// the next click reaches the control instead of that tracking loop.
bool ThreadSettled(DWORD thread) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info)) return true;
    return !(info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) && info.hwndCapture == nullptr;
}

bool WaitClosed(HWND menu, milliseconds timeout) {
    const DWORD thread = GetWindowThreadProcessId(menu, nullptr);
    // Wine may keep the menu window and only hide it.
    return WaitUntil([&] { return (!IsWindow(menu) || !IsWindowVisible(menu)) && ThreadSettled(thread); }, timeout);
}

}  // namespace

HWND MenuWaitOpen(DWORD pid, milliseconds timeout) {
    return WindowWait({.cls = L"#32768", .pid = pid, .visible_only = true}, timeout);
}

bool MenuIsOpen(DWORD pid) { return WindowFind({.cls = L"#32768", .pid = pid, .visible_only = true}) != nullptr; }

bool MenuPickByIndex(HWND menu, int index, milliseconds timeout) {
    if (!menu || index < 0) return false;
    // Keys go to the foreground thread, which runs the menu's tracking loop. The first Down
    // selects the first entry.
    for (int i = 0; i <= index; ++i) KeyPress(VK_DOWN);
    KeyPress(VK_RETURN);
    return WaitClosed(menu, timeout);
}

bool MenuPick(HWND menu, const std::wstring& text, milliseconds timeout) {
    int selectable = 0;
    for (const MenuEntry& entry : MenuReadEntries(menu, timeout)) {
        if (entry.separator) continue;
        if (entry.text == text) return MenuPickByIndex(menu, selectable, timeout);
        ++selectable;
    }
    return false;
}

bool MenuPick(HWND menu, const std::vector<std::wstring>& entries, const std::wstring& text, milliseconds timeout) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text) return MenuPickByIndex(menu, static_cast<int>(i), timeout);
    return false;
}

std::vector<std::wstring> MenuReadTexts(HWND menu, milliseconds timeout) {
    std::vector<std::wstring> texts;
    for (const MenuEntry& entry : MenuReadEntries(menu, timeout)) texts.push_back(entry.separator ? L"-" : entry.text);
    return texts;
}

bool MenuDismiss(HWND menu, milliseconds timeout) {
    if (!menu) return false;
    KeyPress(VK_ESCAPE);
    return WaitClosed(menu, timeout);
}

}  // namespace e2e
