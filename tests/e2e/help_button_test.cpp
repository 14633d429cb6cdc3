// The help button opens the maker's help page in Internet Explorer, which is the recorder here.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/maker_site.h"
#include "support/recorded_internet_explorer.h"
#include "support/vorlek_test.h"

namespace e2e {
namespace {

class HelpButton : public VorlekTest {
 protected:
  void SetUp() override {
    VorlekTest::SetUp();
    ASSERT_TRUE(browser_.Ready());
  }
  RecordedInternetExplorer browser_;
};

TEST_F(HelpButton, OpensTheHelpPageInInternetExplorer) {
  ASSERT_NO_FATAL_FAILURE(StartApp(L"help-button"));
  ASSERT_TRUE(ButtonClick(app_.Button(L"帮助")));
  const std::string log = browser_.Log();
  ASSERT_FALSE(log.empty()) << "Internet Explorer was not started";
  const std::string address = MakerUrl("/mirtel/help.html");
  EXPECT_EQ(log.substr(log.size() - address.size() - 2), " " + address + "\n") << log;
  EXPECT_NE(log.find(Narrow(browser_.Program())), std::string::npos) << log;
  // One press, one start: the window stays, and no box of its own appears.
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty());
  EXPECT_TRUE(HwndIsVisible(app_.form));
}

}  // namespace
}  // namespace e2e
