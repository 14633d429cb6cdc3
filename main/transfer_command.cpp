// Saving checked rows to the cloud drive through transfer workers, and the status box.
#include <windows.h>
#include <commctrl.h>

#include "core/worker_protocol.h"
#include "main/form.h"
#include "main/form_events.h"
#include "main/result_list.h"
#include "shared/controls.h"
#include "shared/process.h"
#include "shared/wide.h"

namespace {
constexpr int kMagnetColumn = 4;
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

// SEAM: the save run (client check, confirmation, one worker per checked row) arrives with the
// desktop-client work.
void OnSaveButton(Form&) {}
