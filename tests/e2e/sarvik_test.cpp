// Sarvik started on its own: the empty command line, the transfer mode's first write, and the
// search mode's 60-second limit.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/worker_protocol.h"
#include "support/client_fixture.h"
#include "support/standin_sites.h"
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
  ExchangeWrite(L"hwnd", L"sentinel");
  Process worker = ProcessLaunch(BuildPath(L"worker\\Sarvik.exe"));
  ASSERT_TRUE(worker);
  ASSERT_TRUE(ProcessWaitExit(worker, 10s));
  EXPECT_EQ(ProcessExitCode(worker), 0u);
  EXPECT_EQ(ExchangeRead(L"hwnd"), L"sentinel");
}

TEST_F(Sarvik, AnyMarkOtherThanStarIsTransferModeAndWritesItsWindowFirst) {
  ExchangeWrite(L"hwnd", L"");
  ExchangeWrite(L"err", L"");
  // The mark "x" is not "*": transfer mode. No desktop client exists in this test, so the
  // automation's first sign of life is a box titled "云转存"; the handle must be there before it.
  Process worker = ProcessLaunch(BuildPath(L"worker\\Sarvik.exe"), {.args = L"xmagnet:?xt=urn:btih:AB@12"});
  ASSERT_TRUE(worker);
  std::wstring handleAtFirstSign;
  ASSERT_TRUE(WaitUntil(
      [&] {
        bool box = !DialogsFind(L"云转存", worker.Pid()).empty();
        handleAtFirstSign = ExchangeRead(L"hwnd");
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

// A mailbox of the test's own, standing in for Vorlek's hidden controls.
struct Mailbox {
  HWND host = nullptr;
  std::array<HWND, 6> slots{};
  HWND commit = nullptr;
  Mailbox() {
    host = CreateWindowExW(0, L"Static", L"mailbox", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    for (HWND& slot : slots)
      slot = CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 0, 10, 10, host, nullptr, nullptr, nullptr);
    commit = CreateWindowExW(0, L"Button", L"", WS_CHILD, 0, 0, 10, 10, host, nullptr, nullptr, nullptr);
  }
  ~Mailbox() { DestroyWindow(host); }
  std::wstring Handles() const {
    std::wstring text;
    for (HWND slot : slots) text += L"@" + std::to_wstring(int32_t(intptr_t(slot)));
    return text + L"@" + std::to_wstring(int32_t(intptr_t(commit)));
  }
};

TEST_F(Sarvik, SearchLimitSendsOkAfterSixtySecondsAndEnds) {
  // The first result page never completes, so only the limit can end this search.
  SitesControl(kTorrentSitePort, "set?stall_page=1");
  Mailbox mailbox;
  Process worker = ProcessLaunch(BuildPath(L"worker\\Sarvik.exe"), {.args = L"*stalled" + mailbox.Handles()});
  ASSERT_TRUE(worker);
  auto start = std::chrono::steady_clock::now();
  bool okArrived = WaitUntil(
      [&] {
        SleepPumping(20ms);  // the worker's send is handled while this thread pumps
        return HwndGetText(mailbox.slots[0]) == L"ok";
      },
      75s, 20ms);
  auto elapsed = std::chrono::steady_clock::now() - start;
  SitesControl(kTorrentSitePort, "reset");
  ASSERT_TRUE(okArrived);
  EXPECT_GE(elapsed, 59s);
  EXPECT_TRUE(ProcessWaitExit(worker, 10s));
  EXPECT_EQ(HwndGetText(mailbox.slots[5]), L"");  // no row was sent
}

}  // namespace
}  // namespace e2e
