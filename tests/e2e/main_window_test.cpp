// Vorlek's window as the user finds it: texts, layout, keyboard order and the hint texts.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "main/form.h"
#include "support/vorlek_app.h"

namespace e2e {
namespace {

class MainWindow : public testing::Test {
 protected:
  void SetUp() override {
    app_ = VorlekStart(L"main-window");
    ASSERT_NE(app_.form, nullptr);
  }
  void TearDown() override {
    ProcessTerminate(app_.process);
    KillHelperProcesses();
  }
  VorlekApp app_;
};

// Layout numbers are in twips, 1440 to the inch, so at 96 dpi one pixel is 15 twips. For example,
// 12495 twips becomes 833 px. MulDiv rounds to the nearest pixel.
int Px(int twips) { return MulDiv(twips, 96, 1440); }  // the test prefix runs at 96 dpi

TEST_F(MainWindow, ShowsEveryTextOfTheSearchPanel) {
  EXPECT_EQ(HwndGetText(app_.form), L"Vorlek|QQ群:226105372  V1.1");
  struct Expected {
    int id;
    const wchar_t* cls;
    const wchar_t* text;
  };
  // For each control the test checks its class and its text, and that it is visible. An empty text
  // means the label starts out blank.
  const Expected texts[] = {
      {kIdSearchFrame, L"Button", L"关键词搜索"},
      {kIdKeywordBox, L"Edit", L"输入关键词"},
      {kIdSearchButton, L"Button", L"搜索资源"},
      {kIdSaveButton, L"Button", L"保存到网盘"},
      {kIdInvertButton, L"Button", L"反选"},
      {kIdCheckAllButton, L"Button", L"全选"},
      {kIdHelpButton, L"Button", L"帮助"},
      {kIdProgressLabel, L"Static", L""},
      {kIdFoundLabel, L"Static", L""},
      {kIdCopyMagnetButton, L"Button", L"复制"},
      {kIdMagnetTorrentButton, L"Button", L"BT文件"},
      {kIdMagnetBox, L"Edit", L"磁力链接"},
      {kIdCopyThunderButton, L"Button", L"复制"},
      {kIdThunderBox, L"Edit", L"迅雷链接"},
      {kIdConverterButton, L"Button", L"磁力转种子"},
      {kIdConverterBox, L"Edit", L"粘贴需要转换的磁力链接后点左侧的转换按钮"},
  };
  for (const Expected& e : texts) {
    HWND control = app_.Child(e.id);
    // If a control is missing, the test stops here, so the checks below never run on a null
    // window.
    ASSERT_NE(control, nullptr) << e.id;
    EXPECT_EQ(HwndGetClass(control), e.cls) << e.id;
    EXPECT_EQ(HwndGetText(control), e.text) << e.id;
    EXPECT_TRUE(HwndIsVisible(control)) << e.id;
  }
  // The list has six columns, and the last two are headed "0".
  EXPECT_EQ(LvHeaderTexts(app_.ListView()),
            (std::vector<std::wstring>{L"资源标题", L"文件大小", L"热度", L"发布时间", L"0", L"0"}));
  int listWidth = Px(12495);
  std::vector<int> widths = LvColumnWidths(app_.ListView());
  ASSERT_EQ(widths.size(), 6u);
  // Each column's expected width is a share of the 833 px list. The title column should be 499.8
  // px, within 1 px either way. The two "0" columns should have zero width.
  const double shares[] = {0.6, 0.15, 0.1, 0.1, 0, 0};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(widths[i], listWidth * shares[i], 1.0) << i;
}

TEST_F(MainWindow, IsAFixedWindowWithTheControlsWhereTheLayoutPutsThem) {
  LONG_PTR style = HwndGetStyle(app_.form);
  // Without a sizing frame or minimize and maximize boxes, the user cannot resize the window.
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  RECT client = HwndClientRect(app_.form);
  // The client area should be 860 by 517 px.
  EXPECT_EQ(client.right, Px(12900));
  EXPECT_EQ(client.bottom, Px(7755));
  struct Placed {
    int id, left, top, width, height;
  };
  // Entries are left, top, width and height, all in twips. If the layout changes, these numbers
  // must change with it.
  const Placed placed[] = {
      {kIdKeywordBox, 360, 360, 1935, 375},     {kIdSearchButton, 2520, 360, 1095, 375},
      {kIdSaveButton, 3600, 360, 1095, 375},    {kIdInvertButton, 4680, 360, 975, 375},
      {kIdCheckAllButton, 5640, 360, 975, 375}, {kIdHelpButton, 6600, 360, 975, 375},
      {kIdResultList, 240, 840, 12495, 5895},   {kIdCopyMagnetButton, 240, 6840, 615, 255},
      {kIdMagnetBox, 1560, 6840, 11175, 270},   {kIdConverterBox, 1560, 7320, 11175, 270},
      {kIdFoundLabel, 10440, 480, 2295, 255},   {kIdSearchFrame, 120, 0, 12735, 7695},
  };
  for (const Placed& p : placed) {
    RECT r = HwndRectInParent(app_.Child(p.id));
    EXPECT_EQ(r.left, Px(p.left)) << p.id;
    EXPECT_EQ(r.top, Px(p.top)) << p.id;
    // Width and height are compared rather than right and bottom. Px(left) + Px(width) can round
    // differently from Px(left + width).
    EXPECT_EQ(r.right - r.left, Px(p.width)) << p.id;
    EXPECT_EQ(r.bottom - r.top, Px(p.height)) << p.id;
  }
  // Check boxes on the rows of a report-view list.
  EXPECT_EQ(HwndGetStyle(app_.ListView()) & LVS_TYPEMASK, LVS_REPORT);
  // The row check boxes are an extended list-view style, so they are read with
  // LVM_GETEXTENDEDLISTVIEWSTYLE, not from the window style.
  EXPECT_TRUE(SendMessageW(app_.ListView(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES);
  // The screenshot is saved for people to look at; nothing compares it.
  WindowSavePng(app_.form, L"main-window.png");
}

TEST_F(MainWindow, MailboxAndStatusBoxAreHiddenChildWindows) {
  const auto mailbox = app_.Mailbox();
  for (HWND box : mailbox) {
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(HwndGetClass(box), L"Edit");
    EXPECT_FALSE(HwndIsVisible(box));
    EXPECT_FALSE(HwndIsEnabled(box));
    EXPECT_TRUE(HwndGetStyle(box) & ES_CENTER);
  }
  ASSERT_NE(app_.CommitButton(), nullptr);
  EXPECT_EQ(HwndGetClass(app_.CommitButton()), L"Button");
  EXPECT_FALSE(HwndIsVisible(app_.CommitButton()));
  ASSERT_NE(app_.StatusBox(), nullptr);
  EXPECT_FALSE(HwndIsVisible(app_.StatusBox()));
}

TEST_F(MainWindow, TabVisitsTheControlsInTheirOrder) {
  // The order ends with the keyword box again, so the last Tab must wrap around to the first
  // control.
  const int order[] = {kIdKeywordBox,      kIdSearchButton,   kIdResultList,          kIdSaveButton,
                       kIdMagnetBox,       kIdThunderBox,     kIdCopyMagnetButton,    kIdCopyThunderButton,
                       kIdInvertButton,    kIdCheckAllButton, kIdMagnetTorrentButton, kIdHelpButton,
                       kIdConverterButton, kIdConverterBox,   kIdKeywordBox};
  // The first activation of a new window can take a moment under Wine.
  ASSERT_TRUE(WaitUntil([&] { return HwndFocus(app_.KeywordBox()); }, 5s));
  // The loop starts at index 1 because the focus is already on order[0] before the loop.
  for (size_t i = 1; i < std::size(order); ++i) {
    KeyPress(VK_TAB);
    HWND expected = app_.Child(order[i]);
    // Focus belongs to a thread, so it is read from the form's thread, not the test's.
    EXPECT_TRUE(WaitUntil([&] { return HwndFocusedInThreadOf(app_.form) == expected; }, 3s))
        << "after Tab " << i << " the focus is on id " << HwndGetId(HwndFocusedInThreadOf(app_.form));
  }
}

TEST_F(MainWindow, KeywordBoxHintClearsOnMouseClickOnlyAndComesBackWhenEmpty) {
  HWND word = app_.KeywordBox();
  // Entering with the keyboard keeps the hint.
  ASSERT_TRUE(HwndFocus(app_.Button(L"搜索资源")));
  // Shift+Tab from the search button goes back to the keyword box, so the box is reached by
  // keyboard, not by mouse.
  KeyChord({VK_SHIFT, VK_TAB});
  ASSERT_TRUE(WaitUntil([&] { return HwndFocusedInThreadOf(app_.form) == word; }, 3s));
  // The pause gives the box time to handle the focus, so a hint cleared late would still be
  // caught.
  SleepPumping(200ms);
  EXPECT_EQ(HwndGetText(word), L"输入关键词");
  // A mouse click clears it.
  ASSERT_TRUE(MouseClickCenter(word));
  EXPECT_TRUE(HwndWaitText(word, L"", 3s));
  // A keyword typed stays on a second click.
  KeyType(L"linux");
  ASSERT_TRUE(HwndWaitText(word, L"linux", 3s));
  ASSERT_TRUE(MouseClickCenter(word));
  SleepPumping(200ms);
  EXPECT_EQ(HwndGetText(word), L"linux");
  // Leaving the box empty brings the hint back.
  HwndSetText(word, L"");
  // Setting the text alone does not restore the hint. Moving the focus away from the empty box is
  // what brings it back.
  ASSERT_TRUE(HwndFocus(app_.Button(L"全选")));
  EXPECT_TRUE(HwndWaitText(word, L"输入关键词", 3s));
}

TEST_F(MainWindow, ConverterBoxHintClearsOnAnyFocusAndComesBackWhenEmpty) {
  HWND converterBox = app_.ConverterBox();
  const std::wstring hint = L"粘贴需要转换的磁力链接后点左侧的转换按钮";
  ASSERT_TRUE(HwndFocus(app_.Button(L"磁力转种子")));
  // Tab from the converter button lands on the converter box, and this box clears its hint on any
  // focus.
  KeyPress(VK_TAB);  // by keyboard
  EXPECT_TRUE(HwndWaitText(converterBox, L"", 3s));
  // Leaving the box while it is still empty puts the hint back.
  KeyPress(VK_TAB);
  EXPECT_TRUE(HwndWaitText(converterBox, hint, 3s));
  ASSERT_TRUE(MouseClickCenter(converterBox));  // by mouse
  EXPECT_TRUE(HwndWaitText(converterBox, L"", 3s));
  KeyType(L"magnet:?xt=urn:btih:x");
  ASSERT_TRUE(HwndWaitText(converterBox, L"magnet:?xt=urn:btih:x", 3s));
  // Typed text stays when the box loses focus, because the box is not empty.
  ASSERT_TRUE(HwndFocus(app_.KeywordBox()));
  SleepPumping(200ms);
  EXPECT_EQ(HwndGetText(converterBox), L"magnet:?xt=urn:btih:x");
}

}  // namespace
}  // namespace e2e
