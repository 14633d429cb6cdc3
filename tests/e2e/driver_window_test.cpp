// The driver's window functions on the fixture app: finding windows and children, reading state.
#include "driver_selftest_fixture.h"

using namespace e2e;

namespace {

using DriverWindow = FixtureAppTest;

TEST_F(DriverWindow, FindsTheTopLevelWindowByClassTitleAndProcess) {
    // A field left out of the query is not matched, so the class alone finds the window.
    EXPECT_EQ(WindowFind({.cls = L"VorlekFixture"}), main_);
    EXPECT_EQ(WindowFind({.title = L"Fixture 窗口", .pid = app_.Pid()}), main_);
    // A title of "Fixture" does not find "Fixture 窗口", so titles must match exactly. The test's
    // own pid likewise excludes the window.
    EXPECT_EQ(WindowFind({.cls = L"VorlekFixture", .title = L"Fixture"}), nullptr);
    EXPECT_EQ(WindowFind({.cls = L"VorlekFixture", .pid = GetCurrentProcessId()}), nullptr);
    // WindowWait gives up after the timeout and returns nullptr.
    EXPECT_EQ(WindowWait({.cls = L"NoSuchClass"}, 200ms), nullptr);
    EXPECT_EQ(HwndGetProcessId(main_), app_.Pid());
    EXPECT_EQ(HwndGetText(main_), L"Fixture 窗口");
}

struct ChildCase {
    const char* name;
    const wchar_t* cls;
    const wchar_t* text;
    int expected_id;
};

// This fixture is parameterised and starts its own fixture app for each case.
class DriverChildFind : public FixtureAppTest, public testing::WithParamInterface<ChildCase> {};

TEST_P(DriverChildFind, FindsByClassAndExactText) {
    HWND child = ChildFind(main_, GetParam().cls, GetParam().text);
    // An expected_id of 0 marks a case in which no child may be found.
    if (GetParam().expected_id == 0) {
        EXPECT_EQ(child, nullptr);
    } else {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(HwndGetId(child), GetParam().expected_id);
    }
}

// An empty class matches any class. "消" is only a prefix of "消息", so nothing matches. The ids are
// the fixture's ControlId values.
INSTANTIATE_TEST_SUITE_P(Cases, DriverChildFind,
                         testing::Values(ChildCase{"ChineseButton", L"Button", L"消息", 105},
                                         ChildCase{"AnyClass", L"", L"剪贴板", 107},
                                         ChildCase{"HiddenEdit", L"Edit", L"hidden mailbox", 109},
                                         ChildCase{"TextIsExactNotPrefix", L"Button", L"消", 0},
                                         ChildCase{"ClassMustMatch", L"Static", L"消息", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverWindow, FindsChildrenByIndexIncludingHiddenOnes) {
    // Index counting includes hidden controls: Edit index 1 is the hidden mailbox with id 109.
    HWND hidden = ChildFindByIndex(main_, L"Edit", 1);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(HwndGetText(hidden), L"hidden mailbox");
    EXPECT_FALSE(HwndIsVisible(hidden));
    EXPECT_TRUE(HwndIsVisible(edit_));
    // Only two Edit controls exist, so index 2 finds nothing.
    EXPECT_EQ(ChildFindByIndex(main_, L"Edit", 2), nullptr);
    // Button index 3 is the fourth button in creation order, 剪贴板.
    EXPECT_EQ(ChildFindByIndex(main_, L"Button", 3), Button(L"剪贴板"));
    EXPECT_EQ(ChildFindById(main_, 109), hidden);
}

TEST_F(DriverWindow, EnumeratesDirectChildrenAndDescendants) {
    const auto direct = ChildrenDirect(main_);
    const auto all = ChildrenAll(main_);
    // ChildrenDirect returns only the main window's own children.
    EXPECT_EQ(direct.size(), 8u);              // edit, four buttons, list, status, hidden edit
    // ChildrenAll also includes the list's header, which makes 9.
    EXPECT_EQ(all.size(), direct.size() + 1);  // the list's header is a grandchild
    EXPECT_NE(ChildFindByIndex(list_, L"SysHeader32", 0), nullptr);
}

TEST_F(DriverWindow, ReadsClassStyleAndGeometry) {
    EXPECT_EQ(HwndGetClass(list_), L"SysListView32");
    EXPECT_EQ(HwndGetStyle(list_) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_TRUE(HwndGetStyle(edit_) & WS_TABSTOP);
    EXPECT_TRUE(HwndIsEnabled(edit_));
    const RECT client = HwndClientRect(main_);
    // The client area is 600 by 420 because the fixture sizes its frame from that client rectangle
    // using AdjustWindowRect.
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 420);
    const RECT placed = HwndRectInParent(Button(L"消息"));
    // The fixture places "消息" at (310,10) with width 80. The screen rectangle keeps that width.
    EXPECT_EQ(placed.left, 310);
    EXPECT_EQ(placed.top, 10);
    EXPECT_EQ(placed.right - placed.left, 80);
    const RECT screen = HwndScreenRect(Button(L"消息"));
    EXPECT_EQ(screen.right - screen.left, 80);
    EXPECT_EQ(HwndGetTopLevel(edit_), main_);
}

TEST_F(DriverWindow, SetsAndReadsTextsAcrossProcesses) {
    // The long text and the empty string cover both size extremes of reading text from another
    // process.
    const std::wstring long_text(3000, L'字');
    for (const std::wstring& text : {std::wstring(L"中文 and ASCII"), std::wstring(), long_text}) {
        EXPECT_TRUE(HwndSetText(edit_, text));
        EXPECT_EQ(HwndGetText(edit_), text);
    }
    // The hidden edit accepts and returns text just like the visible one.
    EXPECT_TRUE(HwndSetText(ChildFindByIndex(main_, L"Edit", 1), L"隐藏"));
    EXPECT_EQ(HwndGetText(ChildFindByIndex(main_, L"Edit", 1)), L"隐藏");
}

TEST_F(DriverWindow, WindowGoneIsSeenAfterTheProcessEnds) {
    // While the window exists, a 100 ms wait for it to go must return false.
    EXPECT_FALSE(WindowWaitGone(main_, 100ms));
    // WM_CLOSE reaches DefWindowProcW, which destroys the window. WM_DESTROY then posts quit, so
    // both the window and the process end.
    PostMessageW(main_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WindowWaitGone(main_));
    EXPECT_TRUE(ProcessWaitExit(app_));
}

}  // namespace
