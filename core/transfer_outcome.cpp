/*
 * Turns the result text a transfer worker reports into a row outcome, tells which outcomes keep a
 * row checked and which end a run, and writes the end-of-run summary from a TransferTally. Both
 * tables are fixed; the tally's counts come from Add and SetNotReached and are read by the totals
 * and Summary.
 */
#include "core/transfer_outcome.h"

#include "core/worker_protocol.h"

namespace core {

namespace {

// What each result a worker writes stands for.
struct KnownResult {
  ClientResult result;
  RowOutcome outcome;
};
// Maps each of the eight worker results to its outcome; a non-empty value matching none of them
// becomes UnknownAnswer.
constexpr KnownResult kKnownResults[] = {
    {ClientResult::TaskAdded, RowOutcome::Saved},
    {ClientResult::TaskListDidNotAppear, RowOutcome::Unconfirmed},
    {ClientResult::WindowDidNotAppear, RowOutcome::WindowMissing},
    {ClientResult::ClientNotRunning, RowOutcome::ClientNotRunning},
    {ClientResult::LinkRejected, RowOutcome::LinkRefused},
    {ClientResult::AlreadySaved, RowOutcome::AlreadySaved},
    {ClientResult::TaskNotConfirmed, RowOutcome::ClientError},
    {ClientResult::QuotaReached, RowOutcome::QuotaReached},
};

// Failure causes in the order the summary lists them, each as the user is told it.
struct Cause {
  RowOutcome outcome;
  std::string_view text;
};
// Holds every outcome but Saved and Unconfirmed, eleven of thirteen, so the cause lines of a
// summary add up to its failure count.
constexpr Cause kCauses[] = {
    {RowOutcome::WindowMissing, "百度云管家的任务窗口没有出现"},
    {RowOutcome::LinkRefused, "链接被百度云管家拒绝"},
    {RowOutcome::AlreadySaved, "网盘中已有这个任务"},
    {RowOutcome::ClientError, "百度云管家提示出错"},
    {RowOutcome::QuotaReached, "已达转存上限"},
    {RowOutcome::NoAnswer, "没有在规定时间内完成"},
    {RowOutcome::UnknownAnswer, "转存程序报告了无法识别的结果"},
    {RowOutcome::ClientNotRunning, "百度云管家没有开启"},
    {RowOutcome::ClientNotInstalled, "没有安装百度云管家"},
    {RowOutcome::WorkerNotStarted, "转存程序 Sarvik.exe 无法启动"},
    {RowOutcome::ExchangeFileUnwritable, "临时文件无法写入"},
};

std::string RowCount(int count) { return std::to_string(count) + " 个"; }

}  // namespace

RowOutcome OutcomeOfResult(std::string_view resultValue) {
  // An empty value is tested before the table, as the worker wrote no result at all.
  if (resultValue.empty()) return RowOutcome::NoAnswer;
  for (const KnownResult& known : kKnownResults)
    if (ResultValue(known.result) == resultValue) return known.outcome;
  return RowOutcome::UnknownAnswer;
}

bool OutcomeKeepsRowChecked(RowOutcome outcome) {
  return outcome != RowOutcome::Saved && outcome != RowOutcome::Unconfirmed;
}

bool OutcomeEndsRun(RowOutcome outcome) {
  // Only these five end the run; all others, LinkRefused or NoAnswer among them, let it go on to
  // the next row.
  switch (outcome) {
    case RowOutcome::ClientNotRunning:
    case RowOutcome::QuotaReached:
    case RowOutcome::ClientNotInstalled:
    case RowOutcome::WorkerNotStarted:
    case RowOutcome::ExchangeFileUnwritable: return true;
    default: return false;
  }
}

int TransferTally::Rows() const {
  int rows = 0;
  // Rows never reached are kept apart in notReached_ and are not part of this sum.
  for (int count : counts_) rows += count;
  return rows;
}

// With Stopped, three Saved rows, one LinkRefused row and two rows not reached, this gives the
// stop line, three saved, one failed with one cause line below it, two not reached, and the retry
// hint.
std::string TransferTally::Summary(RunEnd end) const {
  std::string text = end == RunEnd::AllRowsDone ? "转存完成。"
                     : end == RunEnd::Stopped   ? "转存已停止。"
                                                : "转存已中止。";
  text += "\n\n已保存：" + RowCount(Count(RowOutcome::Saved));
  if (Count(RowOutcome::Unconfirmed) > 0)
    text += "\n已提交但未确认：" + RowCount(Count(RowOutcome::Unconfirmed)) +
            "（百度云管家没有显示任务列表，请在网盘中核对）";
  text += "\n失败：" + RowCount(Failed());
  // Only causes that have rows are listed, in table order.
  for (const Cause& cause : kCauses)
    if (Count(cause.outcome) > 0) text += "\n    " + std::string(cause.text) + "：" + RowCount(Count(cause.outcome));
  if (notReached_ > 0) text += "\n未处理：" + RowCount(notReached_);
  if (Failed() > 0 || notReached_ > 0) text += "\n\n没有保存的资源仍然勾选着，再点“保存到网盘”即可重试。";
  return text;
}

}  // namespace core
