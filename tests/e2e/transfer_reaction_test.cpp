// The save run's reaction to each value a transfer worker leaves in "err", with a fake worker that
// reports exactly that value: "client6" and "client1" stop the run with their boxes, anything else
// lets it go on to the next checked row. Which values are which (look-alikes, other codes) is the
// OutcomeOfResult table's matter; here both stops, a task added and no value at all go through the run.
#include <gtest/gtest.h>

#include "support/save_run.h"

namespace e2e {
namespace {

struct ReactionCase {
  const char* name;
  const wchar_t* result;
  const wchar_t* message;  // nullptr: no box, the run goes on
  size_t workerStarts;
  core::RowOutcome outcome;  // of every row the run came to
};

class FakeWorkerResult : public SaveTest, public testing::WithParamInterface<ReactionCase> {};

TEST_P(FakeWorkerResult, DecidesWhetherTheRunGoesOn) {
  const ReactionCase& c = GetParam();
  client_ = ClientInstall(L"reaction-client");
  ASSERT_TRUE(ClientRegister(client_.program));
  clientProcess_ = ClientStart(client_);
  app_ = VorlekStart(L"reaction-app", {.worker = WorkerKind::FakeTransfer, .env = {{L"VORLEK_FAKE_RESULT", c.result}}});
  ASSERT_NE(app_.form, nullptr);
  AddRows(app_, {TestMagnet(1), TestMagnet(2), TestMagnet(3)});

  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));
  if (c.message) {
    EXPECT_EQ(AnswerBox(L"Vorlek", IDOK, app_.process.Pid(), 30s), c.message);
  }
  ASSERT_TRUE(WaitRunEnded(app_, 60s));
  std::vector<std::wstring> starts = RecordedWorkerCommandLines(app_);
  ASSERT_EQ(starts.size(), c.workerStarts);
  for (size_t i = 0; i < starts.size(); ++i)
    EXPECT_NE(starts[i].find(L" -" + TestMagnet(int(i) + 1) + L"@"), std::wstring::npos) << starts[i];
  EXPECT_EQ(HwndGetText(SaveButton(app_)), kSaveIdle);
  EXPECT_EQ(AnswerSummary(app_),
            ExpectedSummary(c.message ? core::RunEnd::Aborted : core::RunEnd::AllRowsDone,
                            std::vector<core::RowOutcome>(c.workerStarts, c.outcome), 3 - int(c.workerStarts)));
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Results, FakeWorkerResult,
    testing::Values(ReactionCase{"QuotaStops", L"client6", kQuotaText, 1, core::RowOutcome::QuotaReached},
                    ReactionCase{"ClientNotRunningStops", L"client1", kNotRunningText, 1,
                                 core::RowOutcome::ClientNotRunning},
                    ReactionCase{"TaskAddedGoesOn", L"client9", nullptr, 3, core::RowOutcome::Saved},
                    ReactionCase{"EmptyGoesOn", L"", nullptr, 3, core::RowOutcome::NoAnswer}),
    [](const testing::TestParamInfo<ReactionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
