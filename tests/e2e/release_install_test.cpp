// The release as a user gets it: the signed installer made by scripts/release.sh (a test release,
// signed with the test publisher), installed silently into a prefix, started from its Start-menu
// shortcut, updated by the installed program itself to the next release, and uninstalled.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "support/installed_vorlek.h"
#include "support/maker_site.h"
#include "support/search_session.h"
#include "support/standin_sites.h"
#include "support/vorlek_app.h"

namespace e2e {
namespace {

constexpr char kSetupName[] = "Vorlek-1.2-setup.exe";
constexpr char kOfferMessage[] = "有新版本 V1.2，是否更新？";
constexpr wchar_t kDownloadError[] = L"新版本下载错误";

std::string Offer(const std::string& setupAddress) {
  return std::string("*1200@") + kOfferMessage + "@" + setupAddress + "*";
}

class Release : public testing::Test {
 protected:
  void SetUp() override {
    RemoveAnyInstall();
    SitesReset();
  }
  void TearDown() override {
    KillHelperProcesses();
    RemoveAnyInstall();
    SitesReset();
  }

  // Installs a test release and points it at the stand-ins, as a user edits its settings.
  void Install(const std::wstring& version) {
    ASSERT_TRUE(InstallSilently(TestReleaseSetup(version)));
    ASSERT_TRUE(FileWriteBytes(InstallFolder() + L"\\Vorlek.ini", StandInSettings()));
  }

  std::wstring InstalledProgram() const { return InstallFolder() + L"\\Vorlek.exe"; }
};

TEST_F(Release, SilentInstallShortcutSearchAndUninstallLeaveNothingOfOurs) {
  ASSERT_NO_FATAL_FAILURE(Install(L"1.1"));
  std::vector<std::wstring> files = FolderFileNames(InstallFolder());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::wstring>{L"Sarvik.exe", L"Vorlek.exe", L"Vorlek.ini", L"uninstall.exe"}));
  EXPECT_TRUE(FileExists(StartMenuShortcut()));
  EXPECT_EQ(UninstallEntryText(L"DisplayName"), L"Vorlek");
  EXPECT_EQ(UninstallEntryText(L"DisplayVersion"), L"1.1");
  EXPECT_EQ(UninstallEntryText(L"Publisher"), L"Vorlek tests");
  EXPECT_EQ(UninstallEntryText(L"DisplayIcon"), InstalledProgram() + L",0");
  EXPECT_EQ(UninstallEntryText(L"UninstallString"), L"\"" + InstallFolder() + L"\\uninstall.exe\"");
  EXPECT_GT(UninstallEntryNumber(L"EstimatedSize").value_or(0), 1000u);  // KB: the two programs

  // Wine's own "Add/Remove Programs" shows the entry as Windows would.
  {
    Process panel = ProcessLaunch(L"C:\\windows\\system32\\uninstaller.exe");
    HWND list = WindowWait({.pid = panel.Pid(), .visible_only = true}, 20s);
    if (list) {
      SleepPumping(1s);
      WindowSavePng(list, L"release-uninstall-entry.png");
    }
    ProcessTerminate(panel);
  }

  // The Start-menu shortcut starts the installed program, as a user's click does.
  SHELLEXECUTEINFOW start = {sizeof start};
  const std::wstring shortcut = StartMenuShortcut();
  start.lpFile = shortcut.c_str();
  start.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(ShellExecuteExW(&start));
  VorlekApp app;
  app.form = WaitForVorlekRunningFrom(InstalledProgram(), 30s);
  ASSERT_NE(app.form, nullptr) << "the shortcut did not start the installed Vorlek";
  EXPECT_EQ(HwndGetText(app.form), L"Vorlek|QQ群:226105372  V1.1");
  WindowSavePng(app.form, L"release-installed-vorlek.png");

  const SearchOutcome outcome = SearchRunToEnd(app, L"x264");
  EXPECT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.rows.empty()) << "the installed programs found nothing on the stand-in site";
  EXPECT_EQ(SearchPageRequests(L"x264", 1), 1);
  PostMessageW(app.form, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WindowWaitGone(app.form, 10s));

  // The user's settings stay; everything else the installer made goes.
  ASSERT_TRUE(UninstallSilently(false));
  EXPECT_EQ(FolderFileNames(InstallFolder()), std::vector<std::wstring>{L"Vorlek.ini"});
  EXPECT_FALSE(FileExists(StartMenuShortcut()));
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(Release, SilentUpgradeClosesARunningVorlekAndKeepsItsSettings) {
  ASSERT_NO_FATAL_FAILURE(Install(L"1.1"));
  Process vorlek = ProcessLaunch(InstalledProgram());
  ASSERT_NE(WindowWait({.cls = kVorlekClass, .pid = vorlek.Pid(), .visible_only = true}, 30s), nullptr);

  ASSERT_TRUE(InstallSilently(TestReleaseSetup(L"1.2")));
  EXPECT_TRUE(ProcessWaitExit(vorlek, 5s)) << "the running Vorlek was not closed";
  EXPECT_EQ(UninstallEntryText(L"DisplayVersion"), L"1.2");
  EXPECT_EQ(FileReadBytes(InstallFolder() + L"\\Vorlek.ini"), StandInSettings());
  std::vector<std::wstring> files = FolderFileNames(InstallFolder());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::wstring>{L"Sarvik.exe", L"Vorlek.exe", L"Vorlek.ini", L"uninstall.exe"}));
}

TEST_F(Release, InstalledVorlekUpdatesItselfToTheSignedNextRelease) {
  ASSERT_NO_FATAL_FAILURE(Install(L"1.1"));
  const auto setup = FileReadBytes(TestReleaseSetup(L"1.2"));
  ASSERT_TRUE(setup) << "make the test releases with scripts/test-releases.sh";
  UploadMakerFile(kSetupName, *setup);
  SetVersionFile(Offer(MakerUrl(std::string("/files/") + kSetupName)));

  Process vorlek = ProcessLaunch(InstalledProgram());
  ASSERT_EQ(AnswerVorlekBox(vorlek.Pid(), IDOK, 30s), Widen(kOfferMessage));
  // Vorlek ends; the installer it started closes nothing more, upgrades in place and starts the
  // new Vorlek, which finds no newer version than its own.
  EXPECT_TRUE(ProcessWaitExit(vorlek, 60s));
  HWND updated = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        updated = WaitForVorlekRunningFrom(InstalledProgram(), 1s);
        return updated && HwndGetText(updated).ends_with(L"V1.2");
      },
      120s))
      << "no Vorlek V1.2 came up; caption: " << (updated ? Narrow(HwndGetText(updated)) : "(none)");
  EXPECT_EQ(HwndGetText(updated), L"Vorlek|QQ群:226105372  V1.2");
  EXPECT_EQ(UninstallEntryText(L"DisplayVersion"), L"1.2");
  EXPECT_EQ(MakerRequestCount(std::string("/files/") + kSetupName), 1);
  PostMessageW(updated, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WindowWaitGone(updated, 10s));

  // Asked to, the uninstaller takes the settings too, and the installer Vorlek downloaded.
  ASSERT_TRUE(UninstallSilently(true));
  EXPECT_FALSE(FileExists(InstallFolder())) << "left: " << FolderFileNames(InstallFolder()).size() << " files";
}

TEST_F(Release, NextReleaseSignedByAnotherKeyIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Install(L"1.1"));
  const auto setup = FileReadBytes(TestReleaseSetup(L"1.2", L"other-signer"));
  ASSERT_TRUE(setup) << "make the test releases with scripts/test-releases.sh";
  UploadMakerFile(kSetupName, *setup);
  SetVersionFile(Offer(MakerUrl(std::string("/files/") + kSetupName)));

  Process vorlek = ProcessLaunch(InstalledProgram());
  ASSERT_EQ(AnswerVorlekBox(vorlek.Pid(), IDOK, 30s), Widen(kOfferMessage));
  EXPECT_EQ(AnswerVorlekBox(vorlek.Pid(), IDOK, 60s), kDownloadError);
  HWND form = WindowWait({.cls = kVorlekClass, .pid = vorlek.Pid(), .visible_only = true}, 30s);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(HwndGetText(form), L"Vorlek|QQ群:226105372  V1.1");
  EXPECT_EQ(UninstallEntryText(L"DisplayVersion"), L"1.1");
  EXPECT_FALSE(FileExists(InstallFolder() + L"\\" + Widen(kSetupName)));
}

}  // namespace
}  // namespace e2e
