// Transfer mode: adds one magnet link as an offline BT task through the desktop client's windows.
// Each stage waits or probes for what the client shows and answers with a result when it does not
// show what the next stage needs.
#include "worker/client_automation.h"

#include "shared/client_routines.h"
#include "shared/wait.h"
#include "worker/modes.h"
#include "worker/window_messages.h"

namespace {

using core::ClientResult;

// Fixed points of the client's window layout.
constexpr POINT kNewOfflineTaskButton{520, 110};
constexpr POINT kSubmitLinkButton{480, 249};
constexpr POINT kConfirmBtTaskButton{400, 465};
constexpr POINT kTaskListButton{500, 100};

// The marks the client paints, and how long each is looked for. A red mark beside the link box
// means the link is invalid; a pale blue one in the BT task window, that the drive has the task.
// After the confirm, the BT task window's notice row turns red: a strip of kQuotaMarkPixels means
// the quota is reached, any other red a notice that the task was not taken.
constexpr int kQuotaMarkPixels = 156;
constexpr core::ColourProbe kInvalidLinkProbe{.rect = {430, 455, 130, 140}, .colour = core::kRedMark, .captures = 40};
constexpr core::ColourProbe kAlreadySavedProbe{
    .rect = {350, 360, 460, 470}, .colour = core::kPaleBlueMark, .captures = 10};
constexpr core::ColourProbe kNoticeRowProbe{
    .rect = {410, 500, 348, 350}, .colour = core::kRedMark, .captures = 60, .requiredCount = kQuotaMarkPixels};

// What the automation answers when a scan meets a client that is not installed: no result at all.
constexpr std::nullopt_t kNoResult = std::nullopt;

void ClickAt(HWND window, POINT point) { PostClickAt(window, point.x, point.y); }

}  // namespace

std::optional<ClientResult> AddOfflineTaskViaClient(WorkerForm& worker, const std::string& link) {
  ClientWindows windows;
  // A task window that stays open would take the clicks meant for this link's windows.
  switch (ScanClientWindows(worker, windows, true)) {
    case ClientScan::ClientNotInstalled: return kNoResult;
    case ClientScan::Done: break;
    case ClientScan::LeftoversStayOpen:
    case ClientScan::WindowDidNotAppear: return ClientResult::WindowDidNotAppear;
  }
  if (!windows.main) return ClientResult::ClientNotRunning;
  ClickAt(windows.main, kNewOfflineTaskButton);

  switch (WaitForClientWindow(worker, windows, ClientWindowKind::DownloadTask)) {
    case ClientScan::ClientNotInstalled: return kNoResult;
    case ClientScan::Done: break;
    case ClientScan::LeftoversStayOpen:
    case ClientScan::WindowDidNotAppear: return ClientResult::WindowDidNotAppear;
  }
  SendTextToWindow(windows.linkEdit, link);
  ClickAt(windows.downloadTask, kSubmitLinkButton);
  if (ScanWindowForColour(windows.downloadTask, kInvalidLinkProbe) == core::ProbeResult::Seen)
    return ClientResult::LinkRejected;

  switch (WaitForClientWindow(worker, windows, ClientWindowKind::BtTask)) {
    case ClientScan::ClientNotInstalled: return kNoResult;
    case ClientScan::Done: break;
    case ClientScan::LeftoversStayOpen:
    case ClientScan::WindowDidNotAppear: return ClientResult::WindowDidNotAppear;
  }
  if (ScanWindowForColour(windows.btTask, kAlreadySavedProbe) == core::ProbeResult::Seen)
    return ClientResult::AlreadySaved;
  ClickAt(windows.btTask, kConfirmBtTaskButton);
  switch (ScanWindowForColour(windows.btTask, kNoticeRowProbe)) {
    case core::ProbeResult::CountMissed: return ClientResult::TaskNotConfirmed;
    case core::ProbeResult::CountReached: return ClientResult::QuotaReached;
    case core::ProbeResult::WindowGone: break;  // the window closed: the client took the task
    case core::ProbeResult::NotSeen:
    case core::ProbeResult::Seen: break;  // only a probe without a count answers these
  }

  switch (WaitForClientWindow(worker, windows, ClientWindowKind::TaskList)) {
    case ClientScan::ClientNotInstalled: return kNoResult;
    case ClientScan::Done: break;
    case ClientScan::LeftoversStayOpen:
    case ClientScan::WindowDidNotAppear: return ClientResult::TaskListDidNotAppear;
  }
  WaitWithEvents(1000);
  ClickAt(windows.taskList, kTaskListButton);
  WaitWithEvents(500);
  return ClientResult::TaskAdded;
}
