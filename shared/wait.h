#pragma once
// Waiting on the window's thread without freezing it.
#include <windows.h>

// The window whose controls Tab and Enter navigate, for every pump of this thread's queue.
void SetDialogNavigationWindow(HWND window);

// Dispatches every message waiting for this thread. Returns false when WM_QUIT was taken from
// the queue; it is then posted again so the outer message loop still ends.
bool PumpPendingMessages();

// Waits at least `ms` milliseconds while the thread's messages are handled, so clicks, timers,
// browser events and the worker's messages run inside the wait. The queue is pumped at least once
// even for 0 ms or less. Between messages the thread sleeps instead of spinning.
void WaitWithEvents(int ms);
