#include "shared/controls.h"

#include <cstring>

#include "shared/handles.h"
#include "shared/wide.h"

std::wstring HwndGetTextW(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::wstring text(size_t(length) + 1, L'\0');
  int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(size_t(copied > 0 ? copied : 0));
  return text;
}

std::string HwndGetText(HWND hwnd) { return Narrow(HwndGetTextW(hwnd)); }

void HwndSetText(HWND hwnd, const std::wstring& text) { SetWindowTextW(hwnd, text.c_str()); }
void HwndSetText(HWND hwnd, const std::string& text) { SetWindowTextW(hwnd, Widen(text).c_str()); }

int32_t HwndToInt32(HWND hwnd) { return int32_t(reinterpret_cast<intptr_t>(hwnd)); }
HWND HwndFromInt32(int32_t value) { return reinterpret_cast<HWND>(intptr_t(value)); }

int ShowMessage(HWND owner, const std::wstring& text, const wchar_t* title, UINT type) {
  return MessageBoxW(owner, text.c_str(), title, type);
}

void ClipboardClearAndSetText(HWND owner, const std::wstring* text) {
  OpenedClipboard clipboard(owner);
  if (!clipboard) return;
  EmptyClipboard();
  if (!text) return;
  size_t bytes = (text->size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return;
  if (void* target = GlobalLock(memory)) {
    std::memcpy(target, text->c_str(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory)) return;  // the clipboard owns it now
  }
  GlobalFree(memory);
}
