// MenuReadEntries: loads menu_reader.dll into the menu's process and collects what it read.
#include <sstream>

#include "driver/files.h"
#include "driver/menu.h"
#include "driver/menu_reader_protocol.h"
#include "driver/remote_buffer.h"
#include "driver/window.h"

namespace e2e {

namespace {

// A view of the named block, created (zeroed) by the driver before the reader is loaded.
class SharedBlock {
 public:
    explicit SharedBlock(DWORD pid)
        : mapping_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(MenuReaderBlock),
                                      MenuReaderMappingName(pid).c_str())) {
        if (mapping_)
            view_ = static_cast<MenuReaderBlock*>(MapViewOfFile(mapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (view_) ZeroMemory(view_, sizeof *view_);
    }
    ~SharedBlock() {
        if (view_) UnmapViewOfFile(view_);
    }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;
    MenuReaderBlock* operator->() const { return view_; }
    explicit operator bool() const { return view_ != nullptr; }

 private:
    UniqueHandle mapping_;
    MenuReaderBlock* view_ = nullptr;
};

// Runs LoadLibraryW(dll) on a new thread in the process; kernel32 sits at the same address in
// every process of a session, so our LoadLibraryW is theirs.
bool LoadIntoProcess(DWORD pid, const std::wstring& dll, milliseconds timeout) {
    UniqueHandle process(OpenProcess(
        PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
        FALSE, pid));
    const size_t bytes = (dll.size() + 1) * sizeof(wchar_t);
    RemoteBuffer path(pid, bytes);
    if (!process || !path || !path.Write(0, dll.c_str(), bytes)) return false;
    auto* load_library = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    UniqueHandle thread(CreateRemoteThread(process.Get(), nullptr, 0, load_library, path.Address(), 0, nullptr));
    if (!thread) return false;
    DWORD module_low_bits = 0;
    return WaitForSingleObject(thread.Get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0 &&
           GetExitCodeThread(thread.Get(), &module_low_bits) && module_low_bits != 0;
}

std::vector<MenuEntry> ParseEntries(const std::wstring& lines) {
    std::vector<MenuEntry> entries;
    std::wistringstream in(lines);
    std::wstring line;
    while (std::getline(in, line)) {
        const size_t tab1 = line.find(L'\t'), tab2 = line.find(L'\t', tab1 + 1);
        if (tab1 == std::wstring::npos || tab2 == std::wstring::npos) continue;
        const UINT flags = static_cast<UINT>(std::stoul(line.substr(tab1 + 1, tab2 - tab1 - 1)));
        MenuEntry entry;
        entry.id = static_cast<UINT>(std::stoul(line.substr(0, tab1)));
        entry.text = line.substr(tab2 + 1);
        entry.separator = (flags & MFT_SEPARATOR) != 0;
        entry.checked = (flags & MFS_CHECKED) != 0;
        entry.disabled = (flags & MFS_DISABLED) != 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

std::vector<MenuEntry> MenuReadEntries(HWND menu, milliseconds timeout) {
    const DWORD pid = HwndGetProcessId(menu);
    SharedBlock block(pid);
    if (!pid || !block) return {};
    block->menu_window = reinterpret_cast<ULONG_PTR>(menu);
    block->state = MenuReaderBlock::Requested;
    if (!LoadIntoProcess(pid, BuildPath(L"tests\\e2e\\menu_reader.dll"), timeout)) return {};
    if (!WaitUntil([&] { return block->state != MenuReaderBlock::Requested; }, timeout, 10ms)) return {};
    if (block->state != MenuReaderBlock::Done) return {};
    return ParseEntries(std::wstring(block->text, wcsnlen(block->text, kMenuReaderTextCapacity)));
}

}  // namespace e2e
