// Finding the desktop client's windows, waiting for one to open, and closing task windows that
// an earlier run left open.
#include <windows.h>

#include "shared/client_routines.h"
#include "shared/controls.h"
#include "shared/dpi.h"
#include "shared/missing_client.h"
#include "shared/wait.h"
#include "worker/client_automation.h"
#include "worker/worker_form.h"

namespace {

HWND FindClientWindow(const wchar_t* title) { return FindWindowW(kClientMainClass, title); }

// How one pass ended.
enum class PassEnd { NoTaskWindow, TaskWindowsFound, ClientNotInstalled };

// One full look-up; with closeLeftovers each task window found gets a click on its close corner.
// A missing main window marks the worker and asks the user about the client, in boxes that stay
// on top of the client's windows, since the worker has no window of its own on the screen. An
// installed client is offered a start, without waiting for it: this pass has already looked for
// the window. Without an installed client the pass ends there.
PassEnd ScanPass(WorkerForm& worker, ClientWindows& windows, bool closeLeftovers) {
  windows = {};
  windows.main = FindWindowW(kClientMainClass, kClientMainTitle);
  if (!windows.main) {
    worker.clientWindowMissing = true;
    if (OfferMissingClient(nullptr, MB_TOPMOST | MB_SETFOREGROUND) == MissingClientAnswer::NotInstalled)
      return PassEnd::ClientNotInstalled;
  }
  windows.btTask = FindClientWindow(kBtTaskTitle);
  windows.downloadTask = FindClientWindow(kDownloadTaskTitle);
  windows.taskList = FindClientWindow(kTaskListTitle);
  bool found = false;
  for (HWND task : {windows.btTask, windows.downloadTask, windows.taskList}) {
    if (HwndToInt32(task) <= 0) continue;
    found = true;
    if (closeLeftovers) ClickCloseCorner(task);
  }
  if (HwndToInt32(windows.downloadTask) > 0) windows.linkEdit = GetWindow(windows.downloadTask, GW_CHILD);
  return found ? PassEnd::TaskWindowsFound : PassEnd::NoTaskWindow;
}

HWND WindowOfKind(const ClientWindows& windows, ClientWindowKind kind) {
  switch (kind) {
    case ClientWindowKind::DownloadTask: return windows.downloadTask;
    case ClientWindowKind::BtTask: return windows.btTask;
    case ClientWindowKind::TaskList: return windows.taskList;
  }
  return nullptr;
}

}  // namespace

ClientScan ScanClientWindows(WorkerForm& worker, ClientWindows& windows, bool closeLeftovers) {
  if (!closeLeftovers)
    return ScanPass(worker, windows, false) == PassEnd::ClientNotInstalled ? ClientScan::ClientNotInstalled
                                                                           : ClientScan::Done;
  // The corner clicks are posted: the client closes the windows in its own time, so the passes
  // pause for it. A window that never closes ends the clean-up after a fixed number of passes
  // instead of clicking forever.
  for (int pass = 1; pass <= kCleanUpPassLimit; ++pass) {
    switch (ScanPass(worker, windows, true)) {
      case PassEnd::ClientNotInstalled: return ClientScan::ClientNotInstalled;
      case PassEnd::NoTaskWindow: return ClientScan::Done;
      case PassEnd::TaskWindowsFound: break;
    }
    WaitWithEvents(kCleanUpPauseMs);
  }
  return ClientScan::LeftoversStayOpen;
}

ClientScan WaitForClientWindow(WorkerForm& worker, ClientWindows& windows, ClientWindowKind kind) {
  for (int pass = 0; pass < kWindowWaitPasses; ++pass) {
    if (ScanClientWindows(worker, windows, false) == ClientScan::ClientNotInstalled)
      return ClientScan::ClientNotInstalled;
    if (HwndToInt32(WindowOfKind(windows, kind)) > 0) return ClientScan::Done;
    WaitWithEvents(1);
  }
  return ClientScan::WindowDidNotAppear;
}

void ClickCloseCorner(HWND window) {
  // The width as the window itself counts it: a DPI-unaware window on a scaled display is
  // narrower in its own pixels than on the screen, and a corner taken from the screen's width
  // would lie outside it.
  TargetDpiScope scope(window);
  core::PixelRect rect;
  TargetWindowRect(window, rect);
  core::PixelPoint corner = core::CloseCornerPoint(rect);
  PostClickAt(window, corner.x, corner.y);
}
