#pragma once
#include <windows.h>

namespace e2e {

// Whether PrintWindow of another process's window draws anything. Wine (8.0) does not carry
// WM_PRINT between processes, so there the capture stays as it was and the worker falls back to
// the screen, where a mark cannot be limited to some of its captures.
bool PrintWindowReachesOtherProcesses(HWND foreignWindow);

}  // namespace e2e
