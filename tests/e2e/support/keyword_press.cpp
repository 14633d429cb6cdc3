/*
 * Types the keyword and presses search, then polls for up to 10 s for either a box from the app or
 * a change in the search button's label. A box must hold the forbidden-characters text and is
 * closed; a search that started is stopped, and the test waits for the idle label to return.
 */
#include "support/keyword_press.h"

#include <gtest/gtest.h>

#include "main/form.h"

namespace e2e {

bool KeywordRefused(VorlekApp& app, const std::wstring& keyword) {
  HwndSetText(app.KeywordBox(), keyword);
  HWND button = app.Child(kIdSearchButton);
  ButtonClick(button);
  HWND box = nullptr;
  bool started = false;
  WaitUntil(
      [&] {
        // With 0 ms DialogWait takes a single look, so the surrounding WaitUntil does the polling
        // and checks both outcomes each round.
        box = DialogWait(kVorlekTitle, app.process.Pid(), 0ms);
        started = HwndGetText(button) == L"停止搜索";
        return box || started;
      },
      10s);
  if (box) {
    EXPECT_EQ(MessageBoxText(box), L"搜索的关键词包含非法字符!");
    DialogPressButton(box, IDOK);
    return true;
  }
  EXPECT_TRUE(started) << "the search neither started nor was refused";
  ButtonClick(button);
  EXPECT_TRUE(HwndWaitText(button, L"搜索资源", 5s));
  return false;
}

}  // namespace e2e
