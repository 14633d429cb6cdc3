// Every result code of the automation, reached through the stand-in client's script. A case runs
// three rows: the scripted link, a plain one, the scripted link again; the last row's code stays in
// the exchange file, and the client's log tells how many workers asked it for a task window.
#include <gtest/gtest.h>

#include "support/cross_process_capture.h"
#include "support/save_run.h"
#include "support/text_lines.h"

namespace e2e {
namespace {

struct CodeCase {
  const char* name;
  std::vector<std::wstring> switches;
  const wchar_t* lastCode;                 // "err" after the run
  const wchar_t* message;                  // the box that ends the run; nullptr when the run goes on
  std::vector<int> journalRows;            // rows (0..2) the client added
  int workers;                             // rows whose worker reached the client
  std::vector<core::RowOutcome> outcomes;  // what the summary counts, row by row
  int notReached;                          // rows the run did not come to
  // The mark must stand in only some of the worker's captures, which the stand-in can arrange
  // only when the capture reaches it as WM_PRINT.
  bool needsPerCaptureMarks = false;
};

using enum core::RowOutcome;

class TransferResultCode : public SaveTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(TransferResultCode, ReachesTheMainProgramWhichStopsOnlyOnOneAndSix) {
  const CodeCase& c = GetParam();
  const std::vector<std::wstring> links = {TestMagnet(1, L"scripted"), TestMagnet(2, L"plain"),
                                           TestMagnet(3, L"scripted")};
  if (c.needsPerCaptureMarks && !PrintWindowReachesOtherProcesses())
    GTEST_SKIP() << "PrintWindow does not reach another process here (Wine does not carry WM_PRINT between "
                    "processes); the worker then reads the screen, where a mark stands in every capture. The "
                    "156/160 rule is covered by the probe unit tests, the \"client6\" reaction by FakeWorkerResult.";
  ASSERT_NO_FATAL_FAILURE(StartScene(L"code-" + Widen(c.name), c.switches, links));
  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));

  if (c.message) {
    EXPECT_EQ(AnswerBox(L"Vorlek", IDOK, app_.process.Pid(), 60s), c.message) << ClientEvents(client_);
  }
  ASSERT_TRUE(WaitRunEnded(app_, 150s)) << ClientEvents(client_);
  EXPECT_EQ(ExchangeRead(core::kKeyResult), c.lastCode);
  std::vector<std::string> expected;
  for (int row : c.journalRows) expected.push_back(Narrow(links[size_t(row)]));
  EXPECT_EQ(ClientJournal(client_), expected);
  // Each worker's first act on the client: a click on its "new offline task" button.
  EXPECT_EQ(CountLinesWith(TextLines(ClientEvents(client_)), "main", "new-task"), c.workers) << ClientEvents(client_);
  const core::RunEnd end = c.message ? core::RunEnd::Aborted : core::RunEnd::AllRowsDone;
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(end, c.outcomes, c.notReached));
  // The summary and the journal agree: what it counts as in the client is what the client added.
  int inClient = 0;
  for (core::RowOutcome outcome : c.outcomes)
    inClient += outcome == core::RowOutcome::Saved || outcome == core::RowOutcome::Unconfirmed ? 1 : 0;
  EXPECT_EQ(inClient, int(expected.size()));
  // Rows in the client lose their check marks; the others keep them for the next press.
  std::vector<bool> marks;
  for (size_t row = 0; row < links.size(); ++row)
    marks.push_back(row >= c.outcomes.size() || core::OutcomeKeepsRowChecked(c.outcomes[row]));
  EXPECT_EQ(CheckMarks(app_), marks);
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferResultCode,
    testing::Values(
        CodeCase{"TaskAdded", {}, L"client9", nullptr, {0, 1, 2}, 3, {Saved, Saved, Saved}, 0},
        CodeCase{"DownloadWindowNeverOpens",
                 {L"/download_delay=never"},
                 L"client0",
                 nullptr,
                 {},
                 3,
                 {WindowMissing, WindowMissing, WindowMissing},
                 0},
        CodeCase{"BtWindowNeverOpens",
                 {L"/bt_delay=never"},
                 L"client0",
                 nullptr,
                 {},
                 3,
                 {WindowMissing, WindowMissing, WindowMissing},
                 0},
        CodeCase{
            "LinkRejected", {L"/invalid=scripted"}, L"client2", nullptr, {1}, 3, {LinkRefused, Saved, LinkRefused}, 0},
        CodeCase{
            "AlreadySaved", {L"/saved=scripted"}, L"client3", nullptr, {1}, 3, {AlreadySaved, Saved, AlreadySaved}, 0},
        CodeCase{"UnknownErrorMark",
                 {L"/error=scripted"},
                 L"client4",
                 nullptr,
                 {1},
                 3,
                 {ClientError, Saved, ClientError},
                 0},
        CodeCase{"FourCapturesOf52RedPixels",
                 {L"/quota=0", L"/quota_mark=52x1", L"/quota_mark_captures=4"},
                 L"client4",
                 nullptr,
                 {},
                 3,
                 {ClientError, ClientError, ClientError},
                 0,
                 true},
        CodeCase{"TaskListNeverOpens",
                 {L"/tasklist_delay=never"},
                 L"client5",
                 nullptr,
                 {0, 1, 2},
                 3,
                 {Unconfirmed, Unconfirmed, Unconfirmed},
                 0},
        CodeCase{"QuotaReached", {L"/quota=0"}, L"client6", kQuotaText, {}, 1, {QuotaReached}, 2, true},
        CodeCase{"QuotaAsThreeCapturesOf52",
                 {L"/quota=0", L"/quota_mark=52x1", L"/quota_mark_captures=3"},
                 L"client6",
                 kQuotaText,
                 {},
                 1,
                 {QuotaReached},
                 2,
                 true},
        CodeCase{"QuotaAfterOneTask", {L"/quota=1"}, L"client6", kQuotaText, {0}, 2, {Saved, QuotaReached}, 1, true}),
    [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
