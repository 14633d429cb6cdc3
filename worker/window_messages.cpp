#include "worker/window_messages.h"

#include "shared/wide.h"

void SendTextToWindow(HWND target, const std::string& text) {
  // Unicode all the way, so titles in any script reach the main window intact.
  std::wstring wide = Widen(text);
  SendMessageW(target, WM_SETTEXT, 0, LPARAM(wide.c_str()));
}

void ClickButtonWindow(HWND target) { SendMessageW(target, BM_CLICK, 0, 0); }
