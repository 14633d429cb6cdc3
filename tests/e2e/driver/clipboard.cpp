/*
 * Reads, writes and clears the clipboard's Unicode text. Each call holds the clipboard open
 * through ClipboardLock only for its own duration, and gives up with nullopt or false when it
 * cannot open it in time.
 */
#include "driver/clipboard.h"

#include <windows.h>

#include <cstring>

namespace e2e {

namespace {

// Opens the clipboard for the lifetime of the object; another process may hold it for a moment,
// so opening is retried until timeout.
class ClipboardLock {
 public:
    explicit ClipboardLock(milliseconds timeout) {
        // Retries every 10 ms; open_ keeps the last attempt's result, which the bool conversion
        // reports.
        WaitUntil([this] { return (open_ = OpenClipboard(nullptr) != 0); }, timeout, 10ms);
    }
    ~ClipboardLock() {
        if (open_) CloseClipboard();
    }
    ClipboardLock(const ClipboardLock&) = delete;
    ClipboardLock& operator=(const ClipboardLock&) = delete;
    explicit operator bool() const { return open_; }

 private:
    bool open_ = false;
};

}  // namespace

std::optional<std::wstring> ClipboardGetText(milliseconds timeout) {
    ClipboardLock lock(timeout);
    if (!lock) return std::nullopt;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text) return std::nullopt;
    // wcsnlen is bounded by the block's size, so text without a terminator is still read only
    // within the block.
    const size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    std::wstring result(text, wcsnlen(text, capacity));
    GlobalUnlock(data);
    return result;
}

bool ClipboardSetText(const std::wstring& text, milliseconds timeout) {
    ClipboardLock lock(timeout);
    if (!lock || !EmptyClipboard()) return false;
    // The +1 copies the terminating null as well.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds the system owns the memory, so it is freed only on failure.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

bool ClipboardClear(milliseconds timeout) {
    ClipboardLock lock(timeout);
    return lock && EmptyClipboard();
}

bool ClipboardWaitText(const std::wstring& text, milliseconds timeout) {
    return WaitUntil([&] { return ClipboardGetText(100ms) == text; }, timeout);
}

}  // namespace e2e
