// The search button: starts the search worker, or stops the running one; the end-of-search marker.
#include <string>

#include "core/keyword_rules.h"
#include "core/worker_protocol.h"
#include "main/form.h"
#include "main/form_events.h"
#include "main/maker_services.h"
#include "main/result_list.h"
#include "shared/controls.h"
#include "shared/process.h"
#include "shared/wide.h"

namespace {

core::SearchHandles MailboxHandles(const Form& form) {
  core::SearchHandles handles{};
  for (size_t slot = 0; slot < form.msgText.size(); ++slot) handles[slot] = HwndToInt32(form.msgText[slot]);
  handles[6] = HwndToInt32(form.command15);
  return handles;
}

}  // namespace

void StopSearchWorker(int32_t processId) { TerminateProcessById(uint32_t(processId)); }

void OnSearchButton(Form& form) {
  form.foundCount = 0;
  HitStatisticsPage(form, "tj.html");
  if (HwndGetTextW(form.command11) != kSearchIdleCaption) {
    if (form.searchWorkerPid > 0) StopSearchWorker(form.searchWorkerPid);
    HwndSetText(form.command11, std::wstring(kSearchIdleCaption));
    return;
  }
  std::string keyword = HwndGetText(form.wordText);
  if (core::KeywordIsForbidden(keyword, form.keywordBlacklist)) {
    ShowMessage(form.window, L"搜索的关键词包含非法字符!", kProductTitle);
    return;
  }
  ClearResultList(form);
  if (keyword.empty()) {
    ShowMessage(form.window, L"输入关键词再继续！", kProductTitle);
    return;
  }
  HwndSetText(form.label1, std::wstring(L"正在准备搜索资源"));
  // A stopped worker may have left half a row in the mailbox: the new search starts from a clean record.
  form.slotIntake.Reset();
  std::string folder = ProgramFolder();
  std::string worker = folder + "\\" + std::string(core::kWorkerFileName);
  uint32_t pid = StartProgram(worker, core::BuildSearchCommandLine(folder, keyword, MailboxHandles(form)), SW_SHOWMINIMIZED);
  if (pid == 0) {
    HwndSetText(form.label1, std::wstring());
    ShowMessage(form.window, L"无法启动搜索程序 Sarvik.exe，请检查程序文件是否完整！", kProductTitle, MB_OK | MB_ICONERROR);
    return;
  }
  form.searchWorkerPid = int32_t(pid);
  HwndSetText(form.command11, std::wstring(kSearchRunningCaption));
}

void OnMailboxSlotWritten(Form& form, int slot, const wchar_t* text) {
  if (form.clearingEndMarker) return;  // our own clearing of slot 0 is no write of the worker
  if (!form.slotIntake.OnSlotWritten(slot, Narrow(text ? std::wstring_view(text) : std::wstring_view()))) return;
  form.clearingEndMarker = true;
  HwndSetText(form.msgText[0], std::wstring());
  form.clearingEndMarker = false;
  HwndSetText(form.command11, std::wstring(kSearchIdleCaption));
  // The worker waits in its send until this box is answered, then ends.
  ShowMessage(form.window, L"搜索完成！", kProductTitle);
}
