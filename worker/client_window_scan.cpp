// Finding the desktop client's windows, waiting for one to open, and closing task windows that
// an earlier run left open.
#include <windows.h>

#include "core/worker_protocol.h"
#include "shared/client_routines.h"
#include "shared/controls.h"
#include "shared/dpi.h"
#include "shared/exchange_file.h"
#include "shared/internet_explorer.h"
#include "shared/process.h"
#include "shared/wait.h"
#include "worker/client_automation.h"
#include "worker/worker_form.h"

namespace {

constexpr wchar_t kOfferStartInstalled[] = L"没有检测到百度云管家，本机已安装有云管家，是否启动？";
constexpr wchar_t kAskToRunClient[] = L"请运行完百度云管家后再继续本功能操作!";
constexpr wchar_t kOfferDownload[] = L"没有检测到百度云管家，本机没有发现有安装，是否前往百度云盘下载？";
constexpr wchar_t kAskToInstallClient[] = L"请安装完百度云管家后再继续本功能操作!";

HWND FindClientWindow(const wchar_t* title) { return FindWindowW(kClientMainClass, title); }

// The worker has no window of its own on the screen, so its boxes stay on top of the client's.
int AskUser(const wchar_t* text, UINT buttons) {
  return ShowMessage(nullptr, text, kClientBoxTitle, buttons | MB_TOPMOST | MB_SETFOREGROUND);
}

// The client's main window is missing. An installed client is offered a start, without waiting
// for it: this run has already looked for the window. Without an installed client the worker
// ends here, after the download page was offered; it writes no result, "yun" tells the main
// program instead.
void HandleMissingClient(WorkerForm& worker) {
  worker.clientWindowMissing = true;
  std::string path = ClientProgramPathFromRegistry();
  if (IsInstalledClientProgram(path)) {
    if (AskUser(kOfferStartInstalled, MB_OKCANCEL) == IDOK)
      StartProgramFile(path, SW_SHOWMINIMIZED);
    else
      AskUser(kAskToRunClient, MB_OK);
    return;
  }
  WriteExchangeValue(core::kKeyClientMissing, core::kClientNotInstalled);
  if (AskUser(kOfferDownload, MB_OKCANCEL) == IDOK)
    OpenInInternetExplorer(ClientDownloadPageUrl());
  else
    AskUser(kAskToInstallClient, MB_OK);
  EndWorker();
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
