// The driver's message box, save dialog, pop-up menu and clipboard functions on the fixture app.
#include "driver_selftest_fixture.h"

using namespace e2e;

namespace {

using DriverDialog = FixtureAppTest;

// One way of answering the yes/no box: name becomes the test's suffix, button is the one pressed,
// and status is the fixture's report of that answer.
struct AnswerCase {
    const char* name;
    int button;
    const wchar_t* status;
};

class DriverMessageBox : public FixtureAppTest, public testing::WithParamInterface<AnswerCase> {};

// The box's text, line break included, and its two buttons in order are read before the box is
// answered.
TEST_P(DriverMessageBox, ReadsTheBoxAndAnswersIt) {
    ASSERT_TRUE(ButtonClick(Button(L"消息")));
    HWND box = DialogWait(L"Fixture 消息", app_.Pid());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"要继续吗？\n第二行");
    const auto buttons = DialogButtons(box);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].id, IDYES);
    EXPECT_EQ(buttons[1].id, IDNO);
    EXPECT_FALSE(DialogPressButton(box, IDCANCEL, 200ms));  // a yes/no box has no such button
    ASSERT_TRUE(DialogPressButton(box, GetParam().button));
    EXPECT_TRUE(WaitStatus(GetParam().status)) << Status();
}

// The lambda names the instances Yes and No after AnswerCase::name.
INSTANTIATE_TEST_SUITE_P(Cases, DriverMessageBox,
                         testing::Values(AnswerCase{"Yes", IDYES, L"box:yes"}, AnswerCase{"No", IDNO, L"box:no"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing opens the box here, so both calls run into their 300 ms timeout.
TEST_F(DriverDialog, NoBoxMeansAnEmptyAnswerAfterTheTimeout) {
    EXPECT_EQ(DialogWait(L"Fixture 消息", app_.Pid(), 300ms), nullptr);
    EXPECT_EQ(MessageBoxAnswer(L"Fixture 消息", IDOK, app_.Pid(), 300ms), L"");
}

TEST_F(DriverDialog, SaveDialogSavesUnderTheGivenPath) {
    const std::wstring path = PathJoin(ScratchDir(L"save-dialog"), L"种子.torrent");
    ASSERT_TRUE(ButtonClick(Button(L"保存")));
    HWND dialog = SaveDialogWait(L"保存种子文件", app_.Pid());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(SaveDialogFileNameBox(dialog), nullptr) << Narrow(HwndDescribeTree(dialog));
    // The dialog is expected to open with an empty file name box.
    EXPECT_EQ(SaveDialogGetFileName(dialog), L"");
    ASSERT_TRUE(SaveDialogSave(dialog, path));
    EXPECT_TRUE(WaitStatus(L"save:" + path)) << Status();
    // The fixture is expected to write the bytes "fixture" to the path the dialog returned.
    EXPECT_EQ(FileReadBytes(path), "fixture");
}

TEST_F(DriverDialog, SaveDialogCancelSavesNothing) {
    ASSERT_TRUE(ButtonClick(Button(L"保存")));
    HWND dialog = SaveDialogWait(L"保存种子文件", app_.Pid());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(SaveDialogCancel(dialog));
    EXPECT_TRUE(WaitStatus(L"save:cancel")) << Status();
}

TEST_F(DriverDialog, ReadsTheEntriesOfAnotherProcesssMenu) {
    ASSERT_TRUE(LvClickRow(list_, 0, MouseButton::Right));
    HWND menu = MenuWaitOpen(app_.Pid());
    ASSERT_NE(menu, nullptr);
    const auto entries = MenuReadEntries(menu);
    // Six entries, with the separator among them, which MenuReadTexts reports as "-".
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(MenuReadTexts(menu),
              (std::vector<std::wstring>{L"复制链接", L"全选", L"-", L"反选", L"&Last entry", L"不可用"}));
    EXPECT_TRUE(entries[1].checked);
    EXPECT_FALSE(entries[0].checked);
    EXPECT_TRUE(entries[2].separator);
    EXPECT_TRUE(entries[5].disabled);
    EXPECT_FALSE(entries[3].disabled);
    EXPECT_EQ(entries[3].id, entries[0].id + 3);
    ASSERT_TRUE(MenuDismiss(menu));
}

TEST_F(DriverDialog, MenuEntriesArePickedByTextPastTheSeparator) {
    // Picking closes the menu, so each entry needs its own right-click; each text is given with
    // its ampersand, as MenuReadTexts reads it.
    for (const std::wstring entry : {L"复制链接", L"全选", L"反选", L"&Last entry"}) {
        ASSERT_TRUE(LvClickRow(list_, 0, MouseButton::Right));
        HWND menu = MenuWaitOpen(app_.Pid());
        ASSERT_NE(menu, nullptr) << Narrow(entry) << " status " << Status();
        ASSERT_TRUE(MenuPick(menu, entry));
        EXPECT_TRUE(WaitStatus(L"menu:" + entry)) << Status();
    }
}

TEST_F(DriverDialog, MenuPickByIndexCountsOnlySelectableEntries) {
    ASSERT_TRUE(LvClickRow(list_, 2, MouseButton::Right));
    HWND menu = MenuWaitOpen(app_.Pid());
    ASSERT_NE(menu, nullptr);
    // Selectable entries are numbered past the separator: 复制链接 is 0, 全选 is 1 and 反选 is 2, so index
    // 2 picks 反选.
    ASSERT_TRUE(MenuPickByIndex(menu, 2));
    EXPECT_TRUE(WaitStatus(L"menu:反选")) << Status();
}

TEST_F(DriverDialog, MenuDismissPicksNothing) {
    ASSERT_TRUE(LvClickRow(list_, 1, MouseButton::Right));
    HWND menu = MenuWaitOpen(app_.Pid());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(MenuIsOpen(app_.Pid()));
    // An unknown entry gives false and leaves the menu open for MenuDismiss.
    EXPECT_FALSE(MenuPick(menu, L"no such entry"));
    ASSERT_TRUE(MenuDismiss(menu));
    EXPECT_TRUE(WaitStatus(L"menu:none")) << Status();
    EXPECT_FALSE(MenuIsOpen(app_.Pid()));
}

TEST_F(DriverDialog, ReadsTextAnotherProcessPutOnTheClipboard) {
    // The clipboard holds other text first, so a stale value cannot satisfy the wait.
    ASSERT_TRUE(ClipboardSetText(L"before"));
    ASSERT_TRUE(HwndSetText(edit_, L"magnet:?xt=urn:btih:CCC"));
    ASSERT_TRUE(ButtonClick(Button(L"剪贴板")));
    EXPECT_TRUE(ClipboardWaitText(L"剪贴板 magnet:?xt=urn:btih:CCC"))
        << Narrow(ClipboardGetText().value_or(L"<no text>"));
}

// A plain test without the fixture: no app is started, and only this process's clipboard calls
// run.
TEST(DriverClipboard, ClearedClipboardHasNoText) {
    ASSERT_TRUE(ClipboardSetText(L"中文剪贴板"));
    EXPECT_EQ(ClipboardGetText(), L"中文剪贴板");
    ASSERT_TRUE(ClipboardClear());
    EXPECT_EQ(ClipboardGetText(), std::nullopt);
}

}  // namespace
