// The worker's 13-second limit, the missing-client state that suspends it, and the clean-up of
// task windows an earlier run left open.
#include <gtest/gtest.h>

#include <chrono>

#include "support/save_run.h"
#include "support/slow_client.h"
#include "support/text_lines.h"

namespace e2e {
namespace {

constexpr wchar_t kOfferStart[] = L"没有检测到百度云管家，本机已安装有云管家，是否启动？";
constexpr wchar_t kAskToRun[] = L"请运行完百度云管家后再继续本功能操作!";

// Index of the n-th (from 0) line holding both pieces; -1 when there is none.
int NthLineWith(const std::vector<std::string>& lines, const std::string& a, const std::string& b, int n) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(a) == std::string::npos || lines[i].find(b) == std::string::npos) continue;
    if (n-- == 0) return int(i);
  }
  return -1;
}

// A process's life from its creation to its end as the system counts it, so that the time the
// test takes to notice either end does not count. Zero when the times cannot be read.
std::chrono::nanoseconds Lifetime(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return {};
  auto ticks = [](const FILETIME& time) { return (int64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime; };
  return std::chrono::nanoseconds((ticks(exited) - ticks(created)) * 100);
}

using TransferLimit = SaveTest;

TEST_F(TransferLimit, EndsAWorkerWhoseClientAnswersTooSlowlyAndTheRunGoesOn) {
  // The link box holds the worker's send for 12 s, so the limit falls into probe 1, which looks
  // for 4 s and more. A worker left to its own course would go on to the BT window's wait and end
  // with a code after 17 s at the least.
  SlowClient slow(12000);
  ASSERT_NE(slow.Main(), nullptr);
  app_ = VorlekStart(L"limit-slow-app");
  ASSERT_NE(app_.form, nullptr);
  AddRows(app_, {TestMagnet(1), TestMagnet(2)});
  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));

  DWORD first = ProcessWaitStartedByImageName(L"Sarvik.exe", 20s);
  ASSERT_NE(first, 0u);
  UniqueHandle firstProcess(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, first));
  ASSERT_TRUE(firstProcess);
  ASSERT_EQ(WaitForSingleObject(firstProcess.Get(), 40000), WAIT_OBJECT_0);
  std::chrono::nanoseconds lived = Lifetime(firstProcess.Get());
  EXPECT_GE(lived, 13s);
  EXPECT_LT(lived, 16s);
  EXPECT_EQ(slow.DownloadWindowsOpened(), 1);
  EXPECT_EQ(ExchangeRead(core::kKeyResult), L"");

  ASSERT_TRUE(HwndWaitText(app_.ProgressLabel(), L"文件转存进度：2/2", 10s));
  ASSERT_TRUE(WaitRunEnded(app_, 30s));
  // The first row is told as a row that did not finish in time; the second meets the client the
  // first left behind and fails too, on whichever cause.
  const std::wstring summary = AnswerSummary(app_);
  EXPECT_NE(summary.find(L"已保存：0 个\n失败：2 个"), std::wstring::npos) << Narrow(summary);
  EXPECT_NE(summary.find(L"没有在规定时间内完成："), std::wstring::npos) << Narrow(summary);
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty());
}

TEST_F(TransferLimit, MissingClientKeepsTheWorkerPastItsLimitUntilTheUserAnswers) {
  ASSERT_NO_FATAL_FAILURE(StartScene(L"limit-missing", {}, {TestMagnet(1), TestMagnet(2)}));
  PressSave(app_);
  HWND confirm = DialogWait(L"Vorlek", app_.process.Pid(), 20s);
  ASSERT_NE(confirm, nullptr);
  ProcessTerminate(clientProcess_);
  ASSERT_TRUE(DialogPressButton(confirm, IDOK));

  DWORD worker = ProcessWaitStartedByImageName(L"Sarvik.exe", 20s);
  ASSERT_NE(worker, 0u);
  HWND offer = DialogWait(kClientBoxTitle, worker, 20s);
  ASSERT_NE(offer, nullptr);
  SleepPumping(15s);
  EXPECT_TRUE(ProcessIdIsRunning(worker));
  EXPECT_TRUE(IsWindow(offer));
  EXPECT_EQ(MessageBoxText(offer), kOfferStart);

  ASSERT_TRUE(DialogPressButton(offer, IDCANCEL));
  EXPECT_EQ(AnswerBox(kClientBoxTitle, IDOK, worker), kAskToRun);
  EXPECT_EQ(AnswerBox(L"Vorlek", IDOK, app_.process.Pid(), 20s), kNotRunningText);
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(core::RunEnd::Aborted, {core::RowOutcome::ClientNotRunning}, 1));
  EXPECT_TRUE(WaitRunEnded(app_, 5s));
  EXPECT_EQ(ExchangeRead(core::kKeyResult), L"client1");
  EXPECT_TRUE(ProcessIdsByImageName(L"BaiduYunGuanjia.exe").empty());
}

TEST_F(TransferLimit, TaskWindowLeftOpenIsClosedBeforeAnythingElseIsClicked) {
  const std::vector<std::wstring> links = {TestMagnet(1, L"kept"), TestMagnet(2, L"plain")};
  ASSERT_NO_FATAL_FAILURE(StartScene(L"limit-leftover", {L"/saved=kept"}, links));
  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));
  ASSERT_TRUE(WaitRunEnded(app_, 60s)) << ClientEvents(client_);

  std::vector<std::string> lines = TextLines(ClientEvents(client_));
  int closed = NthLineWith(lines, "bt\tclosed", "corner", 0);
  int secondNewTask = NthLineWith(lines, "main\tclick", "new-task", 1);
  ASSERT_GE(closed, 0) << ClientEvents(client_);
  ASSERT_GE(secondNewTask, 0) << ClientEvents(client_);
  EXPECT_LT(closed, secondNewTask);
  EXPECT_EQ(ClientJournal(client_), std::vector<std::string>{Narrow(links[1])});
  EXPECT_EQ(ExchangeRead(core::kKeyResult), L"client9");
  EXPECT_EQ(AnswerSummary(app_),
            ExpectedSummary(core::RunEnd::AllRowsDone, {core::RowOutcome::AlreadySaved, core::RowOutcome::Saved}));
}

TEST_F(TransferLimit, CleanUpGivesUpOnATaskWindowThatWillNotClose) {
  const std::vector<std::wstring> links = {TestMagnet(1, L"kept"), TestMagnet(2, L"plain")};
  ASSERT_NO_FATAL_FAILURE(StartScene(L"limit-stuck", {L"/saved=kept", L"/bt_ignores_corner=1"}, links));
  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));
  ASSERT_TRUE(WaitRunEnded(app_, 60s)) << ClientEvents(client_);

  std::vector<std::string> lines = TextLines(ClientEvents(client_));
  EXPECT_EQ(CountLinesWith(lines, "bt", "corner-ignored"), 30) << ClientEvents(client_);
  EXPECT_EQ(CountLinesWith(lines, "main\tclick", "new-task"), 1);
  EXPECT_TRUE(ClientJournal(client_).empty());
  EXPECT_EQ(ExchangeRead(core::kKeyResult), L"client0");
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(core::RunEnd::AllRowsDone,
                                                 {core::RowOutcome::AlreadySaved, core::RowOutcome::WindowMissing}));
}

}  // namespace
}  // namespace e2e
