// Transfer mode: adds one magnet link as an offline BT task through the desktop client's windows.
// Each stage waits or probes for what the client shows and answers with a code when it does not
// show what the next stage needs.
#include "worker/client_automation.h"

#include "shared/client_routines.h"
#include "shared/wait.h"
#include "worker/modes.h"
#include "worker/window_messages.h"

namespace {

// Result codes written as "client<code>"; the main program stops its run on 1 and 6.
enum AutomationResult : int {
  kWindowDidNotAppear = 0,
  kClientNotRunning = 1,
  kLinkRejected = 2,
  kAlreadySaved = 3,
  kTaskNotConfirmed = 4,
  kTaskListDidNotAppear = 5,
  kQuotaReached = 6,
  kTaskAdded = 9,
};

// Fixed points of the client's window layout.
constexpr POINT kNewOfflineTaskButton{520, 110};
constexpr POINT kSubmitLinkButton{480, 249};
constexpr POINT kConfirmBtTaskButton{400, 465};
constexpr POINT kTaskListButton{500, 100};
constexpr core::ProbeRect kInvalidLinkMark{430, 455, 130, 140};
constexpr core::ProbeRect kAlreadySavedMark{350, 360, 460, 470};
constexpr core::ProbeRect kNoticeRow{410, 500, 348, 350};
constexpr int kQuotaMarkPixels = 156;

void ClickAt(HWND window, POINT point) { PostClickAt(window, point.x, point.y); }

}  // namespace

int AddOfflineTaskViaClient(WorkerForm& worker, const std::string& link) {
  ClientWindows windows;
  // A task window that stays open would take the clicks meant for this link's windows.
  if (!ScanClientWindows(worker, windows, true)) return kWindowDidNotAppear;
  if (!windows.main) return kClientNotRunning;
  ClickAt(windows.main, kNewOfflineTaskButton);

  if (!WaitForClientWindow(worker, windows, ClientWindowKind::DownloadTask)) return kWindowDidNotAppear;
  SendTextToWindow(windows.linkEdit, link);
  ClickAt(windows.downloadTask, kSubmitLinkButton);
  if (ScanWindowForColour(worker, windows.downloadTask, kInvalidLinkMark, core::kRedMark, 40, 0) == 1)
    return kLinkRejected;

  if (!WaitForClientWindow(worker, windows, ClientWindowKind::BtTask)) return kWindowDidNotAppear;
  if (ScanWindowForColour(worker, windows.btTask, kAlreadySavedMark, core::kPaleBlueMark, 10, 0) == 1)
    return kAlreadySaved;
  ClickAt(windows.btTask, kConfirmBtTaskButton);
  switch (ScanWindowForColour(worker, windows.btTask, kNoticeRow, core::kRedMark, 60, kQuotaMarkPixels)) {
    case 1: return kTaskNotConfirmed;
    case 2: return kQuotaReached;
    default: break;  // the window closed: the client took the task
  }

  if (!WaitForClientWindow(worker, windows, ClientWindowKind::TaskList)) return kTaskListDidNotAppear;
  WaitWithEvents(1000);
  ClickAt(windows.taskList, kTaskListButton);
  WaitWithEvents(500);
  return kTaskAdded;
}
