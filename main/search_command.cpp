// The search button: starts the search worker, or stops the running one; the end-of-search marker.
#include <string>

#include "core/keyword_rules.h"
#include "core/result_row.h"
#include "core/worker_protocol.h"
#include "main/form.h"
#include "main/form_events.h"
#include "main/maker_services.h"
#include "main/result_list.h"
#include "shared/controls.h"
#include "shared/process.h"
#include "shared/wide.h"

namespace {

static_assert(core::kSearchHandleCount == core::kSlotCount + 1,
              "the command line carries the mailbox slots, then the commit button");

core::SearchHandles MailboxHandles(const Form& form) {
  core::SearchHandles handles{};
  const auto& slots = form.controls.mailboxSlots;
  for (size_t slot = 0; slot < slots.size(); ++slot) handles[slot] = HwndToInt32(slots[slot]);
  handles[slots.size()] = HwndToInt32(form.controls.commitButton);
  return handles;
}

// The search button's caption tells what a press does next: start a search or stop this one.
void SetSearchState(Form& form, SearchRun::State state) {
  form.search.state = state;
  const bool running = state == SearchRun::State::Running;
  HwndSetText(form.controls.searchButton, std::wstring(running ? kSearchRunningCaption : kSearchIdleCaption));
}

std::wstring KeywordTooLongMessage() {
  return L"搜索的关键词太长了，请不要超过 " + std::to_wstring(core::kMaxKeywordCharacters) + L" 个字！";
}

}  // namespace

void StopSearchWorker(Form& form) {
  // Fails harmlessly when the worker has already ended by itself.
  if (form.search.worker) TerminateProcess(form.search.worker.Get(), 0);
  form.search.worker.Reset();
}

void OnSearchButton(Form& form) {
  // A new search would clear the list a save run is working through and bring in checked rows
  // the user never chose; the list also shows which rows the run left to retry.
  const bool searchRunning = form.search.state == SearchRun::State::Running;
  if (form.save.IsRun() && !searchRunning) {
    ShowMessage(form.window, L"正在保存到网盘，请等保存结束或停止保存后再搜索！", kProductTitle);
    return;
  }
  const std::string keyword = HwndGetText(form.controls.keywordBox);
  const std::string folder = ProgramFolder();
  const std::string commandLine = core::BuildSearchCommandLine(folder, keyword, MailboxHandles(form));
  form.search.foundCount = 0;
  HitStatisticsPage(form, "tj.html");
  if (searchRunning) {
    StopSearchWorker(form);
    SetSearchState(form, SearchRun::State::Idle);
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
  HwndSetText(form.controls.foundLabel, std::wstring(L"正在准备搜索资源"));
  // A stopped worker may have left half a row in the mailbox: the new search starts from a clean record.
  form.search.slotIntake.Reset();
  const std::string worker = folder + "\\" + std::string(core::kWorkerFileName);
  form.search.worker = StartProcess(worker, commandLine, SW_SHOWMINIMIZED);
  if (!form.search.worker) {
    HwndSetText(form.controls.foundLabel, std::wstring());
    ShowMessage(form.window, L"无法启动搜索程序 Sarvik.exe，请检查程序文件是否完整！", kProductTitle,
                MB_OK | MB_ICONERROR);
    return;
  }
  SetSearchState(form, SearchRun::State::Running);
}

void OnMailboxSlotWritten(Form& form, int slot, const wchar_t* text) {
  if (form.search.clearingEndMarker) return;  // our own clearing of slot 0 is no write of the worker
  if (!form.search.slotIntake.OnSlotWritten(slot, Narrow(text ? std::wstring_view(text) : std::wstring_view()))) return;
  form.search.clearingEndMarker = true;
  HwndSetText(form.controls.mailboxSlots[core::kSlotTitle], std::wstring());  // the marker's slot
  form.search.clearingEndMarker = false;
  SetSearchState(form, SearchRun::State::Idle);
  form.search.worker.Reset();  // the search has ended: there is nothing left to stop
  // The worker waits in its send until this box is answered, then ends.
  ShowMessage(form.window, L"搜索完成！", kProductTitle);
}
