// The desktop-client check before a save run, in each state the client can be in: shown,
// minimized, hidden, waiting for a login, installed but not running, not installed.
#include <gtest/gtest.h>

#include "support/recorded_internet_explorer.h"
#include "support/save_run.h"

namespace e2e {
namespace {

// The boxes' texts are written out here, not taken from the program: a changed text must fail.
constexpr wchar_t kOfferStart[] = L"没有检测到百度云管家，本机已安装有云管家，是否启动？";
constexpr wchar_t kAskToRun[] = L"请运行完百度云管家后再继续本功能操作!";
constexpr wchar_t kOfferDownload[] = L"没有检测到百度云管家，本机没有发现有安装，是否前往百度云盘下载？";
constexpr wchar_t kAskToInstall[] = L"请安装完百度云管家后再继续本功能操作!";
constexpr wchar_t kNotLoggedIn[] = L"百度云管理没有登陆，登陆后重试！";
constexpr char kDownloadPage[] = "https://127.0.0.1:18433/download?from=header";

class ClientCheck : public SaveTest {
 protected:
  // Vorlek with rows, and a stand-in client installed (registered or not, started or not).
  void Prepare(const std::wstring& name, bool registered, const std::vector<std::wstring>* startSwitches) {
    client_ = ClientInstall(name + L"-client");
    if (registered) {
      ASSERT_TRUE(ClientRegister(client_.program));
    }
    if (startSwitches) clientProcess_ = ClientStart(client_, *startSwitches);
    app_ = VorlekStart(name + L"-app");
    ASSERT_NE(app_.form, nullptr);
    AddRows(app_, {TestMagnet(1)});
  }

  // The confirmation came: the check answered "go on". Cancelled here, so no worker starts.
  void ExpectConfirmationAndCancel() {
    EXPECT_TRUE(Confirm(app_, IDCANCEL));
    EXPECT_TRUE(WaitRunEnded(app_, 5s));
    EXPECT_TRUE(ProcessIdsByImageName(L"Sarvik.exe").empty());
  }

  void ExpectNoFurtherBox() {
    EXPECT_EQ(DialogWait(L"Vorlek", app_.process.Pid(), 1500ms), nullptr);
    EXPECT_EQ(HwndGetText(SaveButton(app_)), kSaveIdle);
  }
};

// A running client, shown, minimized or hidden, is brought up without a box of its own and
// clicked on its drive tab; the check then asks for the confirmation.
struct RunningClientCase {
  const char* name;
  std::vector<std::wstring> switches;
  // The hidden client is found by its window alone: it need not be registered.
  bool registered;
  bool (*startState)(HWND);
  const char* broughtUpEvent;  // the client's event that tells how it came up; nullptr: it was up
};

class ClientRunning : public ClientCheck, public testing::WithParamInterface<RunningClientCase> {};

TEST_P(ClientRunning, IsBroughtUpAndClickedOnItsDriveTabWithoutABox) {
  const RunningClientCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Prepare(L"check-" + Widen(c.name), c.registered, &c.switches));
  ASSERT_TRUE(c.startState(ClientMainWindow()));
  PressSave(app_);
  ExpectConfirmationAndCancel();
  EXPECT_TRUE(IsWindowVisible(ClientMainWindow()));
  EXPECT_FALSE(IsIconic(ClientMainWindow()));
  if (c.broughtUpEvent) {
    EXPECT_TRUE(ClientWaitEvent(client_, {"main", c.broughtUpEvent}, 5s)) << ClientEvents(client_);
  }
  EXPECT_TRUE(ClientWaitEvent(client_, {"main", "click", "357,62", "drive-tab"}, 5s)) << ClientEvents(client_);
  EXPECT_TRUE(DialogsFind(kClientBoxTitle, app_.process.Pid()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    States, ClientRunning,
    testing::Values(
        RunningClientCase{"Shown", {}, true, [](HWND w) { return IsWindowVisible(w) && !IsIconic(w); }, nullptr},
        RunningClientCase{
            "Minimized", {L"/start=minimized"}, true, [](HWND w) { return IsIconic(w) != 0; }, "restored"},
        RunningClientCase{
            "Hidden", {L"/start=hidden"}, false, [](HWND w) { return !IsWindowVisible(w); }, "show-request"}),
    [](const testing::TestParamInfo<RunningClientCase>& info) { return std::string(info.param.name); });

TEST_F(ClientCheck, HiddenWindowOfAnotherProgramIsLeftAloneAndTheRunGoesOn) {
  client_ = ClientInstall(L"check-foreign-client");
  std::wstring other = PathJoin(client_.folder, L"OtherDrive.exe");
  ASSERT_TRUE(FileCopy(client_.program, other));
  clientProcess_ = ProcessLaunch(other, {.args = L"/start=hidden"});
  ASSERT_TRUE(WaitUntil([] { return ClientMainWindow() != nullptr; }, 20s));
  app_ = VorlekStart(L"check-foreign-app");
  ASSERT_NE(app_.form, nullptr);
  AddRows(app_, {TestMagnet(1)});
  PressSave(app_);
  ExpectConfirmationAndCancel();
  EXPECT_FALSE(IsWindowVisible(ClientMainWindow()));
  EXPECT_FALSE(ClientWaitEvent(client_, {"main", "click"}, 500ms)) << ClientEvents(client_);
}

TEST_F(ClientCheck, LoginWindowStopsWithItsMessage) {
  const std::vector<std::wstring> switches = {L"/start=login"};
  ASSERT_NO_FATAL_FAILURE(Prepare(L"check-login", true, &switches));
  PressSave(app_);
  EXPECT_EQ(AnswerBox(kClientBoxTitle, IDOK, app_.process.Pid()), kNotLoggedIn);
  ExpectNoFurtherBox();
}

TEST_F(ClientCheck, InstalledClientIsStartedAndTheFirstWorkerThatMissesItReportsCodeOne) {
  // The installed program is the recorder: it starts, records how, and opens no window, as a
  // client would that is still starting when the first worker looks for it.
  client_ = ClientInstall(L"check-installed", true);
  ASSERT_TRUE(ClientRegister(client_.program));
  app_ = VorlekStart(L"check-installed-app");
  ASSERT_NE(app_.form, nullptr);
  AddRows(app_, {TestMagnet(1), TestMagnet(2)});
  PressSave(app_);
  EXPECT_EQ(AnswerBox(kClientBoxTitle, IDOK, app_.process.Pid()), kOfferStart);
  ASSERT_TRUE(WaitUntil([&] { return FileExists(client_.program + L".log"); }, 10s));
  ASSERT_TRUE(Confirm(app_));

  DWORD worker = ProcessWaitStartedByImageName(L"Sarvik.exe", 20s);
  ASSERT_NE(worker, 0u);
  EXPECT_EQ(AnswerBox(kClientBoxTitle, IDCANCEL, worker, 20s), kOfferStart);
  EXPECT_EQ(AnswerBox(kClientBoxTitle, IDOK, worker), kAskToRun);
  EXPECT_EQ(AnswerBox(L"Vorlek", IDOK, app_.process.Pid(), 20s), kNotRunningText);
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(core::RunEnd::Aborted, {core::RowOutcome::ClientNotRunning}, 1));
  EXPECT_TRUE(WaitRunEnded(app_, 5s));
  EXPECT_EQ(ExchangeRead(core::kKeyResult), L"client1");
  EXPECT_EQ(HwndGetText(app_.ProgressLabel()), L"文件转存进度：1/2");
}

TEST_F(ClientCheck, InstalledClientDeclinedStopsWithItsMessage) {
  ASSERT_NO_FATAL_FAILURE(Prepare(L"check-declined", true, nullptr));
  PressSave(app_);
  EXPECT_EQ(AnswerBox(kClientBoxTitle, IDCANCEL, app_.process.Pid()), kOfferStart);
  EXPECT_EQ(AnswerBox(kClientBoxTitle, IDOK, app_.process.Pid()), kAskToRun);
  ExpectNoFurtherBox();
  EXPECT_TRUE(ProcessIdsByImageName(L"BaiduYunGuanjia.exe").empty());
}

struct NotInstalledCase {
  const char* name;
  int answer;
  const wchar_t* followUp;  // the second box, when the page is declined
};

class ClientNotInstalled : public ClientCheck, public testing::WithParamInterface<NotInstalledCase> {};

TEST_P(ClientNotInstalled, OffersTheDownloadPageAndMarksTheClientMissing) {
  RecordedInternetExplorer browser;
  ASSERT_TRUE(browser.Ready());
  ASSERT_NO_FATAL_FAILURE(Prepare(L"check-not-installed", false, nullptr));
  PressSave(app_);
  EXPECT_EQ(AnswerBox(kClientBoxTitle, GetParam().answer, app_.process.Pid()), kOfferDownload);
  if (GetParam().followUp) {
    EXPECT_EQ(AnswerBox(kClientBoxTitle, IDOK, app_.process.Pid()), GetParam().followUp);
  } else {
    EXPECT_NE(browser.Log().find(kDownloadPage), std::string::npos) << browser.Log();
  }
  ExpectNoFurtherBox();
  EXPECT_EQ(ExchangeRead(core::kKeyClientMissing), Widen(core::kClientNotInstalled));
}

INSTANTIATE_TEST_SUITE_P(Answers, ClientNotInstalled,
                         testing::Values(NotInstalledCase{"OpensThePage", IDOK, nullptr},
                                         NotInstalledCase{"Declines", IDCANCEL, kAskToInstall}),
                         [](const testing::TestParamInfo<NotInstalledCase>& info) {
                           return std::string(info.param.name);
                         });

// The client goes away, uninstalled, between the check and the first worker: the worker offers
// the download page and ends without a code; the run ends on "yun".
TEST_F(ClientCheck, WorkerThatFindsNoInstalledClientEndsTheRunThroughYun) {
  RecordedInternetExplorer browser;
  ASSERT_TRUE(browser.Ready());
  const std::vector<std::wstring> switches;
  ASSERT_NO_FATAL_FAILURE(Prepare(L"check-worker-not-installed", true, &switches));
  AddRows(app_, {TestMagnet(2)});
  PressSave(app_);
  HWND box = DialogWait(L"Vorlek", app_.process.Pid(), 20s);
  ASSERT_NE(box, nullptr);
  ProcessTerminate(clientProcess_);
  ClientUnregister();
  ASSERT_TRUE(DialogPressButton(box, IDOK));

  DWORD worker = ProcessWaitStartedByImageName(L"Sarvik.exe", 20s);
  ASSERT_NE(worker, 0u);
  EXPECT_EQ(AnswerBox(kClientBoxTitle, IDOK, worker, 20s), kOfferDownload);
  EXPECT_NE(browser.Log().find(kDownloadPage), std::string::npos);
  ASSERT_TRUE(WaitRunEnded(app_, 20s));
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(core::RunEnd::Aborted, {core::RowOutcome::ClientNotInstalled}, 1));
  EXPECT_TRUE(ProcessWaitGoneByImageName(L"Sarvik.exe", 5s));
  EXPECT_EQ(ExchangeRead(core::kKeyClientMissing), L"");
  EXPECT_EQ(ExchangeRead(core::kKeyResult), L"");
  EXPECT_EQ(HwndGetText(app_.ProgressLabel()), L"文件转存进度：1/2");
  ExpectNoFurtherBox();
}

}  // namespace
}  // namespace e2e
