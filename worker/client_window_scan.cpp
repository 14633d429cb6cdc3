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

// The client's main window is missing. An installed client is offered a start, without waiting
// for it: this run has already looked for the window. Without an installed client the worker
// ends here, after the download page was offered; it writes no result, "yun" tells the main
// program instead. The worker has no window of its own on the screen, so its boxes stay on top
// of the client's.
void HandleMissingClient(WorkerForm& worker) {
  worker.clientWindowMissing = true;
  if (OfferMissingClient(nullptr, MB_TOPMOST | MB_SETFOREGROUND) == MissingClientAnswer::NotInstalled) EndWorker();
}

// One full look-up; with closeLeftovers each task window found gets a click on its close corner.
// Returns whether any task window was found (and clicked).
bool ScanPass(WorkerForm& worker, ClientWindows& windows, bool closeLeftovers) {
  windows = {};
  windows.main = FindWindowW(kClientMainClass, kClientMainTitle);
  if (!windows.main) HandleMissingClient(worker);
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
  return found;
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

bool ScanClientWindows(WorkerForm& worker, ClientWindows& windows, bool closeLeftovers) {
  if (!closeLeftovers) {
    ScanPass(worker, windows, false);
    return true;
  }
  // The corner clicks are posted: the client closes the windows in its own time, so the passes
  // pause for it. A window that never closes ends the clean-up after a fixed number of passes
  // instead of clicking forever.
  for (int pass = 1; pass <= kCleanUpPassLimit; ++pass) {
    if (!ScanPass(worker, windows, true)) return true;
    WaitWithEvents(kCleanUpPauseMs);
  }
  return false;
}

HWND WaitForClientWindow(WorkerForm& worker, ClientWindows& windows, ClientWindowKind kind) {
  for (int pass = 0; pass < kWindowWaitPasses; ++pass) {
    ScanClientWindows(worker, windows, false);
    HWND window = WindowOfKind(windows, kind);
    if (HwndToInt32(window) > 0) return window;
    WaitWithEvents(1);
  }
  return nullptr;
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
