// One link through one transfer worker: the desktop's turn, the exchange file's keys, the worker's
// start and end, and the outcome it reported.
#include "main/transfer_link.h"

#include "core/worker_protocol.h"
#include "main/transfer_turn.h"
#include "shared/controls.h"
#include "shared/exchange_file.h"
#include "shared/handles.h"
#include "shared/process.h"
#include "shared/wait.h"

namespace {

// A worker ends on its own 13-second limit, except while it waits for the user's answer about a
// missing client ("yun" then holds a value). One that outlives this without that answer pending
// is no longer waited for.
constexpr DWORD kWorkerWaitLimitMs = 100000;
// How often the wait looks at "yun"; the worker's end wakes it at once whatever this is.
constexpr DWORD kWorkerWaitSliceMs = 1000;

// Starts one transfer worker for a magnet link; an empty handle when it could not start.
UniqueHandle StartTransferWorker(HWND statusBox, const std::string& link) {
  std::string folder = ProgramFolder();
  std::string worker = folder + "\\" + std::string(core::kWorkerFileName);
  const std::string commandLine = core::BuildTransferCommandLine(folder, link, HwndToInt32(statusBox));
  return StartProcess(worker, commandLine, SW_SHOWMINIMIZED);
}

enum class WorkerWait { Ended, Outlived, Ending };

// Waits until the worker process has ended; its window has then gone too.
WorkerWait WaitForTransferWorker(HANDLE worker) {
  DWORD counted = GetTickCount();
  for (;;) {
    switch (WaitForObjectWithEvents(worker, kWorkerWaitSliceMs)) {
      case WaitEnd::Signalled:
      case WaitEnd::Abandoned: return WorkerWait::Ended;
      case WaitEnd::Ending: return WorkerWait::Ending;
      case WaitEnd::TimedOut: break;
    }
    if (!ReadExchangeValue(core::kKeyClientMissing).empty()) counted = GetTickCount();
    if (GetTickCount() - counted >= kWorkerWaitLimitMs) return WorkerWait::Outlived;
  }
}

// "yun" is cleared with the others so that only this worker's report of a missing client ends
// the run, not one left by an earlier check.
bool ClearExchangeKeys() {
  return WriteExchangeValue(core::kKeyResult, "") && WriteExchangeValue(core::kKeyWorkerWindow, "") &&
         WriteExchangeValue(core::kKeyClientMissing, "");
}

}  // namespace

std::optional<core::RowOutcome> TransferLink(HWND statusBox, const std::string& link,
                                             const std::function<void()>& onWaitingForTurn,
                                             const std::function<bool()>& giveUp) {
  TransferTurn turn;
  if (turn.Take(onWaitingForTurn, giveUp) != TurnWait::Taken) return std::nullopt;
  if (!ClearExchangeKeys()) return core::RowOutcome::ExchangeFileUnwritable;
  UniqueHandle worker = StartTransferWorker(statusBox, link);
  if (!worker) return core::RowOutcome::WorkerNotStarted;
  if (WaitForTransferWorker(worker.Get()) == WorkerWait::Ending) return std::nullopt;

  core::RowOutcome outcome = core::OutcomeOfResult(ReadExchangeValue(core::kKeyResult));
  if (outcome != core::RowOutcome::QuotaReached && outcome != core::RowOutcome::ClientNotRunning &&
      ReadExchangeValue(core::kKeyClientMissing) == core::kClientNotInstalled) {
    WriteExchangeValue(core::kKeyResult, "");
    WriteExchangeValue(core::kKeyClientMissing, "");
    outcome = core::RowOutcome::ClientNotInstalled;
  }
  return outcome;
}
