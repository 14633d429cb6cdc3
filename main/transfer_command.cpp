// Saving checked rows to the cloud drive through transfer workers, and the status box.
#include <windows.h>
#include <commctrl.h>

#include "core/random_int.h"
#include "core/worker_protocol.h"
#include "main/client_check.h"
#include "main/form.h"
#include "main/form_events.h"
#include "main/maker_services.h"
#include "main/result_list.h"
#include "shared/controls.h"
#include "shared/exchange_file.h"
#include "shared/process.h"
#include "shared/wait.h"
#include "shared/wide.h"

namespace {
constexpr wchar_t kQuotaMessage[] = L"百度云盘已达转存上限，请换帐号重试，或明天再来！";
constexpr wchar_t kClientNotRunningMessage[] = L"百度云盘客户端没有开启！";
}  // namespace

// Starts one transfer worker for a magnet link; returns its process id, 0 when it could not start.
uint32_t StartTransferWorker(Form& form, const std::string& link) {
  std::string folder = ProgramFolder();
  std::string worker = folder + "\\" + std::string(core::kWorkerFileName);
  return StartProgram(worker, core::BuildTransferCommandLine(folder, link, HwndToInt32(form.text1)), SW_SHOWMINIMIZED);
}

void OnPopMenuSave(Form& form) {
  int row = int(SendMessageW(form.listView1, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
  if (row < 0) return;
  StartTransferWorker(form, Narrow(LvGetCellText(form.listView1, row, kMagnetColumn)));
}

void OnStatusBoxChanged(Form& form) {
  std::wstring text = HwndGetTextW(form.text1);
  if (text == L"client6") {
    form.saveStopRequested = 1;
    HwndSetText(form.window, std::wstring(kQuotaMessage));
    HwndSetText(form.text1, std::wstring());
  }
  if (text == L"client1") {
    form.saveStopRequested = 1;
    ShowMessage(form.window, kClientNotRunningMessage, kProductTitle);
    HwndSetText(form.text1, std::wstring());
  }
}

namespace {

constexpr wchar_t kConfirmSave[] = L"是否确认在当前网盘保存文件";
constexpr wchar_t kWorkerDidNotStart[] = L"无法启动转存程序 Sarvik.exe，请检查程序文件是否完整！";
constexpr wchar_t kProgressPrefix[] = L"文件转存进度：";
constexpr int kWorkerWaitPasses = 1000;
constexpr int kWorkerWaitPauseMs = 100;

// Marks the save command busy from the press that starts a run until that run has ended.
class BusyWhileAlive {
 public:
  explicit BusyWhileAlive(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyWhileAlive() { busy_ = false; }
  BusyWhileAlive(const BusyWhileAlive&) = delete;
  BusyWhileAlive& operator=(const BusyWhileAlive&) = delete;

 private:
  bool& busy_;
};

void ShowProgress(Form& form, int done, int of) {
  HwndSetText(form.label3, kProgressPrefix + std::to_wstring(done) + L"/" + std::to_wstring(of));
}

void EndRun(Form& form) { HwndSetText(form.command12, std::wstring(kSaveIdleCaption)); }

// Waits until the worker's window has gone. Passes before the worker has written its handle
// pause too, so a slow start is waited for; while "yun" holds a value the pass cap does not run
// out, since the worker is then waiting for the user's answer about the missing client.
void WaitForTransferWorker() {
  for (int pass = 1; pass <= kWorkerWaitPasses; ++pass) {
    int32_t handle = core::HandleFromField(ReadExchangeValue(core::kKeyWorkerWindow));
    if (!ReadExchangeValue(core::kKeyClientMissing).empty()) pass = 1;
    if (handle > 0 && !IsWindow(HwndFromInt32(handle))) return;
    WaitWithEvents(kWorkerWaitPauseMs);
  }
}

enum class RowOutcome { GoOn, EndRun };

// One checked row: a worker of its own, its wait, and the reaction to its result.
RowOutcome SaveRow(Form& form, int index) {
  // "yun" is cleared with the others so that only this worker's report of a missing client ends
  // the run, not one left by an earlier check.
  WriteExchangeValue(core::kKeyResult, "");
  WriteExchangeValue(core::kKeyWorkerWindow, "");
  WriteExchangeValue(core::kKeyClientMissing, "");
  if (!StartTransferWorker(form, Narrow(LvGetCellText(form.listView1, index, kMagnetColumn)))) {
    EndRun(form);
    ShowMessage(form.window, kWorkerDidNotStart, kProductTitle, MB_OK | MB_ICONERROR);
    return RowOutcome::EndRun;
  }
  WaitForTransferWorker();

  switch (core::ReactionToResult(ReadExchangeValue(core::kKeyResult))) {
    case core::TransferReaction::QuotaReached:
      EndRun(form);
      ShowMessage(form.window, kQuotaMessage, kProductTitle);
      return RowOutcome::EndRun;
    case core::TransferReaction::ClientNotRunning:
      EndRun(form);
      ShowMessage(form.window, kClientNotRunningMessage, kProductTitle);
      return RowOutcome::EndRun;
    default: break;
  }
  if (ReadExchangeValue(core::kKeyClientMissing) == core::kClientNotInstalled) {
    EndRun(form);
    WriteExchangeValue(core::kKeyResult, "");
    WriteExchangeValue(core::kKeyClientMissing, "");
    return RowOutcome::EndRun;
  }
  return RowOutcome::GoOn;
}

void RunSave(Form& form) {
  form.saveStopRequested = 0;
  HwndSetText(form.command12, std::wstring(kSaveRunningCaption));
  // Rows a search adds meanwhile are not visited; rows a new search removes are not looked for.
  const int bound = ResultRowCount(form);
  for (int row = 1; row <= bound && row <= ResultRowCount(form); ++row) {
    if (!LvIsChecked(form.listView1, row - 1)) continue;
    ShowProgress(form, row, ResultRowCount(form));
    if (form.saveStopRequested == 1) {
      int count = ResultRowCount(form);
      EndRun(form);
      ShowProgress(form, count, count);
      return;
    }
    if (SaveRow(form, row - 1) == RowOutcome::EndRun) return;
  }
  EndRun(form);
}

}  // namespace

void OnSaveButton(Form& form) {
  if (HwndGetTextW(form.command12) != kSaveIdleCaption) {
    form.saveStopRequested = 1;
    EndRun(form);
    return;
  }
  if (form.saveCommandBusy) return;  // a stopped run still waits for its last worker
  BusyWhileAlive busy(form.saveCommandBusy);
  if (EnsureClientReady(form) == 1) return;
  if (ShowMessage(form.window, kConfirmSave, kProductTitle, MB_OKCANCEL) != IDOK) return;
  if (core::RandomInt(10) == 5) HitStatisticsPage(form, "tj3.html");
  RunSave(form);
}
