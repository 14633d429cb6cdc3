#include "driver/input.h"

#include <cstdlib>
#include <vector>

#include "driver/wait.h"
#include "driver/window.h"

namespace e2e {

namespace {

void SendInputs(std::vector<INPUT>& inputs) {
    if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Let the target's queue take the input before anything else happens.
    SleepPumping(30ms);
}

INPUT KeyInput(WORD vk, WORD scan, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    return input;
}

INPUT MouseInput(DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

}  // namespace

bool WindowActivate(HWND hwnd) {
    HWND top = HwndGetTopLevel(hwnd);
    if (!top) return false;
    if (GetForegroundWindow() == top) return true;
    SetForegroundWindow(top);
    return WaitUntil([&] { return GetForegroundWindow() == top; }, 2s);
}

bool HwndFocus(HWND hwnd) {
    if (!WindowActivate(hwnd)) return false;
    const DWORD target_thread = GetWindowThreadProcessId(hwnd, nullptr);
    const DWORD own_thread = GetCurrentThreadId();
    if (AttachThreadInput(own_thread, target_thread, TRUE)) {
        SetFocus(hwnd);
        AttachThreadInput(own_thread, target_thread, FALSE);
    }
    return WaitUntil([&] { return HwndFocusedInThreadOf(hwnd) == hwnd; }, 2s);
}

void KeyType(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t ch : text) {
        inputs.push_back(KeyInput(0, ch, KEYEVENTF_UNICODE));
        inputs.push_back(KeyInput(0, ch, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    SendInputs(inputs);
}

bool HwndTypeText(HWND hwnd, const std::wstring& text) {
    if (!HwndFocus(hwnd)) return false;
    KeyType(text);
    return true;
}

void HwndPostChars(HWND hwnd, const std::wstring& text) {
    for (wchar_t ch : text) PostMessageW(hwnd, WM_CHAR, ch, 1);
    SleepPumping(30ms);
}

void KeyPress(WORD vk) { KeyChord({vk}); }

void KeyChord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD vk : keys) inputs.push_back(KeyInput(vk, static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), 0));
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        inputs.push_back(KeyInput(*it, static_cast<WORD>(MapVirtualKeyW(*it, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP));
    SendInputs(inputs);
}

namespace {

// The driver's last click, so that two clicks in a row are never taken for a double click.
struct LastClick {
    ULONGLONG tick = 0;
    POINT point = {};
    MouseButton button = MouseButton::Left;
};
LastClick last_click;

void WaitOutDoubleClick(POINT screen, MouseButton button) {
    if (last_click.tick == 0 || last_click.button != button) return;
    if (std::abs(screen.x - last_click.point.x) > GetSystemMetrics(SM_CXDOUBLECLK) ||
        std::abs(screen.y - last_click.point.y) > GetSystemMetrics(SM_CYDOUBLECLK))
        return;
    const ULONGLONG until = last_click.tick + GetDoubleClickTime() + 50;
    const ULONGLONG now = GetTickCount64();
    if (now < until) SleepPumping(milliseconds(static_cast<long long>(until - now)));
}

void SendButton(POINT screen, MouseButton button) {
    const bool left = button == MouseButton::Left;
    // Down and up apart: a control that opens a menu on the press (Wine's list view) gets the
    // release after its own tracking, not inside the menu.
    std::vector<INPUT> down = {MouseInput(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN)};
    std::vector<INPUT> up = {MouseInput(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP)};
    SendInputs(down);
    SleepPumping(100ms);
    SendInputs(up);
    last_click = {GetTickCount64(), screen, button};
}

bool MoveTo(HWND hwnd, POINT client_point, POINT& screen) {
    if (!IsWindow(hwnd)) return false;
    WindowActivate(hwnd);
    screen = client_point;
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    // A move through the input queue as well, so the press lands where the cursor now is.
    INPUT move = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    move.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    std::vector<INPUT> moves = {move};
    SendInputs(moves);
    return true;
}

}  // namespace

bool MouseClick(HWND hwnd, POINT client_point, MouseButton button) {
    POINT screen;
    if (!MoveTo(hwnd, client_point, screen)) return false;
    WaitOutDoubleClick(screen, button);
    SendButton(screen, button);
    return true;
}

bool MouseDoubleClick(HWND hwnd, POINT client_point, MouseButton button) {
    POINT screen;
    if (!MoveTo(hwnd, client_point, screen)) return false;
    WaitOutDoubleClick(screen, button);
    SendButton(screen, button);
    SendButton(screen, button);
    last_click = {};
    return true;
}

bool MouseClickCenter(HWND hwnd, MouseButton button) {
    const RECT rect = HwndClientRect(hwnd);
    return MouseClick(hwnd, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, button);
}

bool ButtonClick(HWND button) { return PostMessageW(button, BM_CLICK, 0, 0) != 0; }

bool ButtonClickAndWait(HWND button, UINT timeout_ms) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, timeout_ms, &result) != 0;
}

}  // namespace e2e
