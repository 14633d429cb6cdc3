#pragma once
// DPI on every system from Windows 7 on. The functions that Windows 8.1 and 10 added are looked
// up at run time, so the programs load on Windows 7; where one is missing, the answer an older
// system gives stands in for it (the system DPI, the frame at that DPI, the process's own view).
#include <windows.h>

#include "core/dpi_scale.h"

// The DPI a window is laid out at: its monitor's where the system knows per-window DPI (Windows
// 10 1607+), else the system DPI.
UINT DpiForWindow(HWND window);
// The screen's logical pixels per inch, which every window shares on older systems.
UINT SystemDpi();
// The frame around a client rectangle at a DPI; below Windows 10 1607 the frame's metrics are
// those of the system DPI, which is the only DPI such a system lays frames out at.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

// Work on another program's window in that window's own coordinates. While the scope lives, this
// thread takes on the target window's DPI awareness (Windows 10 1607+), so its window rectangle,
// its image and the points inside it all count pixels as the target itself does; at the scope's
// end the thread's previous awareness returns. Older systems set awareness per process only;
// there the scope changes nothing and the process's own awareness holds (the worker is
// DPI-unaware there, as the desktop client is); TargetWindowRect converts what is left to convert.
class TargetDpiScope {
 public:
  explicit TargetDpiScope(HWND target);
  ~TargetDpiScope();
  TargetDpiScope(const TargetDpiScope&) = delete;
  TargetDpiScope& operator=(const TargetDpiScope&) = delete;

 private:
  HANDLE previous_ = nullptr;  // the thread's awareness context before; null when it was not changed
};

// The target's window rectangle in the target's own pixels (use inside a TargetDpiScope). Where
// the thread cannot take on the target's awareness and this process is DPI-unaware while the
// target's process is aware (Windows 8.1 and early 10), the system shows the target scaled down
// to logical pixels; the rectangle is scaled back to the target's physical pixels.
bool TargetWindowRect(HWND target, core::PixelRect& rect);
