// The help button opens the maker's help page in Internet Explorer, which is the recorder here.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/maker_site.h"
#include "support/vorlek_app.h"

namespace e2e {
namespace {

class HelpButton : public testing::Test {
 protected:
  // Internet Explorer in the prefix is the recorder while the test runs; the prefix's own program
  // is put back afterwards.
  void SetUp() override {
    KillHelperProcesses();
    wchar_t folder[MAX_PATH] = {};
    GetEnvironmentVariableW(L"ProgramFiles", folder, MAX_PATH);
    program_ = std::wstring(folder) + L"\\Internet Explorer\\iexplore.exe";
    saved_ = program_ + L".vorlek-saved";
    log_ = program_ + L".log";
    FileDelete(log_);
    if (FileExists(program_) && !FileExists(saved_)) MoveFileW(program_.c_str(), saved_.c_str());
    ASSERT_TRUE(FileCopy(BuildPath(L"tests\\e2e\\recorder.exe"), program_));
  }
  void TearDown() override {
    ProcessTerminate(app_.process);
    KillHelperProcesses();
    if (FileExists(saved_)) {
      FileDelete(program_);
      MoveFileW(saved_.c_str(), program_.c_str());
    }
    FileDelete(log_);
  }
  std::wstring program_, saved_, log_;
  VorlekApp app_;
};

TEST_F(HelpButton, OpensTheHelpPageInInternetExplorer) {
  app_ = VorlekStart(L"help-button");
  ASSERT_NE(app_.form, nullptr);
  ASSERT_TRUE(ButtonClick(app_.Button(L"帮助")));
  std::string log;
  ASSERT_TRUE(WaitUntil([&] { return !(log = FileReadBytes(log_).value_or("")).empty(); }, 10s))
      << "Internet Explorer was not started";
  const std::string address = MakerUrl("/mirtel/help.html");
  EXPECT_EQ(log.substr(log.size() - address.size() - 2), " " + address + "\n") << log;
  EXPECT_NE(log.find(Utf8FromWide(program_)), std::string::npos) << log;
  // One press, one start: the window stays, and no box of its own appears.
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty());
  EXPECT_TRUE(HwndIsVisible(app_.form));
}

}  // namespace
}  // namespace e2e
