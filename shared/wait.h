#pragma once
// Waiting on the window's thread without freezing it.
#include <windows.h>

// The window whose controls Tab and Enter navigate, for every pump of this thread's queue.
void SetDialogNavigationWindow(HWND window);

// Dispatches every message waiting for this thread. Returns false when the program is ending
// (WM_QUIT was taken from the queue now or earlier); WM_QUIT is then posted again so the outer
// message loop still ends.
bool PumpPendingMessages();

// True once WM_QUIT has been seen by a pump: every wait then returns at once, and a long
// operation that waits in a loop must give up instead of going round again.
bool ProgramIsEnding();

// Waits at least `ms` milliseconds while the thread's messages are handled, so clicks, timers,
// browser events and the worker's messages run inside the wait. The queue is pumped at least once
// even for 0 ms or less. Between messages the thread sleeps instead of spinning.
void WaitWithEvents(int ms);

enum class WaitEnd {
  Signalled,  // the object is signalled (a mutex: now owned by this thread)
  Abandoned,  // a mutex whose owner ended without releasing it: now owned by this thread
  TimedOut,
  Ending,  // the program is ending
};

// Waits up to `ms` milliseconds for one object while the thread's messages are handled, and
// returns as soon as the object is signalled.
WaitEnd WaitForObjectWithEvents(HANDLE object, DWORD ms);
