#include "shared/wait.h"

#include <windows.h>

#include "core/tick.h"

static HWND navigationWindow = nullptr;

void SetDialogNavigationWindow(HWND window) { navigationWindow = window; }

bool PumpPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      return false;
    }
    if (navigationWindow && IsDialogMessageW(navigationWindow, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

void WaitWithEvents(int ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (!PumpPendingMessages()) return;  // the program is ending: don't hold it up
    DWORD remaining = core::TicksRemaining(start, GetTickCount(), ms);
    if (remaining == 0) return;
    // Sleeps until input of any kind arrives or the time is up. MWMO_INPUTAVAILABLE also wakes for
    // messages that were already queued but seen by an earlier peek.
    MsgWaitForMultipleObjectsEx(0, nullptr, remaining, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}
