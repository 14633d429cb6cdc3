// Save runs a user can trust: two windows saving at once take turns, a run with every kind of
// outcome tells each of them and leaves exactly the failed rows checked for the next press, a
// worker that dies at once costs nothing, closing the window ends the program, and the exchange
// file's folder falls back or stops the run with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "driver/screenshot.h"
#include "main/form.h"
#include "support/save_run.h"

namespace e2e {
namespace {

using enum core::RowOutcome;
using core::RunEnd;

constexpr wchar_t kWaitingForTurn[] = L"（等待其他转存完成）";

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

void KeepArtifact(const std::wstring& name, const std::string& text) { FileWriteBytes(ArtifactPath(name), text); }

std::string JournalText(const std::vector<std::string>& journal) {
  std::string text;
  for (const std::string& line : journal) text += line + "\n";
  return text;
}

class TransferTrust : public SaveTest {
 protected:
  void TearDown() override {
    ProcessTerminate(first_.process);
    ProcessTerminate(second_.process);
    SaveTest::TearDown();
  }
  // Two copies of Vorlek open beside one running client, as a user saving from both has them.
  void StartClientAndTwoWindows(const std::wstring& name) {
    ASSERT_NO_FATAL_FAILURE(StartClient(name));
    first_ = VorlekStart(name + L"-first");
    second_ = VorlekStart(name + L"-second");
    ASSERT_NE(first_.form, nullptr);
    ASSERT_NE(second_.form, nullptr);
  }
  // The client, and a window whose fake transfer worker behaves as `env` says, confirmed into a
  // save run of `rows` test links.
  void StartFakeTransferRun(const std::wstring& name, std::vector<std::pair<std::wstring, std::wstring>> env,
                            int rows) {
    ASSERT_NO_FATAL_FAILURE(StartClient(name));
    app_ = VorlekStart(name + L"-app", {.worker = WorkerKind::FakeTransfer, .env = std::move(env)});
    ASSERT_NE(app_.form, nullptr);
    std::vector<std::wstring> links;
    for (int i = 1; i <= rows; ++i) links.push_back(TestMagnet(i));
    AddRows(app_, links);
    PressSave(app_);
    ASSERT_TRUE(Confirm(app_));
  }
  VorlekApp first_, second_;
};

TEST_F(TransferTrust, TwoWindowsSavingAtOnceTakeTurnsAndEveryLinkLandsOnce) {
  ASSERT_NO_FATAL_FAILURE(StartClientAndTwoWindows(L"trust-two"));
  VorlekApp& first = first_;
  VorlekApp& second = second_;
  std::vector<std::wstring> firstLinks, secondLinks;
  for (int i = 1; i <= 4; ++i) {
    firstLinks.push_back(TestMagnet(i, L"first"));
    secondLinks.push_back(TestMagnet(10 + i, L"second"));
  }
  AddRows(first, firstLinks);
  AddRows(second, secondLinks);

  PressSave(first);
  PressSave(second);
  ASSERT_TRUE(Confirm(first));
  ASSERT_TRUE(Confirm(second));
  // Whichever window comes second to a row waits, and says so.
  bool someoneWaited = WaitUntil(
      [&] {
        return HwndGetText(first.ProgressLabel()).find(kWaitingForTurn) != std::wstring::npos ||
               HwndGetText(second.ProgressLabel()).find(kWaitingForTurn) != std::wstring::npos;
      },
      60s);
  EXPECT_TRUE(someoneWaited);

  ASSERT_TRUE(WaitRunEnded(first, 180s)) << ClientEvents(client_);
  const std::wstring firstSummary = AnswerSummary(first, 60s);
  ASSERT_TRUE(WaitRunEnded(second, 180s)) << ClientEvents(client_);
  const std::wstring secondSummary = AnswerSummary(second, 60s);
  const std::wstring allSaved = ExpectedSummary(RunEnd::AllRowsDone, {Saved, Saved, Saved, Saved});
  EXPECT_EQ(firstSummary, allSaved);
  EXPECT_EQ(secondSummary, allSaved);

  std::vector<std::string> journal = ClientJournal(client_);
  KeepArtifact(L"transfer-two-windows-journal.txt", JournalText(journal));
  std::vector<std::wstring> all = firstLinks;
  all.insert(all.end(), secondLinks.begin(), secondLinks.end());
  EXPECT_EQ(Sorted(journal), Sorted(JournalLines(all)));
  // Each window's own rows still land in its list order.
  std::vector<std::string> firstInJournal;
  for (const std::string& line : journal)
    if (line.find("first") != std::string::npos) firstInJournal.push_back(line);
  EXPECT_EQ(firstInJournal, JournalLines(firstLinks));
  EXPECT_EQ(CheckMarks(first), std::vector<bool>(4, false));
  EXPECT_EQ(CheckMarks(second), std::vector<bool>(4, false));
}

TEST_F(TransferTrust, AStopPressEndsTheWaitForTheTurnAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartClientAndTwoWindows(L"trust-stop-waiting"));
  VorlekApp& first = first_;
  VorlekApp& second = second_;
  AddRows(first, {TestMagnet(1, L"first"), TestMagnet(2, L"first"), TestMagnet(3, L"first")});
  AddRows(second, {TestMagnet(11, L"second"), TestMagnet(12, L"second")});

  PressSave(first);
  ASSERT_TRUE(Confirm(first));
  ASSERT_TRUE(ClientWaitEvent(client_, {"download", "text", "first1"}, 30s)) << ClientEvents(client_);
  PressSave(second);
  ASSERT_TRUE(Confirm(second));
  ASSERT_TRUE(HwndWaitText(second.ProgressLabel(), std::wstring(L"文件转存进度：1/2") + kWaitingForTurn, 10s))
      << Narrow(HwndGetText(second.ProgressLabel()));

  PressSave(second);
  EXPECT_EQ(AnswerSummary(second, 3s), ExpectedSummary(RunEnd::Stopped, {}, 2));
  EXPECT_EQ(HwndGetText(second.ProgressLabel()), L"文件转存进度：2/2");
  EXPECT_EQ(CheckMarks(second), std::vector<bool>(2, true));

  ASSERT_TRUE(WaitRunEnded(first, 90s)) << ClientEvents(client_);
  EXPECT_EQ(AnswerSummary(first, 30s), ExpectedSummary(RunEnd::AllRowsDone, {Saved, Saved, Saved}));
  for (const std::string& line : ClientJournal(client_)) EXPECT_EQ(line.find("second"), std::string::npos) << line;
}

// Selects a row as a click on it would (the pop-up entry works on the selected row).
bool SelectRow(const VorlekApp& app, int row) {
  HWND list = app.ListView();
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  RemoteBuffer buffer(HwndGetProcessId(list), sizeof item);
  if (!buffer || !buffer.Write(0, &item, sizeof item)) return false;
  SendMessageW(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(buffer.Address()));
  return (SendMessageW(list, LVM_GETITEMSTATE, WPARAM(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

TEST_F(TransferTrust, ThePopUpEntryTakesItsTurnBesideAnotherWindowsRun) {
  ASSERT_NO_FATAL_FAILURE(StartClientAndTwoWindows(L"trust-popup"));
  VorlekApp& running = first_;  // saves three rows with the button
  VorlekApp& single = second_;  // saves one with the pop-up entry
  const std::vector<std::wstring> runLinks = {TestMagnet(1, L"run"), TestMagnet(2, L"run"), TestMagnet(3, L"run")};
  const std::wstring popupLink = TestMagnet(9, L"popup");
  AddRows(running, runLinks);
  AddRows(single, {popupLink});

  PressSave(running);
  ASSERT_TRUE(Confirm(running));
  ASSERT_TRUE(ClientWaitEvent(client_, {"download", "text", "run1"}, 30s)) << ClientEvents(client_);
  ASSERT_TRUE(SelectRow(single, 0));
  PostMessageW(single.form, WM_COMMAND, kIdMenuSave, 0);
  EXPECT_TRUE(HwndWaitText(single.ProgressLabel(), L"云盘保存：等待其他转存完成", 5s))
      << Narrow(HwndGetText(single.ProgressLabel()));

  ASSERT_TRUE(WaitRunEnded(running, 120s)) << ClientEvents(client_);
  EXPECT_EQ(AnswerSummary(running, 60s), ExpectedSummary(RunEnd::AllRowsDone, {Saved, Saved, Saved}));
  ASSERT_TRUE(WaitUntil([&] { return ClientJournal(client_).size() >= 4; }, 60s)) << ClientEvents(client_);
  EXPECT_TRUE(ProcessWaitGoneByImageName(L"Sarvik.exe", 20s));
  std::vector<std::wstring> all = runLinks;
  all.push_back(popupLink);
  EXPECT_EQ(Sorted(ClientJournal(client_)), Sorted(JournalLines(all)));
  // The pop-up entry reports nothing and leaves the label as it found it.
  EXPECT_EQ(HwndGetText(single.ProgressLabel()).find(L"等待"), std::wstring::npos)
      << Narrow(HwndGetText(single.ProgressLabel()));
  EXPECT_TRUE(DialogsFind(L"Vorlek", single.process.Pid()).empty());
}

TEST_F(TransferTrust, MixedOutcomesAreAllToldAndASecondPressSavesExactlyTheFailedRows) {
  const std::vector<std::wstring> links = {
      TestMagnet(1, L"plain"),  TestMagnet(2, L"refused"), TestMagnet(3, L"dup"),   TestMagnet(4, L"nobt"),
      TestMagnet(5, L"nolist"), TestMagnet(6, L"stall"),   TestMagnet(7, L"plain"),
  };
  ASSERT_NO_FATAL_FAILURE(StartScene(
      L"trust-mixed",
      {L"/invalid=refused", L"/saved=dup", L"/bt_never=nobt", L"/tasklist_never=nolist", L"/stall=stall"}, links));
  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));
  ASSERT_TRUE(WaitRunEnded(app_, 170s)) << ClientEvents(client_);
  ASSERT_NE(DialogWait(L"Vorlek", app_.process.Pid(), 20s), nullptr);
  ScreenSavePng(L"transfer-mixed-summary.png");
  const std::wstring summary = AnswerSummary(app_);
  const std::vector<std::string> journal = ClientJournal(client_);
  KeepArtifact(L"transfer-mixed-summary.txt", Narrow(summary));
  KeepArtifact(L"transfer-mixed-journal.txt", JournalText(journal));

  // Codes 9, 2, 3, 0, 5, a worker ended by its time limit, and 9 again.
  EXPECT_EQ(summary, ExpectedSummary(RunEnd::AllRowsDone,
                                     {Saved, LinkRefused, AlreadySaved, WindowMissing, Unconfirmed, NoAnswer, Saved}));
  // Saved and unconfirmed rows are the ones the client added.
  EXPECT_EQ(journal, JournalLines({links[0], links[4], links[6]})) << ClientEvents(client_);
  EXPECT_EQ(CheckMarks(app_), (std::vector<bool>{false, true, true, true, false, true, false}));

  // The client, now without its scripted troubles, takes what is still checked.
  ProcessTerminate(clientProcess_);
  clientProcess_ = ClientStart(client_);
  ASSERT_TRUE(clientProcess_);
  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));
  ASSERT_TRUE(WaitRunEnded(app_, 120s)) << ClientEvents(client_);
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(RunEnd::AllRowsDone, {Saved, Saved, Saved, Saved}));
  EXPECT_EQ(ClientJournal(client_),
            JournalLines({links[0], links[4], links[6], links[1], links[2], links[3], links[5]}));
  EXPECT_EQ(CheckMarks(app_), std::vector<bool>(7, false));
}

TEST_F(TransferTrust, AWorkerThatEndsAtOnceCostsTheRunNoWait) {
  ASSERT_NO_FATAL_FAILURE(StartFakeTransferRun(L"trust-exit", {{L"VORLEK_FAKE_EXIT_AT_ONCE", L"1"}}, 3));
  // Each worker dies before it writes "hwnd"; a wait on its window alone would hold each row for
  // 100 s. Three rows in well under a second each:
  EXPECT_TRUE(WaitRunEnded(app_, 3s));
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(RunEnd::AllRowsDone, {NoAnswer, NoAnswer, NoAnswer}));
  EXPECT_EQ(RecordedWorkerCommandLines(app_).size(), 3u);
  EXPECT_EQ(CheckMarks(app_), std::vector<bool>(3, true));
}

// Time from a posted WM_CLOSE until the process has ended; a minute when it does not end.
milliseconds TimeToCloseProgram(const VorlekApp& app) {
  const auto start = std::chrono::steady_clock::now();
  PostMessageW(app.form, WM_CLOSE, 0, 0);
  if (!ProcessWaitExit(app.process, 60s)) return 60s;
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST_F(TransferTrust, ClosingTheWindowDuringARunEndsTheProgramAndLeavesTheWorkerToItsOwnEnd) {
  // Without a window manager, Wine holds every activated window's destruction for about two
  // seconds; an idle window closed the same way is the yardstick.
  VorlekApp idle = VorlekStart(L"trust-close-idle");
  ASSERT_NE(idle.form, nullptr);
  const milliseconds idleClose = TimeToCloseProgram(idle);

  ASSERT_NO_FATAL_FAILURE(StartFakeTransferRun(
      L"trust-close", {{L"VORLEK_FAKE_RESULT", L"client9"}, {L"VORLEK_FAKE_LIFE_MS", L"8000"}}, 2));
  ASSERT_TRUE(WaitUntil([&] { return RecordedWorkerCommandLines(app_).size() == 1; }, 10s));

  const milliseconds runClose = TimeToCloseProgram(app_);
  EXPECT_LT(runClose, idleClose + 1s) << "idle " << idleClose.count() << " ms, during a run " << runClose.count()
                                      << " ms";
  KeepArtifact(L"transfer-close-times.txt", "idle window " + std::to_string(idleClose.count()) + " ms, during a run " +
                                                std::to_string(runClose.count()) + " ms\n");
  EXPECT_FALSE(ProcessIdsByImageName(L"Sarvik.exe").empty()) << "the worker ends on its own time";
  EXPECT_TRUE(ProcessWaitGoneByImageName(L"Sarvik.exe", 15s));
  // The run gave up with the window: no second row's worker was started on the way out.
  EXPECT_EQ(RecordedWorkerCommandLines(app_).size(), 1u);
}

TEST_F(TransferTrust, WithoutTempTheExchangeFileLivesInTheSystemsTemporaryFolder) {
  const std::wstring tmp = ScratchDir(L"trust-notemp-tmp");
  ASSERT_NO_FATAL_FAILURE(
      StartFakeTransferRun(L"trust-notemp", {{L"VORLEK_FAKE_RESULT", L"client9"}, {L"TEMP", L""}, {L"TMP", tmp}}, 2));
  ASSERT_TRUE(WaitRunEnded(app_, 20s));
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(RunEnd::AllRowsDone, {Saved, Saved}));
  const std::string exchange = FileReadBytes(Widen(core::ExchangeFilePath(Narrow(tmp + L"\\")))).value_or("");
  EXPECT_NE(exchange.find(std::string(core::kKeyResult) + "=client9"), std::string::npos) << exchange;
}

TEST_F(TransferTrust, AnExchangeFileThatCannotBeWrittenStopsTheRunWithAMessage) {
  ASSERT_NO_FATAL_FAILURE(StartFakeTransferRun(
      L"trust-unwritable", {{L"VORLEK_FAKE_RESULT", L"client9"}, {L"TEMP", L"C:\\no-such-folder\\deeper\\"}}, 2));
  const std::wstring message = AnswerBox(L"Vorlek", IDOK, app_.process.Pid(), 20s);
  EXPECT_EQ(message.rfind(L"无法写入临时文件", 0), 0u) << Narrow(message);
  EXPECT_NE(message.find(Widen(core::ExchangeFilePath("C:\\no-such-folder\\deeper\\"))), std::wstring::npos)
      << Narrow(message);
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(RunEnd::Aborted, {ExchangeFileUnwritable}, 1));
  EXPECT_TRUE(WaitRunEnded(app_, 5s));
  EXPECT_TRUE(RecordedWorkerCommandLines(app_).empty());
  EXPECT_EQ(CheckMarks(app_), std::vector<bool>(2, true));
}

}  // namespace
}  // namespace e2e
