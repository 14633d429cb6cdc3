// Sarvik started on its own: the empty command line and the transfer mode's first write. The
// search mode's 60-second limit is seen through Vorlek (Search.PageThatNeverCompletesIsEndedByTheTimeLimit).
#include <windows.h>

#include <gtest/gtest.h>

#include "core/worker_protocol.h"
#include "support/client_fixture.h"
#include "support/vorlek_app.h"

namespace e2e {
namespace {

class Sarvik : public testing::Test {
 protected:
  void SetUp() override { ClientUnregister(); }
  // The transfer worker's prompts leave "yun" set when no client is installed.
  void TearDown() override {
    KillHelperProcesses();
    ExchangeRemove();
  }
};

TEST_F(Sarvik, EmptyArgumentTextEndsAtOnceAndWritesNothing) {
  ExchangeWrite(core::kKeyWorkerWindow, L"sentinel");
  Process worker = ProcessLaunch(BuildPath(L"worker\\Sarvik.exe"));
  ASSERT_TRUE(worker);
  ASSERT_TRUE(ProcessWaitExit(worker, 10s));
  EXPECT_EQ(ProcessExitCode(worker), 0u);
  EXPECT_EQ(ExchangeRead(core::kKeyWorkerWindow), L"sentinel");
}

TEST_F(Sarvik, AnyMarkOtherThanStarIsTransferModeAndWritesItsWindowFirst) {
  ExchangeWrite(core::kKeyWorkerWindow, L"");
  ExchangeWrite(core::kKeyResult, L"");
  // The mark "x" is not "*": transfer mode. No desktop client exists in this test, so the
  // automation's first sign of life is a box titled "云转存"; the handle must be there before it.
  Process worker = ProcessLaunch(BuildPath(L"worker\\Sarvik.exe"), {.args = L"xmagnet:?xt=urn:btih:AB@12"});
  ASSERT_TRUE(worker);
  std::wstring handleAtFirstSign;
  ASSERT_TRUE(WaitUntil(
      [&] {
        bool box = !DialogsFind(L"云转存", worker.Pid()).empty();
        handleAtFirstSign = ExchangeRead(core::kKeyWorkerWindow);
        return box || !handleAtFirstSign.empty();
      },
      15s));
  ASSERT_FALSE(handleAtFirstSign.empty());
  HWND window = WindowFind({.cls = L"SarvikForm1", .pid = worker.Pid()});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(handleAtFirstSign, std::to_wstring(int32_t(intptr_t(window))));
  EXPECT_FALSE(HwndIsVisible(window));
  EXPECT_EQ(HwndGetText(window), L"tavi313tavi313");
}

}  // namespace
}  // namespace e2e
