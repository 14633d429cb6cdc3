// Fixture app for the driver's own tests: one window with each kind of control the driver acts
// on. Every action the user takes is reported in the status label (id kStatus), so a test can
// see that its input arrived. "/spawn PATH" starts PATH as a child at start-up (to prove that a
// launched process's children end with it).
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <string>

namespace {

// The fixture's own ids, copied from no program: the driver's window tests read some of them
// back (105, 107, 109) to prove that a control found by class, index or caption is the one meant.
enum ControlId {
    kEdit = 101,
    kEchoButton = 102,
    kList = 104,
    kMessageButton = 105,
    kSaveButton = 106,
    kClipboardButton = 107,
    kStatus = 108,
    kHiddenMailbox = 109,
    // Menu command ids are kMenuFirst plus the entry's index in kMenuEntries. The separator at
    // index 2 uses up an index but never gets an id.
    kMenuFirst = 200,
};

// nullptr is a separator; "全选" is shown checked and the last entry grayed.
const wchar_t* const kMenuEntries[] = {L"复制链接", L"全选", nullptr, L"反选", L"&Last entry", L"不可用"};
// Rows by column: title, size, link. The list view tests compare against these same texts.
const wchar_t* const kRows[][3] = {
    {L"第一行 资源", L"1.5 GB", L"magnet:?xt=urn:btih:AAA"},
    {L"Second row", L"700 MB", L"magnet:?xt=urn:btih:BBB"},
    {L"第三行", L"12 KB", L""},
};

// A red square the screenshot test looks for, in client coordinates.
constexpr RECT kMarkRect = {500, 360, 560, 400};

// Set in OnCreate before any control is added. Control and AddControl depend on it.
HWND g_main;

HWND Control(int id) { return GetDlgItem(g_main, id); }

void SetStatus(const std::wstring& text) { SetWindowTextW(Control(kStatus), text.c_str()); }

std::wstring WindowText(HWND hwnd) {
    // The extra element makes room for the terminator that GetWindowTextW writes. The resize then
    // cuts back to the count copied; for an empty window that is a buffer of 1 and a result of 0.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int width, int height, int id) {
    // The id travels as the HMENU of a child window, which is how GetDlgItem finds it later.
    HWND hwnd = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, g_main,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return hwnd;
}

// Enter in the edit box is reported, the way a keyword box starts a search on Enter.
LRESULT CALLBACK EditSubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
    // Enter is reported and 0 is returned, so the edit's default handling never sees it.
    if (message == WM_CHAR && wparam == VK_RETURN) {
        SetStatus(L"enter:" + WindowText(hwnd));
        return 0;
    }
    // Without this, IsDialogMessageW in the message loop would treat Enter as a dialog key and no
    // WM_CHAR would reach the edit. lparam can be null, so it is checked first.
    if (message == WM_GETDLGCODE && lparam && reinterpret_cast<MSG*>(lparam)->wParam == VK_RETURN)
        return DLGC_WANTALLKEYS;
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

void FillList(HWND list) {
    // The check box style is set before the rows are added, which lets SetCheckState below apply
    // to them.
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const wchar_t* headers[] = {L"资源标题", L"文件大小", L"0"};
    // A width of 0 keeps the third column invisible while it still holds text.
    const int widths[] = {250, 120, 0};
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNW info = {};
        info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        info.pszText = const_cast<wchar_t*>(headers[column]);
        info.cx = widths[column];
        info.iSubItem = column;
        ListView_InsertColumn(list, column, &info);
    }
    for (int row = 0; row < 3; ++row) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(kRows[row][0]);
        ListView_InsertItem(list, &item);
        for (int column = 1; column < 3; ++column)
            ListView_SetItemText(list, row, column, const_cast<wchar_t*>(kRows[row][column]));
        // Every row except row 1 starts checked.
        ListView_SetCheckState(list, row, row != 1);
    }
}

void OnCreate(HWND hwnd) {
    g_main = hwnd;
    // The edit is created first, which makes it first in the tab order after it.
    AddControl(L"Edit", L"输入关键词", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 200, 24, kEdit);
    SetWindowSubclass(Control(kEdit), EditSubclassProc, 1, 0);
    AddControl(L"Button", L"回显", WS_TABSTOP | BS_PUSHBUTTON, 220, 10, 80, 24, kEchoButton);
    AddControl(L"Button", L"消息", WS_TABSTOP | BS_PUSHBUTTON, 310, 10, 80, 24, kMessageButton);
    AddControl(L"Button", L"保存", WS_TABSTOP | BS_PUSHBUTTON, 400, 10, 80, 24, kSaveButton);
    AddControl(L"Button", L"剪贴板", WS_TABSTOP | BS_PUSHBUTTON, 490, 10, 80, 24, kClipboardButton);
    HWND list =
        AddControl(WC_LISTVIEWW, L"", WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 10, 44, 580, 300, kList);
    FillList(list);
    AddControl(L"Static", L"ready", 0, 10, 360, 400, 24, kStatus);
    // A hidden control, as the programs under test carry for their worker.
    AddControl(L"Edit", L"hidden mailbox", 0, 0, 0, 10, 10, kHiddenMailbox);
    // AddControl always adds WS_VISIBLE, so the control has to be hidden after it is created.
    ShowWindow(Control(kHiddenMailbox), SW_HIDE);
}

void ShowListMenu(HWND hwnd) {
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < static_cast<int>(std::size(kMenuEntries)); ++i) {
        const std::wstring text = kMenuEntries[i] ? kMenuEntries[i] : L"";
        // "全选" gets MF_CHECKED, "不可用" gets MF_GRAYED, and every other entry gets no extra state.
        const UINT state = text == L"全选" ? MF_CHECKED : text == L"不可用" ? MF_GRAYED : 0;
        if (kMenuEntries[i])
            AppendMenuW(menu, MF_STRING | state, static_cast<UINT_PTR>(kMenuFirst + i), kMenuEntries[i]);
        else
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    POINT cursor;
    GetCursorPos(&cursor);
    // With TPM_RETURNCMD, the chosen id comes back as the result instead of as WM_COMMAND, and it
    // is 0 when the menu is dismissed. For example, "反选" at index 3 returns 203.
    const int picked = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
    // Subtracting kMenuFirst turns the id back into the index, for example 203 into 3, which gives
    // "menu:反选".
    SetStatus(picked ? std::wstring(L"menu:") + kMenuEntries[picked - kMenuFirst] : std::wstring(L"menu:none"));
}

void OnListNotify(HWND hwnd, const NMHDR* header) {
    // The status first reads "rclick:N" and is then overwritten by the menu's result once the
    // modal menu closes.
    if (header->code == NM_RCLICK) {
        const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(header);
        SetStatus(L"rclick:" + std::to_wstring(item->iItem));
        ShowListMenu(hwnd);
    } else if (header->code == NM_DBLCLK) {
        SetStatus(L"dblclick:" + std::to_wstring(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem));
    } else if (header->code == NM_CLICK) {
        // For a click below the last row, iItem is -1 and the status reads "click:-1".
        SetStatus(L"click:" + std::to_wstring(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem));
    }
}

void SaveWithDialog(HWND hwnd) {
    wchar_t file[MAX_PATH] = L"";
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hwnd;
    dialog.lpstrFilter = L"Torrent (*.torrent)\0*.torrent\0";
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = L"保存种子文件";
    dialog.lpstrDefExt = L"torrent";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    // A false return covers both cancelling and a dialog error, and both are reported as
    // "save:cancel".
    if (!GetSaveFileNameW(&dialog)) {
        SetStatus(L"save:cancel");
        return;
    }
    // CREATE_ALWAYS replaces any existing file with the 7 bytes "fixture". The status names the
    // path even if the file could not be opened.
    HANDLE out = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(out, "fixture", 7, &written, nullptr);
        CloseHandle(out);
    }
    SetStatus(std::wstring(L"save:") + file);
}

void PutOnClipboard(HWND hwnd) {
    const std::wstring text = L"剪贴板 " + WindowText(Control(kEdit));
    if (!OpenClipboard(hwnd)) return;
    EmptyClipboard();
    // The size includes the terminating null, so the clipboard text ends properly.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // The handle is passed to the clipboard and is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    SetStatus(L"clipboard");
}

void OnCommand(HWND hwnd, int id) {
    switch (id) {
        case kEchoButton: SetStatus(L"echo:" + WindowText(Control(kEdit))); break;
        case kMessageButton: {
            // The message box is modal, so the status is set only after the user answers.
            const int answer = MessageBoxW(hwnd, L"要继续吗？\n第二行", L"Fixture 消息", MB_YESNO | MB_ICONQUESTION);
            SetStatus(answer == IDYES ? L"box:yes" : answer == IDNO ? L"box:no" : L"box:other");
            break;
        }
        case kSaveButton: SaveWithDialog(hwnd); break;
        case kClipboardButton: PutOnClipboard(hwnd); break;
    }
}

// One paint routine for the screen and for PrintWindow (WM_PRINTCLIENT).
void Paint(HDC dc) {
    // The brush is deleted straight after filling, so each paint creates and frees its own brush.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &kMarkRect, red);
    DeleteObject(red);
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: OnCreate(hwnd); return 0;
        case WM_COMMAND: OnCommand(hwnd, LOWORD(wparam)); return 0;
        case WM_NOTIFY:
            // Notifications are checked by idFrom, so only the list's notifications reach
            // OnListNotify.
            if (reinterpret_cast<NMHDR*>(lparam)->idFrom == kList) OnListNotify(hwnd, reinterpret_cast<NMHDR*>(lparam));
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // In WM_PRINTCLIENT, wparam carries the target DC, so a window capture gets the same red
        // square.
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wparam)); return 0;
        // Posting quit ends the message loop, and the process exits with code 0.
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void SpawnChild(const wchar_t* command_line) {
    const std::wstring prefix = L"/spawn ";
    std::wstring line = command_line;
    // Anything that does not start with "/spawn " starts no child.
    if (line.rfind(prefix, 0) != 0) return;
    // The rest of the line is wrapped in quotes so that a path containing spaces is read as one
    // program name.
    std::wstring child = L"\"" + line.substr(prefix.size()) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // CreateProcessW needs a writable command line, hence child.data(). Both handles are closed at
    // once and the child is never waited for.
    if (CreateProcessW(nullptr, child.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int show) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The child starts before the main window exists, so it is already running when a test finds
    // the window.
    SpawnChild(command_line);

    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = MainWindowProc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"VorlekFixture";
    RegisterClassW(&window_class);
    RECT frame = {0, 0, 600, 420};
    // The frame is grown from the wanted 600 by 420 client area, so the client size is exact.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd =
        CreateWindowExW(0, L"VorlekFixture", L"Fixture 窗口", WS_OVERLAPPEDWINDOW, 40, 40, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    // The edit takes focus at start-up, so typing tests need no click first.
    SetFocus(Control(kEdit));

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // IsDialogMessageW handles Tab and other dialog keys for the plain window. Messages it
        // consumes skip translation and dispatch.
        if (IsDialogMessageW(hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
