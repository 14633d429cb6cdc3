#pragma once

namespace e2e {

// Whether PrintWindow of another process's window draws anything. Wine (8.0) does not carry
// WM_PRINT between processes, so there the capture stays as it was and the worker falls back to
// the screen, where a mark cannot be limited to some of its captures. Asked of the fixture app's
// window once per test program, before a test builds a scene that would need it.
bool PrintWindowReachesOtherProcesses();

}  // namespace e2e
