/*
 * Finds, reads and answers dialog windows of other processes through the window helpers.
 * MessageBoxAnswer waits with DialogWait, reads with MessageBoxText, and then presses a button
 * with DialogPressButton, which posts the click and waits until the dialog is gone.
 */
#include "driver/dialog.h"

#include "driver/window.h"

namespace e2e {

namespace {

constexpr int kMessageBoxTextId = 0xFFFF;

bool IsPushButton(HWND hwnd) {
    if (HwndGetClass(hwnd) != L"Button") return false;
    // Only plain and default push buttons count; check boxes, radio buttons and group boxes share
    // the Button class but have other types.
    const LONG_PTR type = HwndGetStyle(hwnd) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

std::vector<HWND> DialogsFind(const std::wstring& title, DWORD pid) {
    return WindowsFind({.cls = L"#32770", .title = title, .pid = pid, .visible_only = true});
}

HWND DialogWait(const std::wstring& title, DWORD pid, milliseconds timeout) {
    return WindowWait({.cls = L"#32770", .title = title, .pid = pid, .visible_only = true}, timeout);
}

std::wstring MessageBoxText(HWND box) {
    std::wstring longest;
    for (HWND child : ChildrenAll(box)) {
        if (HwndGetClass(child) != L"Static") continue;
        std::wstring text = HwndGetText(child);
        // A static with the message-box text id wins at once; otherwise the longest static text
        // wins, and on a tie the first one found is kept.
        if (HwndGetId(child) == kMessageBoxTextId) return text;
        if (text.size() > longest.size()) longest = std::move(text);
    }
    return longest;
}

std::vector<DialogButton> DialogButtons(HWND dialog) {
    std::vector<DialogButton> buttons;
    for (HWND child : ChildrenAll(dialog))
        if (IsPushButton(child) && IsWindowVisible(child)) buttons.push_back({HwndGetId(child), HwndGetText(child)});
    return buttons;
}

bool DialogPressButton(HWND dialog, int id, milliseconds timeout) {
    // Other controls may share the id (Wine's file dialog has a toolbar with id 1 as well).
    HWND button = nullptr;
    for (HWND child : ChildrenAll(dialog))
        if (HwndGetId(child) == id && IsPushButton(child)) button = button ? button : child;
    if (!button) return false;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return WindowWaitGone(dialog, timeout);
}

std::wstring MessageBoxAnswer(const std::wstring& title, int id, DWORD pid, milliseconds timeout) {
    HWND box = DialogWait(title, pid, timeout);
    if (!box) return {};
    std::wstring text = MessageBoxText(box);
    // The press result is not checked: the text is returned even if the box stays open.
    DialogPressButton(box, id, timeout);
    return text;
}

}  // namespace e2e
