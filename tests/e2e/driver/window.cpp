/*
 * Finds windows by enumeration and reads or sets their state with system calls and timed messages.
 * Top-level searches collect every window with EnumWindows and then filter it with Matches.
 * Descendant searches walk ChildrenAll, and the Wait variants repeat a search inside WaitUntil.
 * Texts go through SendMessageTimeoutW, so a hung program costs at most 5 s per message instead of
 * a hang.
 */
#include "driver/window.h"

namespace e2e {

namespace {

// Upper bound for each cross-process message; SMTO_ABORTIFHUNG returns sooner when the target is
// already hung.
constexpr UINT kSendTimeoutMs = 5000;

std::wstring TopLevelCaption(HWND hwnd) {
    // One extra character leaves room for the terminator; the string is then cut to the count
    // actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool Matches(HWND hwnd, const WindowMatch& match) {
    if (match.pid && HwndGetProcessId(hwnd) != match.pid) return false;
    if (match.visible_only && !IsWindowVisible(hwnd)) return false;
    if (match.cls && HwndGetClass(hwnd) != *match.cls) return false;
    // A top-level window's caption is kept by the system: reading it sends no message, so a
    // hung program cannot stall the search.
    if (match.title && TopLevelCaption(hwnd) != *match.title) return false;
    return true;
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> WindowsFind(const WindowMatch& match) {
    std::vector<HWND> all, found;
    // Every window is collected first and filtered afterwards, so Matches runs outside the
    // enumeration callback.
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    for (HWND hwnd : all)
        if (Matches(hwnd, match)) found.push_back(hwnd);
    return found;
}

HWND WindowFind(const WindowMatch& match) {
    const auto found = WindowsFind(match);
    return found.empty() ? nullptr : found.front();
}

HWND WindowWait(const WindowMatch& match, milliseconds timeout) {
    HWND found = nullptr;
    // Each try stores its result in found, so after a timeout it holds the nullptr of the last
    // try.
    WaitUntil([&] { return (found = WindowFind(match)) != nullptr; }, timeout);
    return found;
}

bool WindowWaitGone(HWND hwnd, milliseconds timeout) {
    return WaitUntil([&] { return !IsWindow(hwnd); }, timeout);
}

bool WindowWaitVisible(HWND hwnd, bool visible, milliseconds timeout) {
    // A destroyed window counts as neither visible nor hidden.
    return WaitUntil([&] { return IsWindow(hwnd) && HwndIsVisible(hwnd) == visible; }, timeout);
}

std::vector<HWND> ChildrenAll(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::vector<HWND> ChildrenDirect(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

HWND ChildFind(HWND parent, const std::wstring& cls, const std::wstring& text) {
    for (HWND child : ChildrenAll(parent)) {
        if (!cls.empty() && HwndGetClass(child) != cls) continue;
        // An empty text matches only a child whose text is empty.
        if (HwndGetText(child) == text) return child;
    }
    return nullptr;
}

HWND ChildFindByIndex(HWND parent, const std::wstring& cls, int index) {
    for (HWND child : ChildrenAll(parent)) {
        if (!cls.empty() && HwndGetClass(child) != cls) continue;
        // The index counts only children of the wanted class; a negative index never reaches 0, so
        // it finds nothing.
        if (index-- == 0) return child;
    }
    return nullptr;
}

HWND ChildFindById(HWND parent, int id) {
    // When ids repeat, the first one in ChildrenAll's order is returned.
    for (HWND child : ChildrenAll(parent))
        if (HwndGetId(child) == id) return child;
    return nullptr;
}

HWND ChildWait(HWND parent, const std::wstring& cls, const std::wstring& text, milliseconds timeout) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = ChildFind(parent, cls, text)) != nullptr; }, timeout);
    return found;
}

std::wstring HwndGetText(HWND hwnd) {
    DWORD_PTR length = 0;
    // A failed or timed-out send gives an empty string, the same as a window without text.
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length)) return {};
    // WM_GETTEXTLENGTH may overstate (it can count ANSI bytes); the copied count is the truth.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kSendTimeoutMs, &copied))
        return {};
    // Example: a length of 10 gives an 11-character buffer, and 4 copied leaves 4 characters; a
    // count that fills the buffer still drops the terminator slot.
    text.resize(copied < text.size() ? copied : text.size() - 1);
    return text;
}

bool HwndSetText(HWND hwnd, const std::wstring& text) {
    DWORD_PTR result = 0;
    // WM_SETTEXT answers nonzero on success, so a control that refuses the text gives false, just
    // as a timed-out send does.
    return SendMessageTimeoutW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                               kSendTimeoutMs, &result) &&
           result != 0;
}

bool HwndWaitText(HWND hwnd, const std::wstring& text, milliseconds timeout) {
    return WaitUntil([&] { return HwndGetText(hwnd) == text; }, timeout);
}

std::wstring HwndGetClass(HWND hwnd) {
    wchar_t name[256] = {};
    // 256 characters holds the longest class name the system allows; a failed call gives an empty
    // string.
    const int length = GetClassNameW(hwnd, name, 256);
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

bool HwndIsVisible(HWND hwnd) { return IsWindowVisible(hwnd) != 0; }
bool HwndIsEnabled(HWND hwnd) { return IsWindowEnabled(hwnd) != 0; }
LONG_PTR HwndGetStyle(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }
LONG_PTR HwndGetExStyle(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_EXSTYLE); }
int HwndGetId(HWND hwnd) { return static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID)); }

DWORD HwndGetProcessId(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

HWND HwndGetTopLevel(HWND hwnd) { return GetAncestor(hwnd, GA_ROOT); }

RECT HwndClientRect(HWND hwnd) {
    RECT rect = {};
    GetClientRect(hwnd, &rect);
    return rect;
}

RECT HwndScreenRect(HWND hwnd) {
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    return rect;
}

RECT HwndRectInParent(HWND hwnd) {
    RECT rect = HwndScreenRect(hwnd);
    // Only a WS_CHILD window is mapped; for a pop-up, GetParent can return its owner, and the
    // rectangle stays in screen coordinates. MapWindowPoints treats the RECT as two POINTs.
    if (HWND parent = GetParent(hwnd); parent && (HwndGetStyle(hwnd) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND HwndFocusedInThreadOf(HWND hwnd) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // The GUI thread info is read for the thread that created hwnd, not for the caller's thread.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

HWND ForegroundWindow() { return GetForegroundWindow(); }

std::wstring HwndDescribeTree(HWND hwnd) {
    auto describe = [](HWND w) {
        const RECT r = HwndRectInParent(w);
        return HwndGetClass(w) + L" \"" + HwndGetText(w) + L"\" id=" + std::to_wstring(HwndGetId(w)) +
               (IsWindowVisible(w) ? L" visible" : L" hidden") + (IsWindowEnabled(w) ? L" enabled" : L" disabled") +
               L" (" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L")-(" + std::to_wstring(r.right) +
               L"," + std::to_wstring(r.bottom) + L")\n";
    };
    std::wstring out = describe(hwnd);
    // Descendants of every depth get the same two-space indent; the tree is flattened, not nested.
    for (HWND child : ChildrenAll(hwnd)) out += L"  " + describe(child);
    return out;
}

}  // namespace e2e
