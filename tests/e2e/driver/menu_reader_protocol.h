// What the driver and menu_reader.dll (loaded into the process that shows a pop-up menu) share:
// a named file mapping per target process holding the request and the answer. A foreign menu
// cannot be read from outside under Wine, so the reader reads it from inside.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

constexpr size_t kMenuReaderTextCapacity = 16384;  // characters

// Layout of the shared memory. The driver fills menu_window and sets state to Requested; the
// reader writes one line per entry into text ("id\tflags\ttext\n", flags: MFT_/MFS_ bits of the
// entry's type | state) and sets state to Done (or Failed).
struct MenuReaderBlock {
    enum State : LONG { Requested = 1, Done = 2, Failed = 3 };
    volatile LONG state;
    ULONGLONG menu_window;
    LONG entry_count;
    wchar_t text[kMenuReaderTextCapacity];
};

inline std::wstring MenuReaderMappingName(DWORD pid) { return L"Local\\VorlekMenuReader." + std::to_wstring(pid); }

}  // namespace e2e
