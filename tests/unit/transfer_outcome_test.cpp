// The save run's reading of each worker's result and the summary the user reads at its end.
#include "core/transfer_outcome.h"

#include "core/worker_protocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace core {
namespace {

// One table row: the raw result value, the outcome it should read as, whether that outcome leaves
// the row checked for a retry, and whether it ends the run.
struct ResultCase {
  const char* value;
  RowOutcome outcome;
  bool keepsChecked;
  bool endsRun;
};

// Only the exact lower-case codes count. Any other non-empty text is UnknownAnswer, and an empty
// value is NoAnswer. Only Saved and Unconfirmed uncheck the row. Of the outcomes read from the
// worker, only ClientNotRunning and QuotaReached end the run.
TEST(OutcomeOfResult, OnlyExactProtocolValuesCount) {
  const ResultCase cases[] = {
      {"client9", RowOutcome::Saved, false, false},
      {"client5", RowOutcome::Unconfirmed, false, false},
      {"client0", RowOutcome::WindowMissing, true, false},
      {"client1", RowOutcome::ClientNotRunning, true, true},
      {"client2", RowOutcome::LinkRefused, true, false},
      {"client3", RowOutcome::AlreadySaved, true, false},
      {"client4", RowOutcome::ClientError, true, false},
      {"client6", RowOutcome::QuotaReached, true, true},
      {"", RowOutcome::NoAnswer, true, false},
      {"Client9", RowOutcome::UnknownAnswer, true, false},
      {"Client6", RowOutcome::UnknownAnswer, true, false},  // a stop only as written
      {"client90", RowOutcome::UnknownAnswer, true, false},
      {"client", RowOutcome::UnknownAnswer, true, false},
      {"exit", RowOutcome::UnknownAnswer, true, false},
      {"client7", RowOutcome::UnknownAnswer, true, false},
  };
  for (const ResultCase& c : cases) {
    EXPECT_EQ(OutcomeOfResult(c.value), c.outcome) << c.value;
    EXPECT_EQ(OutcomeKeepsRowChecked(c.outcome), c.keepsChecked) << c.value;
    EXPECT_EQ(OutcomeEndsRun(c.outcome), c.endsRun) << c.value;
  }
}

// The worker writes ResultValue and the main program reads OutcomeOfResult: every code on both
// sides, spelt as the protocol spells it.
TEST(OutcomeOfResult, ReadsEveryResultTheWorkerWrites) {
  // Maps each result through ResultValue and back, so the two sides cannot drift apart. Note that
  // TaskNotConfirmed reads as ClientError while TaskListDidNotAppear reads as Unconfirmed.
  const struct {
    ClientResult result;
    const char* value;
    RowOutcome outcome;
  } cases[] = {
      {ClientResult::WindowDidNotAppear, "client0", RowOutcome::WindowMissing},
      {ClientResult::ClientNotRunning, "client1", RowOutcome::ClientNotRunning},
      {ClientResult::LinkRejected, "client2", RowOutcome::LinkRefused},
      {ClientResult::AlreadySaved, "client3", RowOutcome::AlreadySaved},
      {ClientResult::TaskNotConfirmed, "client4", RowOutcome::ClientError},
      {ClientResult::TaskListDidNotAppear, "client5", RowOutcome::Unconfirmed},
      {ClientResult::QuotaReached, "client6", RowOutcome::QuotaReached},
      {ClientResult::TaskAdded, "client9", RowOutcome::Saved},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultValue(c.result), c.value);
    EXPECT_EQ(OutcomeOfResult(ResultValue(c.result)), c.outcome) << c.value;
  }
}

// These outcomes come from the main program itself rather than from a worker value, and each of
// them ends the run.
TEST(OutcomeEndsRun, RunsEndWhenNothingFurtherCanSucceed) {
  for (RowOutcome outcome :
       {RowOutcome::ClientNotInstalled, RowOutcome::WorkerNotStarted, RowOutcome::ExchangeFileUnwritable})
    EXPECT_TRUE(OutcomeEndsRun(outcome));
}

// Adds the outcomes in order, then sets the count of rows never started; that count defaults to
// zero.
TransferTally TallyOf(const std::vector<RowOutcome>& outcomes, int notReached = 0) {
  TransferTally tally;
  for (RowOutcome outcome : outcomes) tally.Add(outcome);
  tally.SetNotReached(notReached);
  return tally;
}

struct SummaryCase {
  const char* name;
  std::vector<RowOutcome> outcomes;
  int notReached;
  RunEnd end;
  const char* text;
};

// The heading follows the RunEnd value. Unconfirmed rows get their own line and are not counted as
// failures. In the mixed case, seven rows give 1 saved, 1 unconfirmed and 5 failed, with the two
// NoAnswer rows merged into one cause line. The retry note appears whenever a row failed, was
// unconfirmed or was not reached, and is missing when every row was saved.
TEST(TransferSummary, CountsAndGroupsEveryOutcome) {
  const SummaryCase cases[] = {
      {"all saved",
       {RowOutcome::Saved, RowOutcome::Saved},
       0,
       RunEnd::AllRowsDone,
       "转存完成。\n\n已保存：2 个\n失败：0 个"},
      {"mixed, causes in a fixed order whatever the order of the rows",
       {RowOutcome::NoAnswer, RowOutcome::Saved, RowOutcome::LinkRefused, RowOutcome::WindowMissing,
        RowOutcome::Unconfirmed, RowOutcome::AlreadySaved, RowOutcome::NoAnswer},
       0,
       RunEnd::AllRowsDone,
       "转存完成。\n\n已保存：1 个\n"
       "已提交但未确认：1 个（百度云管家没有显示任务列表，请在网盘中核对）\n"
       "失败：5 个\n"
       "    百度云管家的任务窗口没有出现：1 个\n"
       "    链接被百度云管家拒绝：1 个\n"
       "    网盘中已有这个任务：1 个\n"
       "    没有在规定时间内完成：2 个\n\n"
       "没有保存的资源仍然勾选着，再点“保存到网盘”即可重试。"},
      {"quota ends the run with rows left",
       {RowOutcome::Saved, RowOutcome::QuotaReached},
       3,
       RunEnd::Aborted,
       "转存已中止。\n\n已保存：1 个\n失败：1 个\n    已达转存上限：1 个\n未处理：3 个\n\n"
       "没有保存的资源仍然勾选着，再点“保存到网盘”即可重试。"},
      {"stopped after every row it started was saved",
       {RowOutcome::Saved},
       2,
       RunEnd::Stopped,
       "转存已停止。\n\n已保存：1 个\n失败：0 个\n未处理：2 个\n\n"
       "没有保存的资源仍然勾选着，再点“保存到网盘”即可重试。"},
      {"stopped before any row",
       {},
       4,
       RunEnd::Stopped,
       "转存已停止。\n\n已保存：0 个\n失败：0 个\n未处理：4 个\n\n"
       "没有保存的资源仍然勾选着，再点“保存到网盘”即可重试。"},
      {"the program's own failures",
       {RowOutcome::ClientNotRunning, RowOutcome::ClientNotInstalled, RowOutcome::WorkerNotStarted,
        RowOutcome::ExchangeFileUnwritable, RowOutcome::UnknownAnswer, RowOutcome::ClientError},
       0,
       RunEnd::Aborted,
       "转存已中止。\n\n已保存：0 个\n失败：6 个\n"
       "    百度云管家提示出错：1 个\n"
       "    转存程序报告了无法识别的结果：1 个\n"
       "    百度云管家没有开启：1 个\n"
       "    没有安装百度云管家：1 个\n"
       "    转存程序 Sarvik.exe 无法启动：1 个\n"
       "    临时文件无法写入：1 个\n\n"
       "没有保存的资源仍然勾选着，再点“保存到网盘”即可重试。"},
  };
  for (const SummaryCase& c : cases) {
    TransferTally tally = TallyOf(c.outcomes, c.notReached);
    EXPECT_EQ(tally.Summary(c.end), c.text) << c.name;
    // Rows counts only the outcomes added and leaves out rows not reached. The quota case gives 2,
    // not 5.
    EXPECT_EQ(tally.Rows(), int(c.outcomes.size())) << c.name;
  }
}

// InClient counts Saved and Unconfirmed (here 2 + 1 = 3). Failed counts QuotaReached and NoAnswer
// (here 2). Together they cover all five rows.
TEST(TransferSummary, InClientAndFailedPartitionTheRows) {
  TransferTally tally = TallyOf(
      {RowOutcome::Saved, RowOutcome::Unconfirmed, RowOutcome::QuotaReached, RowOutcome::NoAnswer, RowOutcome::Saved});
  EXPECT_EQ(tally.InClient(), 3);
  EXPECT_EQ(tally.Failed(), 2);
  EXPECT_EQ(tally.Count(RowOutcome::Saved), 2);
}

}  // namespace
}  // namespace core
