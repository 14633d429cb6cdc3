// The worker's side of the protocol spoken by the test itself: rows committed into Vorlek's list,
// row clicks, check marks, copying, and the end-of-search marker.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "main/form.h"
#include "support/vorlek_app.h"

namespace e2e {
namespace {

SlotTexts Row(int n) {
  std::wstring i = std::to_wstring(n);
  return {L"标题 " + i + L" Ελληνικά", i + L".5 GB",     L"magnet:?xt=urn:btih:" + std::wstring(39, L'a') + i,
          L"thunder://QUF" + i,        L"2024-01-0" + i, L"10" + i};
}

class ResultList : public testing::Test {
 protected:
  void SetUp() override {
    app_ = VorlekStart(L"result-list", {.worker = WorkerKind::Recorder});
    ASSERT_NE(app_.form, nullptr);
    auto command = StartRecordedSearch(app_, L"黑客@帝国");
    ASSERT_TRUE(command) << "Vorlek started no worker";
    command_ = *command;
  }
  void TearDown() override {
    ProcessTerminate(app_.process);
    KillHelperProcesses();
  }
  void SendRows(int count) {
    for (int n = 1; n <= count; ++n) SendRow(command_.searchHandles, Row(n));
  }
  VorlekApp app_;
  core::WorkerCommand command_;
};

TEST_F(ResultList, WorkerCommandLineCarriesTheKeywordAndTheMailboxHandles) {
  EXPECT_EQ(command_.mode, core::WorkerMode::Search);
  EXPECT_EQ(command_.keyword, "黑客@帝国");
  const auto mailbox = app_.Mailbox();
  for (size_t slot = 0; slot < mailbox.size(); ++slot)
    EXPECT_EQ(command_.searchHandles[slot], int32_t(intptr_t(mailbox[slot]))) << slot;
  EXPECT_EQ(command_.searchHandles[core::kSlotCount], int32_t(intptr_t(app_.CommitButton())));
  EXPECT_EQ(HwndGetText(app_.Button(L"停止搜索")), L"停止搜索");
  EXPECT_EQ(HwndGetText(app_.FoundLabel()), L"正在准备搜索资源");
}

TEST_F(ResultList, SixRowsArriveCheckedInArrivalOrderWithTheCount) {
  SendRows(6);
  HWND list = app_.ListView();
  ASSERT_EQ(LvRowCount(list), 6);
  for (int n = 1; n <= 6; ++n) {
    SlotTexts row = Row(n);
    // Columns: title, size, heat, date, magnet, thunder.
    EXPECT_EQ(LvGetItemText(list, n - 1, 0), row[0]);
    EXPECT_EQ(LvGetItemText(list, n - 1, 1), row[1]);
    EXPECT_EQ(LvGetItemText(list, n - 1, 2), row[5]);
    EXPECT_EQ(LvGetItemText(list, n - 1, 3), row[4]);
    EXPECT_EQ(LvGetItemText(list, n - 1, 4), row[2]);
    EXPECT_EQ(LvGetItemText(list, n - 1, 5), row[3]);
    EXPECT_TRUE(LvIsChecked(list, n - 1));
  }
  EXPECT_EQ(HwndGetText(app_.FoundLabel()), L"搜索到资源共：6个");
  WindowSavePng(app_.form, L"result-list-six-rows.png");
}

TEST_F(ResultList, IdenticalRowsAndEmptyFieldsAreStillCommitted) {
  SlotTexts empty{};
  SendRow(command_.searchHandles, empty);
  SendRow(command_.searchHandles, empty);
  EXPECT_EQ(LvRowCount(app_.ListView()), 2);
  EXPECT_EQ(HwndGetText(app_.FoundLabel()), L"搜索到资源共：2个");
  ASSERT_TRUE(LvClickRow(app_.ListView(), 1));
  EXPECT_TRUE(HwndWaitText(app_.MagnetBox(), L"磁力链接：", 3s));
  // Other text on the clipboard first, so a copy button that does nothing is seen. The press is
  // handled before the clipboard is read: a read would hold the clipboard Vorlek wants to open.
  ASSERT_TRUE(ClipboardSetText(L"stale"));
  ASSERT_TRUE(ButtonClickAndWait(app_.Child(kIdCopyMagnetButton)));
  EXPECT_TRUE(WaitUntil(
      [] {
        std::optional<std::wstring> text = ClipboardGetText();
        return !text || text->empty();
      },
      3s))
      << "the clipboard still holds: " << Narrow(ClipboardGetText().value_or(L"(nothing)"));
}

TEST_F(ResultList, RowClickShowsTheLinksAndTheCopyCommandsCopyThem) {
  SendRows(3);
  HWND list = app_.ListView();
  ASSERT_TRUE(LvClickRow(list, 1));
  SlotTexts row = Row(2);
  ASSERT_TRUE(HwndWaitText(app_.MagnetBox(), L"磁力链接：" + row[2], 3s));
  ASSERT_TRUE(HwndWaitText(app_.ThunderBox(), L"迅雷链接：" + row[3], 3s));
  EXPECT_FALSE(MenuIsOpen(app_.process.Pid()));  // a left click opens no menu

  ASSERT_TRUE(ClipboardSetText(L"stale"));  // so a copy button that does nothing is seen
  ASSERT_TRUE(ButtonClickAndWait(app_.Child(kIdCopyMagnetButton)));
  EXPECT_TRUE(ClipboardWaitText(row[2], 3s));
  ASSERT_TRUE(ButtonClickAndWait(app_.Child(kIdCopyThunderButton)));
  EXPECT_TRUE(ClipboardWaitText(row[3], 3s));

  // What the user typed into the boxes is what is copied.
  HwndSetText(app_.MagnetBox(), L"磁力链接：typed");
  ASSERT_TRUE(ButtonClickAndWait(app_.Child(kIdCopyMagnetButton)));
  EXPECT_TRUE(ClipboardWaitText(L"typed", 3s));
}

const std::vector<std::wstring> kMenuEntries = {L"云盘保存",     L"复制磁力链接", L"复制迅雷链接",
                                                L"保存种子文件", L"反选",         L"全选"};

TEST_F(ResultList, RightClickMenuCopiesTheWholeTextsAndSetsTheMarks) {
  SendRows(3);
  HWND list = app_.ListView();
  SlotTexts row = Row(3);
  DWORD pid = app_.process.Pid();
  // Opens the row's menu with a right click and picks an entry, then waits until it has gone so
  // the next right click opens a fresh one.
  auto pickFromRowMenu = [&](int rowIndex, const std::wstring& entry) {
    if (!LvClickRow(list, rowIndex, MouseButton::Right)) return false;
    HWND menu = MenuWaitOpen(pid, 5s);
    if (!menu) return false;
    SleepPumping(300ms);  // the menu's tracking loop takes the keys once it runs
    bool picked = MenuPick(menu, kMenuEntries, entry);
    return picked && WaitUntil([&] { return !MenuIsOpen(pid); }, 3s);
  };

  ASSERT_TRUE(ClipboardSetText(L"stale"));  // so a menu entry that copies nothing is seen
  ASSERT_TRUE(pickFromRowMenu(2, L"复制磁力链接"));
  EXPECT_EQ(HwndGetText(app_.MagnetBox()), L"磁力链接：" + row[2]);
  EXPECT_TRUE(ClipboardWaitText(L"磁力链接：" + row[2], 3s));

  ASSERT_TRUE(pickFromRowMenu(2, L"复制迅雷链接"));
  EXPECT_TRUE(ClipboardWaitText(L"迅雷链接：" + row[3], 3s));

  ASSERT_TRUE(pickFromRowMenu(0, L"反选"));
  EXPECT_TRUE(WaitUntil([&] { return LvGetChecks(list) == std::vector<bool>{false, false, false}; }, 3s));

  ASSERT_TRUE(pickFromRowMenu(0, L"全选"));
  EXPECT_TRUE(WaitUntil([&] { return LvGetChecks(list) == std::vector<bool>{true, true, true}; }, 3s));
}

TEST_F(ResultList, CheckAllAndInvertButtons) {
  HWND list = app_.ListView();
  // On an empty list both are handled and leave no trace: rows that arrive afterwards come checked.
  EXPECT_TRUE(ButtonClickAndWait(app_.Button(L"全选")));
  EXPECT_TRUE(ButtonClickAndWait(app_.Button(L"反选")));

  SendRows(4);
  EXPECT_EQ(LvGetChecks(list), (std::vector<bool>{true, true, true, true}));
  ASSERT_TRUE(LvClickCheckBox(list, 1));
  ASSERT_TRUE(WaitUntil([&] { return !LvIsChecked(list, 1); }, 3s));
  ButtonClickAndWait(app_.Button(L"反选"));
  EXPECT_EQ(LvGetChecks(list), (std::vector<bool>{false, true, false, false}));
  ButtonClickAndWait(app_.Button(L"反选"));
  EXPECT_EQ(LvGetChecks(list), (std::vector<bool>{true, false, true, true}));
  ButtonClickAndWait(app_.Button(L"全选"));
  EXPECT_EQ(LvGetChecks(list), (std::vector<bool>{true, true, true, true}));
}

TEST_F(ResultList, ARowTitledOkIsAnOrdinaryRow) {
  SlotTexts okRow = Row(1);
  okRow[0] = L"ok";
  SendRow(command_.searchHandles, okRow);
  SendRows(1);
  HWND list = app_.ListView();
  ASSERT_EQ(LvRowCount(list), 2);
  EXPECT_EQ(LvGetItemText(list, 0, 0), L"ok");
  EXPECT_EQ(HwndGetText(app_.Button(L"停止搜索")), L"停止搜索");
  EXPECT_TRUE(DialogsFind(kVorlekTitle, app_.process.Pid()).empty());
}

TEST_F(ResultList, EndMarkerResetsTheButtonAndHoldsTheSenderUntilTheBoxIsAnswered) {
  SendRows(2);
  std::atomic<bool> returned = false;
  std::thread sender([&] {
    SendEndMarker(command_.searchHandles);
    returned = true;
  });
  HWND box = DialogWait(kVorlekTitle, app_.process.Pid(), 10s);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), L"搜索完成！");
  EXPECT_NE(app_.Button(L"搜索资源"), nullptr);
  EXPECT_EQ(HwndGetText(app_.Mailbox()[0]), L"");
  SleepPumping(500ms);
  EXPECT_FALSE(returned) << "the worker's send returned before the box was answered";
  ASSERT_TRUE(DialogPressButton(box, IDOK));
  sender.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(HwndGetText(app_.FoundLabel()), L"搜索到资源共：2个");  // the last count stays
  EXPECT_EQ(LvRowCount(app_.ListView()), 2);
}

TEST_F(ResultList, StopPressEndsTheWorkerAndKeepsTheRows) {
  SendRows(2);
  DWORD worker = ProcessWaitStartedByImageName(L"Sarvik.exe", 5s);
  ASSERT_NE(worker, 0u);
  ButtonClickAndWait(app_.Button(L"停止搜索"));
  EXPECT_TRUE(WaitUntil([&] { return !ProcessIdIsRunning(worker); }, 5s));
  EXPECT_NE(app_.Button(L"搜索资源"), nullptr);
  EXPECT_EQ(LvRowCount(app_.ListView()), 2);
  EXPECT_EQ(HwndGetText(app_.FoundLabel()), L"搜索到资源共：2个");
}

TEST_F(ResultList, ANewSearchClearsTheListAndForgetsAHalfRow) {
  SendRows(2);
  // The stopped worker leaves a half row behind: slot 5 and slot 2 only.
  SendMessageW(reinterpret_cast<HWND>(intptr_t(command_.searchHandles[5])), WM_SETTEXT, 0, LPARAM(L"9"));
  ButtonClickAndWait(app_.Button(L"停止搜索"));
  auto second = StartRecordedSearch(app_, L"second");
  ASSERT_TRUE(second);
  EXPECT_EQ(LvRowCount(app_.ListView()), 0);
  std::thread sender([&] { SendEndMarker(second->searchHandles); });
  HWND box = DialogWait(kVorlekTitle, app_.process.Pid(), 10s);
  ASSERT_NE(box, nullptr) << "\"ok\" after a new start must end the search";
  EXPECT_EQ(MessageBoxText(box), L"搜索完成！");
  DialogPressButton(box, IDOK);
  sender.join();
}

}  // namespace
}  // namespace e2e
