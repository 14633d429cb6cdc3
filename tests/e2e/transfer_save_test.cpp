// Saving checked rows to the cloud drive through the stand-in client: every checked row once, in
// list order, the last one included; the stop press, the status box, check marks changed during a
// run and a search tried during a run. Every run ends with its summary, whose figures match the
// client's journal.
#include <gtest/gtest.h>

#include "driver/screenshot.h"
#include "main/form.h"
#include "support/save_run.h"

namespace e2e {
namespace {

using core::RowOutcome;
using core::RunEnd;

std::vector<std::wstring> Magnets(int count) {
  std::vector<std::wstring> links;
  for (int i = 1; i <= count; ++i) links.push_back(TestMagnet(i));
  return links;
}

using TransferSave = SaveTest;

// Presses save, confirms, and waits until the run is at the first of its rows.
bool RunReachesFirstRow(const VorlekApp& app, int rows) {
  PressSave(app);
  return Confirm(app) && HwndWaitText(app.ProgressLabel(), L"文件转存进度：1/" + std::to_wstring(rows), 30s);
}

TEST_F(TransferSave, SavesEveryCheckedRowOnceInListOrderTheLastIncluded) {
  const std::vector<std::wstring> links = Magnets(7);
  ASSERT_NO_FATAL_FAILURE(StartScene(L"save-checked", {}, links));
  ASSERT_TRUE(SetRowChecked(app_, 1, false));
  ASSERT_TRUE(SetRowChecked(app_, 4, false));

  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));
  ASSERT_TRUE(HwndWaitText(SaveButton(app_), kSaveRunning, 5s));
  // A look at both programs while the client shows its first BT task window.
  ASSERT_TRUE(ClientWaitEvent(client_, {"bt", "opened"}, 30s));
  ScreenSavePng(L"transfer-save-during-run.png");

  ASSERT_TRUE(WaitRunEnded(app_, 120s)) << ClientEvents(client_);
  EXPECT_EQ(ClientJournal(client_), JournalLines({links[0], links[2], links[3], links[5], links[6]}));
  EXPECT_EQ(HwndGetText(app_.ProgressLabel()), L"文件转存进度：7/7");
  EXPECT_EQ(ExchangeRead(core::kKeyResult), L"client9");
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(RunEnd::AllRowsDone, std::vector<RowOutcome>(5, RowOutcome::Saved)));
  // Saved rows lose their check marks: a second press would save nothing twice.
  EXPECT_EQ(CheckMarks(app_), std::vector<bool>(7, false));
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty());
}

TEST_F(TransferSave, StopPressLetsTheRunningWorkerFinishAndStartsNoFurtherRow) {
  const std::vector<std::wstring> links = Magnets(4);
  ASSERT_NO_FATAL_FAILURE(StartScene(L"save-stop", {}, links));
  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));
  ASSERT_TRUE(HwndWaitText(app_.ProgressLabel(), L"文件转存进度：2/4", 30s));

  PressSave(app_);
  EXPECT_TRUE(HwndWaitText(SaveButton(app_), kSaveIdle, 2s));
  // While the stopped run still waits for its worker, a press starts nothing: no client check,
  // no confirmation (the run's own summary may come meanwhile).
  PressSave(app_);
  HWND box = DialogWait(L"Vorlek", app_.process.Pid(), 1500ms);
  EXPECT_TRUE(!box || MessageBoxText(box) != kConfirmText);

  ASSERT_TRUE(HwndWaitText(app_.ProgressLabel(), L"文件转存进度：4/4", 30s));
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(RunEnd::Stopped, {RowOutcome::Saved, RowOutcome::Saved}, 2));
  EXPECT_TRUE(ProcessWaitGoneByImageName(L"Sarvik.exe", 5s));
  EXPECT_EQ(ClientJournal(client_), JournalLines({links[0], links[1]}));
  EXPECT_EQ(HwndGetText(SaveButton(app_)), kSaveIdle);
  EXPECT_EQ(CheckMarks(app_), (std::vector<bool>{false, false, true, true}));

  // Once the run is over the button starts a run again.
  PressSave(app_);
  ASSERT_TRUE(Confirm(app_, IDCANCEL));
}

TEST_F(TransferSave, StatusBoxQuotaReportStopsTheRunAtTheNextCheckedRow) {
  const std::vector<std::wstring> links = Magnets(3);
  ASSERT_NO_FATAL_FAILURE(StartScene(L"save-status-box", {}, links));
  ASSERT_TRUE(RunReachesFirstRow(app_, 3));

  ASSERT_TRUE(e2e::HwndSetText(app_.StatusBox(), L"client6"));
  EXPECT_EQ(HwndGetText(app_.form), kQuotaText);
  EXPECT_EQ(HwndGetText(app_.StatusBox()), L"");

  ASSERT_TRUE(WaitRunEnded(app_, 30s));
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(RunEnd::Stopped, {RowOutcome::Saved}, 2));
  EXPECT_EQ(HwndGetText(app_.ProgressLabel()), L"文件转存进度：3/3");
  EXPECT_EQ(ClientJournal(client_), JournalLines({links[0]}));
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty());
}

TEST_F(TransferSave, CheckMarksChangedAheadOfTheLoopDecideWhatIsSent) {
  const std::vector<std::wstring> links = Magnets(5);
  ASSERT_NO_FATAL_FAILURE(StartScene(L"save-uncheck", {}, links));
  ASSERT_TRUE(SetRowChecked(app_, 3, false));
  ASSERT_TRUE(RunReachesFirstRow(app_, 5));

  ASSERT_TRUE(SetRowChecked(app_, 1, false));
  ASSERT_TRUE(SetRowChecked(app_, 2, false));
  ASSERT_TRUE(SetRowChecked(app_, 3, true));

  ASSERT_TRUE(WaitRunEnded(app_, 90s));
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(RunEnd::AllRowsDone, std::vector<RowOutcome>(3, RowOutcome::Saved)));
  EXPECT_EQ(ClientJournal(client_), JournalLines({links[0], links[3], links[4]}));
  EXPECT_EQ(HwndGetText(app_.ProgressLabel()), L"文件转存进度：5/5");
}

TEST_F(TransferSave, SearchDuringARunIsRefusedAndTheRunSavesTheRowsTheUserChose) {
  const std::vector<std::wstring> links = Magnets(4);
  ASSERT_NO_FATAL_FAILURE(StartScene(L"save-search-refused", {}, links));
  ASSERT_TRUE(SetRowChecked(app_, 2, false));
  ASSERT_TRUE(RunReachesFirstRow(app_, 4));

  // A new search would clear the list the run works through and bring in checked rows nobody chose.
  e2e::HwndSetText(app_.KeywordBox(), L"Mountain");
  ButtonClick(app_.Button(L"搜索资源"));
  EXPECT_EQ(AnswerBox(L"Vorlek", IDOK, app_.process.Pid(), 10s), L"正在保存到网盘，请等保存结束或停止保存后再搜索！");
  EXPECT_EQ(LvRowCount(app_.ListView()), 4);
  EXPECT_TRUE(ProcessIdsByImageName(L"Sarvik.exe").size() <= 1u) << "no search worker starts";

  ASSERT_TRUE(WaitRunEnded(app_, 90s)) << ClientEvents(client_);
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(RunEnd::AllRowsDone, std::vector<RowOutcome>(3, RowOutcome::Saved)));
  EXPECT_EQ(ClientJournal(client_), JournalLines({links[0], links[1], links[3]}));
  EXPECT_EQ(CheckMarks(app_), (std::vector<bool>{false, false, false, false}));

  // Once the run is over the search runs again.
  ButtonClick(app_.Button(L"搜索资源"));
  EXPECT_TRUE(HwndWaitText(app_.Child(kIdSearchButton), L"停止搜索", 10s));
}

}  // namespace
}  // namespace e2e
