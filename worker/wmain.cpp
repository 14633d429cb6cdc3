// Sarvik: the hidden worker. Started once per search ("*" mode) and once per saved row (any other
// mark). The process ends here or in the window's event handlers, never inside a mode's routines.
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

// Starts the search; its pages, rows and end follow from the window's events.
void StartSearchMode(WorkerForm& worker) {
  SetTimer(worker.window, kSearchLimitTimer, kSearchLimitMs, nullptr);
  // Loaded for its side effects only; nothing in it is called and a failure changes nothing.
  LoadLibraryW(Widen(ProgramFolder() + "\\IsT.Dll").c_str());
  HwndSetText(worker.window, std::wstring(L"search"));
  OpenSearchPage(worker, worker.command.keyword);
}

// Adds the link through the client and writes the result, if there is one, for the main program.
void RunTransferMode(WorkerForm& worker, const std::string& arguments) {
  // First thing, before the line is even split: the main program's wait recognises this worker
  // by its window.
  WriteExchangeValue(core::kKeyWorkerWindow, core::HandleText(HwndToInt32(worker.window)));
  SetTimer(worker.window, kTransferLimitTimer, kTransferLimitMs, nullptr);
  worker.command = core::ParseWorkerArguments(arguments);
  if (std::optional<core::ClientResult> result = AddOfflineTaskViaClient(worker, worker.command.link))
    WriteExchangeValue(core::kKeyResult, core::ResultValue(*result));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  OleInitialize(nullptr);
  WorkerForm worker;
  if (!CreateWorkerWindow(instance, worker)) return 1;

  std::string arguments = core::ArgumentText(Narrow(GetCommandLineW()), OwnProgramPath());
  if (arguments.empty()) EndWorker();
  if (arguments[0] != core::kSearchModeMark) {
    RunTransferMode(worker, arguments);
    EndWorker();
  }

  worker.command = core::ParseWorkerArguments(arguments);
  StartSearchMode(worker);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
