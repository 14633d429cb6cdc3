// The settings file beside the programs decides which sites they talk to: both programs obey it,
// and a value that cannot be used is named once at start-up and replaced by the built-in address.
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "support/maker_site.h"
#include "support/recorded_internet_explorer.h"
#include "support/relay_site.h"
#include "support/save_run.h"
#include "support/search_session.h"
#include "support/standin_sites.h"
#include "support/vorlek_test.h"

namespace e2e {
namespace {

using SiteSettings = VorlekTest;

int Asked(const std::vector<std::string>& requests, const std::string& target) {
  return int(std::count(requests.begin(), requests.end(), target));
}

TEST_F(SiteSettings, BothProgramsFollowTheSitesToAnotherPort) {
  RelaySite moved;
  ASSERT_NE(moved.Port(), 0);
  app_ = VorlekStart(L"settings-moved", {.settingsFile = "\xEF\xBB\xBF[sites]\r\nTorrentSite=" + moved.Root() +
                                                         "/bt2\r\nMakerSite=" + moved.Root() + "\r\n"});
  ASSERT_NE(app_.form, nullptr);
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty()) << "a valid settings file gave a message";

  const SearchOutcome outcome = SearchRunToEnd(app_, L"x264");
  EXPECT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.rows.empty());
  const std::vector<std::string> requests = moved.Requests();
  std::string all;
  for (const std::string& r : requests) all += r + "\n";
  // Vorlek's start-up and search press, and the worker's result page, all on the moved site…
  EXPECT_EQ(Asked(requests, "/mirtel/ver.txt"), 1) << all;
  EXPECT_EQ(Asked(requests, "/mirtel/black.txt"), 1) << all;
  EXPECT_EQ(Asked(requests, "/mirtel/tj.html"), 1) << all;
  EXPECT_EQ(Asked(requests, "/bt2/search/x264-first-asc-1"), 1) << all;
  // …which alone asked the stand-ins (it relays to them): nothing came to them directly.
  EXPECT_EQ(MakerRequestCount("/mirtel/ver.txt"), 1);
  EXPECT_EQ(SearchPageRequests(L"x264", 1), 1);
}

// The save button's client check offers the client's download page; with no client installed it
// opens that page in Internet Explorer (the recorder): the built-in address, not the unusable one.
// The stand-ins' counters start from zero, whatever the tests before asked of them.
class UnusableSettings : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    SitesReset();
  }
};

TEST_F(UnusableSettings, AreNamedOnceAndTheBuiltInAddressesUsed) {
  RecordedInternetExplorer browser;
  ASSERT_TRUE(browser.Ready());
  // UTF-16 with its byte order mark, as Notepad saves "Unicode".
  const std::wstring text = L"[sites]\r\nTorrentSite=http://127.0.0.1:18431/search\r\nMakerSite=" +
                            Widen(MakerUrl("")) + L"\r\nClientDownloadPage=pan.baidu.com/download\r\n";
  std::string utf16 = "\xFF\xFE";
  utf16.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  app_ = VorlekStart(L"settings-unusable", {.waitForWindow = false, .settingsFile = utf16});
  const std::wstring message = AnswerVorlekBox(app_.process.Pid(), IDOK, 30s);
  EXPECT_NE(message.find(L"TorrentSite"), std::wstring::npos) << Narrow(message);
  EXPECT_NE(message.find(L"“bt”"), std::wstring::npos) << Narrow(message);
  EXPECT_NE(message.find(L"ClientDownloadPage"), std::wstring::npos) << Narrow(message);
  EXPECT_NE(message.find(L"https://pan.baidu.com/download?from=header"), std::wstring::npos) << Narrow(message);
  EXPECT_EQ(message.find(L"MakerSite"), std::wstring::npos) << "a usable key was named";
  // One message, then the start-up goes on with the usable maker site.
  app_.form = WindowWait({.cls = kVorlekClass, .pid = app_.process.Pid(), .visible_only = true}, 30s);
  ASSERT_NE(app_.form, nullptr);
  EXPECT_TRUE(DialogsFind(L"Vorlek", app_.process.Pid()).empty());
  EXPECT_EQ(MakerRequestCount("/mirtel/ver.txt"), 1);

  AddRows(app_, {TestMagnet(1)});
  PressSave(app_);
  EXPECT_NE(AnswerBox(kClientBoxTitle, IDOK, app_.process.Pid()), L"");
  EXPECT_NE(browser.Log().find("https://pan.baidu.com/download?from=header"), std::string::npos) << browser.Log();
}

}  // namespace
}  // namespace e2e
