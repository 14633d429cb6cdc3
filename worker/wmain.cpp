// Sarvik: the hidden worker. Started once per search ("*" mode) and once per saved row (any other mark).
#include <windows.h>
#include <objbase.h>

#include "core/worker_protocol.h"
#include "shared/controls.h"
#include "shared/exchange_file.h"
#include "shared/process.h"
#include "shared/wide.h"
#include "worker/modes.h"
#include "worker/worker_form.h"

namespace {

void RunSearchMode(WorkerForm& worker) {
  SetTimer(worker.window, kSearchLimitTimer, kSearchLimitMs, nullptr);
  // Loaded for its side effects only; nothing in it is called and a failure changes nothing.
  LoadLibraryW(Widen(ProgramFolder() + "\\IsT.Dll").c_str());
  HwndSetText(worker.window, std::wstring(L"search"));
  OpenSearchPage(worker, worker.command.keyword);
}

[[noreturn]] void RunTransferMode(WorkerForm& worker, const std::string& arguments) {
  // First thing, before the line is even split: the main program's wait recognises this worker
  // by its window.
  WriteExchangeValue(core::kKeyWorkerWindow, core::HandleText(HwndToInt32(worker.window)));
  SetTimer(worker.window, kTransferLimitTimer, kTransferLimitMs, nullptr);
  worker.command = core::ParseWorkerArguments(arguments);
  core::ClientResult result = AddOfflineTaskViaClient(worker, worker.command.link);
  WriteExchangeValue(core::kKeyResult, core::ResultValue(result));
  EndWorker();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  OleInitialize(nullptr);
  WorkerForm& worker = TheWorker();
  if (!CreateWorkerWindow(instance)) return 1;

  std::string arguments = core::ArgumentText(Narrow(GetCommandLineW()), OwnProgramPath());
  if (arguments.empty()) EndWorker();
  if (arguments[0] == core::kSearchModeMark) {
    worker.command = core::ParseWorkerArguments(arguments);
    RunSearchMode(worker);
  } else {
    RunTransferMode(worker, arguments);
  }

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
