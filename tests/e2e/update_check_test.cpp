// The update check at start-up against the stand-in maker site: the version file decides whether a
// newer version is offered; an offered installer is downloaded into Vorlek's folder and started
// only when it carries the pinned publisher's valid signature, and then Vorlek ends unseen.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/maker_site.h"
#include "support/vorlek_test.h"

namespace e2e {
namespace {

constexpr wchar_t kDownloadError[] = L"新版本下载错误";
const std::string kInstallerName = "VorlekSetup.exe";
const std::string kOfferMessage = "发现新版本 1.2，是否现在更新？";

std::string Offer(const std::string& number, const std::string& message, const std::string& address) {
  return "*" + number + "@" + message + "@" + address + "*";
}

// Files a download left in a folder: the partial and unchecked ones Vorlek writes first.
std::vector<std::wstring> DownloadLeftovers(const std::wstring& folder) {
  std::vector<std::wstring> found;
  for (const wchar_t* pattern : {L"*.download", L"*.part"}) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(PathJoin(folder, pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) continue;
    do found.push_back(data.cFileName);
    while (FindNextFileW(search, &data));
    FindClose(search);
  }
  return found;
}

// The texts of the message boxes a process has open, for failure messages.
std::wstring OpenBoxTexts(DWORD pid) {
  std::wstring texts;
  for (HWND box : DialogsFind(L"Vorlek", pid)) texts += L"[" + MessageBoxText(box) + L"]";
  return texts;
}

class UpdateCheck : public VorlekTest {
 protected:
  // Starts Vorlek without waiting for its window: the update question comes first. The real worker
  // is beside it, so no recorder log setting reaches the installer, which logs beside itself.
  void StartVorlek(const wchar_t* scratch) {
    app_ = VorlekStart(scratch, {.worker = WorkerKind::Real, .waitForWindow = false});
    ASSERT_TRUE(app_.process);
  }
  std::wstring InstallerPath() const { return PathJoin(app_.folder, Widen(kInstallerName)); }
  std::wstring InstallerLog() const { return InstallerPath() + L".log"; }
  HWND WaitForForm() const {
    return WindowWait({.cls = kVorlekClass, .pid = app_.process.Pid(), .visible_only = true}, 30s);
  }
};

// Version files that offer nothing: the window opens without any question. Which files offer an
// update is the ReadUpdateOffer table's matter (versions, rounding, missing fields and markers);
// here the window has to reach that rule with the reply as fetched.
TEST_F(UpdateCheck, NoQuestionUnlessANewerCompleteOfferIsMade) {
  const std::string address = MakerUrl("/files/" + kInstallerName);
  const std::string cases[] = {
      Offer("1100", kOfferMessage, address),  // the running version
      // A reply of 256 bytes or more is kept exactly as sent: blanks around it hide the markers.
      "  " + Offer("1101", std::string(300, 'x'), address) + "  ",
  };
  for (const std::string& version : cases) {
    SetVersionFile(version);
    StartVorlek(L"update-none");
    EXPECT_NE(WaitForForm(), nullptr) << version;
    EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty()) << version;
    ProcessTerminate(app_.process);
  }
}

// The version file is read whole whatever its length, and a short one is trimmed of blanks.
TEST_F(UpdateCheck, VersionFileIsReadWholeAndShortOnesTrimmed) {
  std::string longMessage;
  for (int i = 0; i < 120; ++i) longMessage += "新版本" + std::to_string(i);
  const std::string address = MakerUrl("/files/" + kInstallerName);
  const std::pair<std::string, std::string> cases[] = {
      {"  " + Offer("1101", kOfferMessage, address) + "  ", kOfferMessage},
      {Offer("1101", longMessage, address), longMessage},
  };
  for (const auto& [version, message] : cases) {
    SetVersionFile(version);
    StartVorlek(L"update-read");
    EXPECT_EQ(AnswerVorlekBox(app_.process.Pid(), IDCANCEL, 30s), Widen(message));
    EXPECT_NE(WaitForForm(), nullptr);
    ProcessTerminate(app_.process);
  }
}

TEST_F(UpdateCheck, CancelStartsNormallyWithoutDownloading) {
  UploadMakerFile(kInstallerName, *FileReadBytes(BuildPath(L"tests\\e2e\\installers\\good-sha256.exe")));
  SetVersionFile(Offer("1101", kOfferMessage, MakerUrl("/files/" + kInstallerName)));
  StartVorlek(L"update-cancel");
  EXPECT_EQ(AnswerVorlekBox(app_.process.Pid(), IDCANCEL, 30s), Widen(kOfferMessage));
  EXPECT_NE(WaitForForm(), nullptr);
  EXPECT_EQ(MakerRequestCount("/files/" + kInstallerName), 0);
  EXPECT_FALSE(FileExists(InstallerPath()));
}

TEST_F(UpdateCheck, AddressWithoutSlashOffersButDoesNothingAfterOk) {
  SetVersionFile(Offer("1200", kOfferMessage, "VorlekSetup.exe"));
  StartVorlek(L"update-noslash");
  EXPECT_EQ(AnswerVorlekBox(app_.process.Pid(), IDOK, 30s), Widen(kOfferMessage));
  EXPECT_NE(WaitForForm(), nullptr);
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty());
}

// An offer may not name the program's own files, a device or anything but a plain "name.exe":
// nothing is downloaded, nothing in the folder changes and the window opens after OK. The names
// refused are the InstallerFileName table's (case, streams, other extensions, look-alikes); here
// one own file and one device prove the window refuses before it downloads.
TEST_F(UpdateCheck, OfferNamingOwnFilesOrDevicesIsRefused) {
  const std::string installer = *FileReadBytes(BuildPath(L"tests\\e2e\\installers\\good-sha256.exe"));
  for (const std::string name : {"Sarvik.exe", "NUL.exe"}) {
    UploadMakerFile(name, installer);
    SetVersionFile(Offer("1101", kOfferMessage, MakerUrl("/files/" + name)));
    StartVorlek(L"update-names");
    const std::wstring worker = PathJoin(app_.folder, L"Sarvik.exe");
    const std::optional<std::string> workerBefore = FileReadBytes(worker);
    ASSERT_TRUE(workerBefore.has_value());
    EXPECT_EQ(AnswerVorlekBox(app_.process.Pid(), IDOK, 30s), Widen(kOfferMessage)) << name;
    EXPECT_NE(WaitForForm(), nullptr) << name;
    EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty()) << name;
    EXPECT_EQ(MakerRequestCount("/files/" + name), 0) << name;
    EXPECT_TRUE(FileReadBytes(worker) == workerBefore) << name << ": the worker was replaced";
    EXPECT_TRUE(DownloadLeftovers(app_.folder).empty()) << name;
    EXPECT_FALSE(FileExists(PathJoin(app_.folder, L"Sarvik.exe.log"))) << name << ": the download ran";
    ProcessTerminate(app_.process);
  }
}

// A download is checked in a file of its own: a refused one never lands on a file of that name.
TEST_F(UpdateCheck, RefusedDownloadLeavesAnExistingFileAlone) {
  UploadMakerFile(kInstallerName, *FileReadBytes(BuildPath(L"tests\\e2e\\installers\\tampered.exe")));
  SetVersionFile(Offer("1101", kOfferMessage, MakerUrl("/files/" + kInstallerName)));
  StartVorlek(L"update-existing");
  const std::string previous = "the installer of the last update";
  ASSERT_TRUE(FileWriteBytes(InstallerPath(), previous));
  ASSERT_EQ(AnswerVorlekBox(app_.process.Pid(), IDOK, 30s), Widen(kOfferMessage));
  EXPECT_EQ(AnswerVorlekBox(app_.process.Pid(), IDOK, 30s), kDownloadError);
  EXPECT_NE(WaitForForm(), nullptr);
  EXPECT_EQ(MakerRequestCount("/files/" + kInstallerName), 1);
  EXPECT_EQ(FileReadBytes(InstallerPath()), std::optional<std::string>(previous));
  EXPECT_TRUE(DownloadLeftovers(app_.folder).empty());
}

struct InstallerCase {
  const char* name;
  const wchar_t* file;  // under tests\e2e\installers of the build; nullptr: nothing to download
  bool started;
};

class UpdateInstaller : public UpdateCheck, public testing::WithParamInterface<InstallerCase> {};

TEST_P(UpdateInstaller, OnlyThePublishersIntactInstallerRuns) {
  const InstallerCase& c = GetParam();
  if (c.file) {
    const auto bytes = FileReadBytes(BuildPath(std::wstring(L"tests\\e2e\\installers\\") + c.file));
    ASSERT_TRUE(bytes.has_value()) << "test installer missing; is osslsigncode installed?";
    UploadMakerFile(kInstallerName, *bytes);
  }
  SetVersionFile(Offer("1101", kOfferMessage, MakerUrl("/files/" + kInstallerName)));
  const int startHits = MakerRequestCount("/mirtel/tj2.html");
  StartVorlek(L"update-installer");
  ASSERT_EQ(AnswerVorlekBox(app_.process.Pid(), IDOK, 30s), Widen(kOfferMessage));

  if (c.started) {
    // Vorlek ends at once, and its window is never shown on the way.
    bool shown = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
          shown = shown || WindowFind({.cls = kVorlekClass, .pid = app_.process.Pid(), .visible_only = true});
          return !ProcessIsRunning(app_.process);
        },
        60s))
        << "Vorlek still runs; its boxes: " << Narrow(OpenBoxTexts(app_.process.Pid()));
    EXPECT_FALSE(shown);
    EXPECT_EQ(ProcessExitCode(app_.process), 0u);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(InstallerLog()); }, 10s)) << "the installer was not started";
    const std::string log = *FileReadBytes(InstallerLog());
    EXPECT_NE(log.find(Narrow(InstallerPath())), std::string::npos) << log;
    EXPECT_TRUE(FileExists(InstallerPath()));
    EXPECT_EQ(MakerRequestCount("/mirtel/tj2.html"), startHits) << "an ending start-up made its statistics hit";
  } else {
    EXPECT_EQ(AnswerVorlekBox(app_.process.Pid(), IDOK, 30s), kDownloadError);
    EXPECT_NE(WaitForForm(), nullptr);
    // A served installer was fetched once (a refusal is no reason to retry) and then removed; a
    // missing one was tried six times.
    EXPECT_EQ(MakerRequestCount("/files/" + kInstallerName), c.file ? 1 : 6);
    EXPECT_FALSE(FileExists(InstallerPath())) << "a refused installer was left in Vorlek's folder";
    EXPECT_TRUE(DownloadLeftovers(app_.folder).empty()) << Narrow(DownloadLeftovers(app_.folder).front());
    SleepPumping(500ms);
    EXPECT_FALSE(FileExists(InstallerLog())) << "a refused installer ran";
  }
}

INSTANTIATE_TEST_SUITE_P(Installers, UpdateInstaller,
                         testing::Values(InstallerCase{"SignedSha256", L"good-sha256.exe", true},
                                         InstallerCase{"SignedSha1", L"good-sha1.exe", true},
                                         InstallerCase{"Unsigned", L"unsigned.exe", false},
                                         InstallerCase{"TamperedAfterSigning", L"tampered.exe", false},
                                         InstallerCase{"SignedByAnotherCertificate", L"other-signer.exe", false},
                                         // Signed by the publisher, with foreign bytes in the certificate table that no
                                         // hash covers.
                                         InstallerCase{"SlackInCertificateTable", L"table-slack.exe", false},
                                         InstallerCase{"JunkInsideCertificateEntry", L"table-in-entry.exe", false},
                                         InstallerCase{"SecondCertificateEntry", L"table-second-entry.exe", false},
                                         InstallerCase{"DownloadFails", nullptr, false}),
                         [](const testing::TestParamInfo<InstallerCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e
