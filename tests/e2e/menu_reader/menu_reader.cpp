// menu_reader.dll: loaded by the driver into a process that shows a pop-up menu, it reads that
// menu's entries from inside the process (Wine keeps a menu private to its process) into the
// shared block the driver set up, then unloads itself.
#include <windows.h>

#include <algorithm>
#include <string>

#include "driver/menu_reader_protocol.h"

namespace {

HMODULE self;

void ReadMenu(e2e::MenuReaderBlock& block) {
    const HWND menu_window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(block.menu_window));
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(menu_window, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) || !result) {
        block.state = e2e::MenuReaderBlock::Failed;
        return;
    }
    const HMENU menu = reinterpret_cast<HMENU>(result);
    const int count = GetMenuItemCount(menu);
    std::wstring lines;
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = L"";
        MENUITEMINFOW item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = 512;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item)) text[0] = L'\0';
        lines += std::to_wstring(item.wID) + L'\t' + std::to_wstring(item.fType | item.fState) + L'\t' + text + L'\n';
    }
    lines.resize(std::min(lines.size(), e2e::kMenuReaderTextCapacity - 1));
    lines.copy(block.text, lines.size());
    block.text[lines.size()] = L'\0';
    block.entry_count = count;
    block.state = count >= 0 ? e2e::MenuReaderBlock::Done : e2e::MenuReaderBlock::Failed;
}

DWORD WINAPI ReaderThread(void*) {
    const std::wstring name = e2e::MenuReaderMappingName(GetCurrentProcessId());
    if (HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str())) {
        if (void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(e2e::MenuReaderBlock))) {
            auto& block = *static_cast<e2e::MenuReaderBlock*>(view);
            if (block.state == e2e::MenuReaderBlock::Requested) ReadMenu(block);
            UnmapViewOfFile(view);
        }
        CloseHandle(mapping);
    }
    FreeLibraryAndExitThread(self, 0);
}

}  // namespace

// The work runs on its own thread: nothing that sends messages may run under the loader lock.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        self = instance;
        DisableThreadLibraryCalls(instance);
        if (HANDLE thread = CreateThread(nullptr, 0, ReaderThread, nullptr, 0, nullptr)) CloseHandle(thread);
    }
    return TRUE;
}
