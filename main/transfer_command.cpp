// Saving checked rows to the cloud drive through transfer workers, and the status box.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "core/random_int.h"
#include "core/transfer_outcome.h"
#include "main/client_check.h"
#include "main/form.h"
#include "main/form_events.h"
#include "main/maker_services.h"
#include "main/result_list.h"
#include "main/transfer_link.h"
#include "shared/controls.h"
#include "shared/exchange_file.h"
#include "shared/wait.h"
#include "shared/wide.h"

namespace {

constexpr wchar_t kQuotaMessage[] = L"百度云盘已达转存上限，请换帐号重试，或明天再来！";
constexpr wchar_t kClientNotRunningMessage[] = L"百度云盘客户端没有开启！";
constexpr wchar_t kConfirmSave[] = L"是否确认在当前网盘保存文件";
constexpr wchar_t kWorkerDidNotStart[] = L"无法启动转存程序 Sarvik.exe，请检查程序文件是否完整！";
constexpr wchar_t kExchangeFileUnwritable[] = L"无法写入临时文件，转存已停止。请检查临时文件夹是否存在并可以写入：\n";
constexpr wchar_t kTransferBusy[] = L"正在转存，请等当前转存结束后再试！";
constexpr wchar_t kSingleRowWaiting[] = L"云盘保存：等待其他转存完成";
constexpr wchar_t kProgressPrefix[] = L"文件转存进度：";
constexpr wchar_t kWaitingForTurn[] = L"（等待其他转存完成）";

// The save button's caption tells what a press does next: stop the run that is saving, or start one.
void SetSaveActivity(Form& form, SaveRun::Activity activity) {
  const bool wasSaving = form.save.activity == SaveRun::Activity::Saving;
  const bool saving = activity == SaveRun::Activity::Saving;
  form.save.activity = activity;
  if (saving != wasSaving)
    HwndSetText(form.controls.saveButton, std::wstring(saving ? kSaveRunningCaption : kSaveIdleCaption));
}

// Marks what the save command is doing until the scope ends.
class ActivityWhileAlive {
 public:
  ActivityWhileAlive(Form& form, SaveRun::Activity activity) : form_(form) { SetSaveActivity(form_, activity); }
  ~ActivityWhileAlive() { SetSaveActivity(form_, SaveRun::Activity::Idle); }
  ActivityWhileAlive(const ActivityWhileAlive&) = delete;
  ActivityWhileAlive& operator=(const ActivityWhileAlive&) = delete;

 private:
  Form& form_;
};

std::wstring ProgressText(int done, int of) {
  return kProgressPrefix + std::to_wstring(done) + L"/" + std::to_wstring(of);
}

// The run takes no stop press any more: it has stopped or ended and only finishes up.
void EndRun(Form& form) { SetSaveActivity(form, SaveRun::Activity::Ending); }

// The message an outcome that ends the run shows before the summary; none for a missing client,
// whose worker has already told the user.
void TellWhyRunEnded(Form& form, core::RowOutcome outcome) {
  switch (outcome) {
    case core::RowOutcome::QuotaReached: ShowMessage(form.window, kQuotaMessage, kProductTitle); break;
    case core::RowOutcome::ClientNotRunning: ShowMessage(form.window, kClientNotRunningMessage, kProductTitle); break;
    case core::RowOutcome::WorkerNotStarted:
      ShowMessage(form.window, kWorkerDidNotStart, kProductTitle, MB_OK | MB_ICONERROR);
      break;
    case core::RowOutcome::ExchangeFileUnwritable:
      ShowMessage(form.window, kExchangeFileUnwritable + Widen(ExchangeFilePath()), kProductTitle,
                  MB_OK | MB_ICONERROR);
      break;
    default: break;
  }
}

int CheckedRowsFrom(Form& form, int firstRow, int lastRow) {
  int rows = 0;
  for (int row = firstRow; row <= lastRow; ++row) rows += LvIsChecked(form.controls.resultList, row - 1) ? 1 : 0;
  return rows;
}

void RunSave(Form& form) {
  form.save.stopRequested = false;
  SetSaveActivity(form, SaveRun::Activity::Saving);
  core::TransferTally tally;
  core::RunEnd end = core::RunEnd::AllRowsDone;
  // Rows a search adds meanwhile are not visited; a new search cannot start while the run lasts.
  const int bound = ResultRowCount(form);
  int row = 1;
  for (; row <= bound && row <= ResultRowCount(form); ++row) {
    if (!LvIsChecked(form.controls.resultList, row - 1)) continue;
    const std::wstring progress = ProgressText(row, ResultRowCount(form));
    HwndSetText(form.controls.progressLabel, progress);
    form.save.taskbar.Show(row - 1, bound);
    if (form.save.stopRequested) break;
    std::optional<core::RowOutcome> outcome = TransferLink(
        form.controls.statusBox, Narrow(LvGetCellText(form.controls.resultList, row - 1, kMagnetColumn)),
        [&] { HwndSetText(form.controls.progressLabel, progress + kWaitingForTurn); },
        [&] { return form.save.stopRequested; });
    if (ProgramIsEnding()) return;  // the window has gone: nobody is left to tell
    HwndSetText(form.controls.progressLabel, progress);
    if (!outcome) break;  // stopped while waiting for the turn
    tally.Add(*outcome);
    if (!core::OutcomeKeepsRowChecked(*outcome)) LvSetChecked(form.controls.resultList, row - 1, false);
    if (core::OutcomeEndsRun(*outcome)) {
      end = core::RunEnd::Aborted;
      EndRun(form);
      form.save.taskbar.Error();
      TellWhyRunEnded(form, *outcome);
      ++row;
      break;
    }
  }
  const int lastRow = std::min(bound, ResultRowCount(form));
  if (end != core::RunEnd::Aborted && row <= lastRow) {
    end = core::RunEnd::Stopped;
    const int count = ResultRowCount(form);
    HwndSetText(form.controls.progressLabel, ProgressText(count, count));
  }
  tally.SetNotReached(CheckedRowsFrom(form, row, lastRow));
  EndRun(form);
  if (tally.Rows() > 0 || end != core::RunEnd::AllRowsDone)
    ShowMessage(form.window, Widen(tally.Summary(end)), kProductTitle,
                MB_OK | (tally.Failed() > 0 || end != core::RunEnd::AllRowsDone ? MB_ICONWARNING : MB_ICONINFORMATION));
  form.save.taskbar.Clear();
}

}  // namespace

void OnRowMenuSave(Form& form) {
  int row = int(SendMessageW(form.controls.resultList, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
  if (row < 0) return;
  if (form.save.activity != SaveRun::Activity::Idle) {
    // The run or the earlier single row holds this window's turn; a second worker would take the
    // first's windows in the client.
    ShowMessage(form.window, kTransferBusy, kProductTitle);
    return;
  }
  ActivityWhileAlive activity(form, SaveRun::Activity::SingleRow);
  const std::wstring label = HwndGetTextW(form.controls.progressLabel);
  TransferLink(
      form.controls.statusBox, Narrow(LvGetCellText(form.controls.resultList, row, kMagnetColumn)),
      [&] { HwndSetText(form.controls.progressLabel, std::wstring(kSingleRowWaiting)); }, [] { return false; });
  if (!ProgramIsEnding()) HwndSetText(form.controls.progressLabel, label);
}

void OnStatusBoxChanged(Form& form) {
  core::RowOutcome outcome = core::OutcomeOfResult(Narrow(HwndGetTextW(form.controls.statusBox)));
  if (outcome == core::RowOutcome::QuotaReached) {
    form.save.stopRequested = true;
    HwndSetText(form.window, std::wstring(kQuotaMessage));
    HwndSetText(form.controls.statusBox, std::wstring());
  }
  if (outcome == core::RowOutcome::ClientNotRunning) {
    form.save.stopRequested = true;
    ShowMessage(form.window, kClientNotRunningMessage, kProductTitle);
    HwndSetText(form.controls.statusBox, std::wstring());
  }
}

void OnSaveButton(Form& form) {
  if (form.save.activity == SaveRun::Activity::Saving) {
    form.save.stopRequested = true;
    EndRun(form);
    form.save.taskbar.Pause();
    return;
  }
  // A stopped run still waits for its last worker; an earlier press may still be preparing its run.
  if (form.save.activity != SaveRun::Activity::Idle) return;
  ActivityWhileAlive activity(form, SaveRun::Activity::Preparing);
  if (EnsureClientReady(form) != ClientReadiness::Ready) return;
  if (ShowMessage(form.window, kConfirmSave, kProductTitle, MB_OKCANCEL) != IDOK) return;
  if (core::RandomInt(10) == 5) HitStatisticsPage(form, "tj3.html");
  RunSave(form);
}
