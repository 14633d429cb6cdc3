#pragma once
// What became of each row a save run handed to a transfer worker, and the one summary the user
// reads when the run ends: rows saved, rows the client took without confirming, rows that failed
// grouped by cause, rows the run never reached. Texts are UTF-8.
#include <array>
#include <string>
#include <string_view>

namespace core {

// The first eight stand for the results a worker writes (core::ClientResult).
enum class RowOutcome {
  Saved,               // TaskAdded: the task list appeared and was acknowledged
  Unconfirmed,         // TaskListDidNotAppear: the BT window closed after the confirm, no task list
  WindowMissing,       // WindowDidNotAppear: a task window of the client did not appear
  ClientNotRunning,    // ClientNotRunning
  LinkRefused,         // LinkRejected
  AlreadySaved,        // AlreadySaved
  ClientError,         // TaskNotConfirmed: the client showed a notice other than the quota's
  QuotaReached,        // QuotaReached
  NoAnswer,            // "err" left empty: the worker ended on its time limit or before its automation
  UnknownAnswer,       // any other value of "err"
  ClientNotInstalled,  // "yun" holds "exit" after the worker
  WorkerNotStarted,    // Sarvik.exe could not be started
  ExchangeFileUnwritable,
};
inline constexpr size_t kRowOutcomeCount = size_t(RowOutcome::ExchangeFileUnwritable) + 1;

// The outcome a value of "err" stands for. Only the exact protocol values count.
RowOutcome OutcomeOfResult(std::string_view resultValue);

// Saved and unconfirmed rows are in the client: their check marks are taken off, so that the
// next press retries exactly the others and adds nothing twice.
bool OutcomeKeepsRowChecked(RowOutcome outcome);

// Outcomes after which the run does not go on with its next row.
bool OutcomeEndsRun(RowOutcome outcome);

// Why a run ended, for the summary's first line.
enum class RunEnd { AllRowsDone, Stopped, Aborted };

class TransferTally {
 public:
  void Add(RowOutcome outcome) { ++counts_[size_t(outcome)]; }
  void SetNotReached(int rows) { notReached_ = rows; }

  int Count(RowOutcome outcome) const { return counts_[size_t(outcome)]; }
  // Rows that reached a worker or were meant to, whatever became of them.
  int Rows() const;
  // Rows the client has, as far as the run knows: saved plus unconfirmed.
  int InClient() const { return Count(RowOutcome::Saved) + Count(RowOutcome::Unconfirmed); }
  int Failed() const { return Rows() - InClient(); }

  // The summary box's text, in plain Chinese.
  std::string Summary(RunEnd end) const;

 private:
  std::array<int, kRowOutcomeCount> counts_{};
  int notReached_ = 0;
};

}  // namespace core
