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
  for (size_t slot = 0; slot < form.mailboxSlots.size(); ++slot) handles[slot] = HwndToInt32(form.mailboxSlots[slot]);
  handles[6] = HwndToInt32(form.commitButton);
  return handles;
}

std::wstring KeywordTooLongMessage() {
  return L"搜索的关键词太长了，请不要超过 " + std::to_wstring(core::kMaxKeywordCharacters) + L" 个字！";
}

}  // namespace

void StopSearchWorker(Form& form) {
  // Fails harmlessly when the worker has already ended by itself.
  if (form.searchWorker) TerminateProcess(form.searchWorker.Get(), 0);
  form.searchWorker.Reset();
}

void OnSearchButton(Form& form) {
  // A new search would clear the list a save run is working through and bring in checked rows
  // the user never chose; the list also shows which rows the run left to retry.
  if (form.saveActivity == Form::SaveActivity::Run && HwndGetTextW(form.searchButton) == kSearchIdleCaption) {
    ShowMessage(form.window, L"正在保存到网盘，请等保存结束或停止保存后再搜索！", kProductTitle);
    return;
  }
  const bool searchRunning = HwndGetTextW(form.searchButton) != kSearchIdleCaption;
  const std::string keyword = HwndGetText(form.keywordBox);
  const std::string folder = ProgramFolder();
  const std::string commandLine = core::BuildSearchCommandLine(folder, keyword, MailboxHandles(form));
  form.foundCount = 0;
  HitStatisticsPage(form, "tj.html");
  if (searchRunning) {
    StopSearchWorker(form);
    HwndSetText(form.searchButton, std::wstring(kSearchIdleCaption));
    return;
  }
  // A keyword the worker cannot be started with is refused like a forbidden one, before the list
  // is touched: the press still counts in the statistics.
  if (!core::SearchKeywordFits(keyword, commandLine)) {
    ShowMessage(form.window, KeywordTooLongMessage(), kProductTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  if (core::KeywordIsForbidden(keyword, form.keywordBlacklist)) {
    ShowMessage(form.window, L"搜索的关键词包含非法字符!", kProductTitle);
    return;
  }
  ClearResultList(form);
  if (keyword.empty()) {
    ShowMessage(form.window, L"输入关键词再继续！", kProductTitle);
    return;
  }
  HwndSetText(form.foundLabel, std::wstring(L"正在准备搜索资源"));
  // A stopped worker may have left half a row in the mailbox: the new search starts from a clean record.
  form.slotIntake.Reset();
  const std::string worker = folder + "\\" + std::string(core::kWorkerFileName);
  form.searchWorker = StartProcess(worker, commandLine, SW_SHOWMINIMIZED);
  if (!form.searchWorker) {
    HwndSetText(form.foundLabel, std::wstring());
    ShowMessage(form.window, L"无法启动搜索程序 Sarvik.exe，请检查程序文件是否完整！", kProductTitle, MB_OK | MB_ICONERROR);
    return;
  }
  HwndSetText(form.searchButton, std::wstring(kSearchRunningCaption));
}

void OnMailboxSlotWritten(Form& form, int slot, const wchar_t* text) {
  if (form.clearingEndMarker) return;  // our own clearing of slot 0 is no write of the worker
  if (!form.slotIntake.OnSlotWritten(slot, Narrow(text ? std::wstring_view(text) : std::wstring_view()))) return;
  form.clearingEndMarker = true;
  HwndSetText(form.mailboxSlots[0], std::wstring());
  form.clearingEndMarker = false;
  HwndSetText(form.searchButton, std::wstring(kSearchIdleCaption));
  form.searchWorker.Reset();  // the search has ended: there is nothing left to stop
  // The worker waits in its send until this box is answered, then ends.
  ShowMessage(form.window, L"搜索完成！", kProductTitle);
}
