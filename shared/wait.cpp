#include "shared/wait.h"

#include "core/tick.h"

static HWND navigationWindow = nullptr;
static bool programEnding = false;

void SetDialogNavigationWindow(HWND window) { navigationWindow = window; }

bool ProgramIsEnding() { return programEnding; }

bool PumpPendingMessages() {
  MSG msg;
  while (!programEnding && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      programEnding = true;
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (navigationWindow && IsDialogMessageW(navigationWindow, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return !programEnding;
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

WaitEnd WaitForObjectWithEvents(HANDLE object, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (!PumpPendingMessages()) return WaitEnd::Ending;
    DWORD remaining = ms == INFINITE ? INFINITE : core::TicksRemaining(start, GetTickCount(), int(ms));
    DWORD woke = MsgWaitForMultipleObjectsEx(1, &object, remaining, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) return WaitEnd::Signalled;
    if (woke == WAIT_ABANDONED_0) return WaitEnd::Abandoned;
    if (woke == WAIT_TIMEOUT) return WaitEnd::TimedOut;
    if (woke == WAIT_FAILED) {
      // A handle that cannot be waited on: let the time pass with events, so callers that wait in
      // a loop do not spin.
      WaitWithEvents(remaining == INFINITE ? 1000 : int(remaining));
      return ProgramIsEnding() ? WaitEnd::Ending : WaitEnd::TimedOut;
    }
  }
}
