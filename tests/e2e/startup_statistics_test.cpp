// Statistics hits on the stand-in maker site: "tj2.html" once per start, "tj.html" on every press
// of the search button (start and stop alike). Counted as differences, so other programs' hits
// before the test do not matter.
#include <windows.h>

#include <gtest/gtest.h>

#include "main/form.h"
#include "support/maker_site.h"
#include "support/standin_sites.h"
#include "support/vorlek_app.h"

namespace e2e {
namespace {

TEST(StartupStatistics, OneStartHitOnePressHitEach) {
  KillHelperProcesses();
  const int startHits = MakerRequestCount("/mirtel/tj2.html");
  const int pressHits = MakerRequestCount("/mirtel/tj.html");
  ASSERT_GE(startHits, 0) << "the maker site does not answer";

  VorlekApp app = VorlekStart(L"startup-statistics", {.worker = WorkerKind::Recorder});
  ASSERT_NE(app.form, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return MakerRequestCount("/mirtel/tj2.html") == startHits + 1; }, 10s));

  HWND button = app.Child(kIdSearchButton);
  HwndSetText(app.KeywordBox(), L"电影");
  const wchar_t* captionsAfterPress[] = {L"停止搜索", L"搜索资源", L"停止搜索"};
  for (int press = 1; press <= 3; ++press) {
    ButtonClick(button);
    EXPECT_TRUE(HwndWaitText(button, captionsAfterPress[press - 1], 10s)) << "press " << press;
    EXPECT_TRUE(WaitUntil([&] { return MakerRequestCount("/mirtel/tj.html") == pressHits + press; }, 10s))
        << "press " << press << ": " << MakerRequestCount("/mirtel/tj.html") - pressHits << " hits";
  }
  SleepPumping(500ms);
  EXPECT_EQ(MakerRequestCount("/mirtel/tj2.html"), startHits + 1) << "start-up hit more than once";
  EXPECT_EQ(MakerRequestCount("/mirtel/tj.html"), pressHits + 3);
  ProcessTerminate(app.process);
  KillHelperProcesses();
}

}  // namespace
}  // namespace e2e
