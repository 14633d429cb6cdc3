// The driver's keyboard and mouse input on the fixture app.
#include "driver_selftest_fixture.h"

using namespace e2e;

namespace {

using DriverInput = FixtureAppTest;

// The edit is emptied first so the typed text ends up as its whole content. The last check shows
// that typing went through the focus of the fixture's UI thread and left it on the edit.
TEST_F(DriverInput, TypesChineseTextIntoTheFocusedEdit) {
    ASSERT_TRUE(HwndSetText(edit_, L""));
    ASSERT_TRUE(HwndTypeText(edit_, L"阿凡达 2009"));
    EXPECT_TRUE(HwndWaitText(edit_, L"阿凡达 2009")) << Narrow(HwndGetText(edit_));
    EXPECT_EQ(HwndFocusedInThreadOf(main_), edit_);
}

// The fixture's edit subclass turns a WM_CHAR of VK_RETURN (13) into "enter:" followed by the
// edit's current text. So this status shows that the key press also produced the character.
TEST_F(DriverInput, EnterReachesTheEditAsCharacter13) {
    ASSERT_TRUE(HwndSetText(edit_, L"关键词"));
    ASSERT_TRUE(HwndFocus(edit_));
    KeyPress(VK_RETURN);
    EXPECT_TRUE(WaitStatus(L"enter:关键词")) << Status();
}

// The trailing "\r" is character 13 and reaches the same subclass path. The edit reports
// "enter:磁力" even though this test never focuses the edit.
TEST_F(DriverInput, PostedCharactersNeedNoFocus) {
    ASSERT_TRUE(HwndSetText(edit_, L""));
    HwndPostChars(edit_, L"磁力\r");
    EXPECT_TRUE(WaitStatus(L"enter:磁力")) << Status();
}

// Tab follows creation order among the WS_TABSTOP controls: edit, then the four buttons, then the
// list. The status label and the hidden edit have no tab stop. The fixture's IsDialogMessageW loop
// performs the move.
TEST_F(DriverInput, TabMovesTheFocusInCreationOrder) {
    ASSERT_TRUE(HwndFocus(edit_));
    const std::vector<HWND> order = {Button(L"回显"), Button(L"消息"), Button(L"保存"), Button(L"剪贴板"), list_};
    for (HWND expected : order) {
        KeyPress(VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return HwndFocusedInThreadOf(main_) == expected; }, 2s))
            << "expected " << Narrow(HwndGetText(expected));
    }
}

// End then Shift+Home selects the single line from its end back to its start. Typing "新" then
// replaces all of "旧的文字", leaving exactly "新".
TEST_F(DriverInput, KeyChordSelectsWhatTypingThenReplaces) {
    ASSERT_TRUE(HwndSetText(edit_, L"旧的文字"));
    ASSERT_TRUE(HwndFocus(edit_));
    KeyPress(VK_END);
    KeyChord({VK_SHIFT, VK_HOME});
    KeyType(L"新");
    EXPECT_TRUE(HwndWaitText(edit_, L"新")) << Narrow(HwndGetText(edit_));
}

TEST_F(DriverInput, SecondClickAtOneSpotIsNoDoubleClickUnlessAskedFor) {
    // The label part of row 1 is used so the click lands on the item text rather than its check
    // box.
    const RECT label = LvItemRect(list_, 1, LVIR_LABEL);
    const POINT middle = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    ASSERT_TRUE(MouseClick(list_, middle));
    ASSERT_TRUE(WaitStatus(L"click:1")) << Status();
    // The status is reset between the clicks. Without that, the old "click:1" would satisfy the
    // second wait even if the second click never arrived.
    ASSERT_TRUE(HwndSetText(status_, L"-"));
    ASSERT_TRUE(MouseClick(list_, middle));
    EXPECT_TRUE(WaitStatus(L"click:1")) << Status();
    ASSERT_TRUE(MouseDoubleClick(list_, middle));
    EXPECT_TRUE(WaitStatus(L"dblclick:1")) << Status();
}

TEST_F(DriverInput, MouseClickPressesAButton) {
    ASSERT_TRUE(HwndSetText(edit_, L"鼠标"));
    // The fixture reports the Echo button as "echo:" plus the edit's text. The foreground check
    // shows the real mouse click left the fixture's window in front.
    ASSERT_TRUE(MouseClickCenter(Button(L"回显")));
    EXPECT_TRUE(WaitStatus(L"echo:鼠标")) << Status();
    EXPECT_EQ(ForegroundWindow(), main_);
}

TEST_F(DriverInput, ButtonClickMessageReturnsAtOnce) {
    ASSERT_TRUE(HwndSetText(edit_, L"消息点击"));
    // ButtonClick returns before the fixture handles the click, so the status has to be waited
    // for.
    ASSERT_TRUE(ButtonClick(Button(L"回显")));
    EXPECT_TRUE(WaitStatus(L"echo:消息点击")) << Status();
    ASSERT_TRUE(HwndSetText(edit_, L"同步"));
    // ButtonClickAndWait returns only after the click is handled, so the status can be compared at
    // once without waiting.
    ASSERT_TRUE(ButtonClickAndWait(Button(L"回显")));
    EXPECT_EQ(Status(), "echo:同步");
}

}  // namespace
