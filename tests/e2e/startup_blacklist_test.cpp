// Start-up against the maker site's keyword blacklist: the list it serves (in either encoding),
// one marked at one end only, and the built-in list whenever the reply is missing or unmarked.
#include <windows.h>

#include <gtest/gtest.h>

#include "main/form.h"
#include "support/keyword_press.h"
#include "support/maker_site.h"
#include "support/standin_sites.h"
#include "support/vorlek_app.h"

namespace e2e {
namespace {

struct KeywordCase {
  const wchar_t* keyword;
  bool refused;
};

struct BlacklistCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> knobs;
  const char* body;  // nullptr: the stand-in's own list
  std::vector<KeywordCase> keywords;
};

class StartupBlacklist : public testing::TestWithParam<BlacklistCase> {
 protected:
  void SetUp() override {
    KillHelperProcesses();
    SitesReset();
  }
  void TearDown() override {
    ProcessTerminate(app_.process);
    KillHelperProcesses();
    SitesReset();
  }
  VorlekApp app_;
};

TEST_P(StartupBlacklist, TheListInForceRefusesItsPieces) {
  const BlacklistCase& c = GetParam();
  for (const auto& [name, value] : c.knobs) SetMakerKnob(name, value);
  if (c.body) SetBlacklistFile(c.body);
  app_ = VorlekStart(L"startup-blacklist", {.worker = WorkerKind::Recorder});
  ASSERT_NE(app_.form, nullptr);
  for (const KeywordCase& k : c.keywords)
    EXPECT_EQ(KeywordRefused(app_, k.keyword), k.refused) << Utf8FromWide(k.keyword);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, StartupBlacklist,
    testing::Values(
        // Nothing usable from the maker: the window still opens, with the built-in list.
        BlacklistCase{"MakerFilesMissing", {{"black_mode", "missing"}, {"ver_mode", "missing"}}, nullptr,
                      {{L"枪支", true}, {L"买假币", true}, {L"性交", true}, {L"电影", false}}},
        // The served list is in force, markers and all: its last piece is "性交*", so "性交" alone
        // passes where the built-in list would refuse it.
        BlacklistCase{"ServedInGbk", {{"text_charset", "gbk"}}, nullptr,
                      {{L"枪支", true}, {L"性交", false}, {L"性交*", true}, {L"电影", false}}},
        BlacklistCase{"ServedInUtf8", {{"text_charset", "utf-8"}}, nullptr,
                      {{L"枪支", true}, {L"性交", false}, {L"*露点", true}, {L"电影", false}}},
        // The marker at one end is enough; it stays part of the first piece.
        BlacklistCase{"LeadingMarkerOnly", {}, "*测试词@abc", {{L"x*测试词", true}, {L"测试词", false}, {L"abc", true}, {L"枪支", false}}},
        BlacklistCase{"TrailingMarkerOnly", {}, "abc@测试词*", {{L"abc", true}, {L"测试词*", true}, {L"测试词", false}}},
        BlacklistCase{"UnmarkedReplyIsIgnored", {}, "abc@测试词", {{L"枪支", true}, {L"abc", false}}},
        BlacklistCase{"SingleMarker", {}, "*", {{L"a*b", true}, {L"枪支", false}}}),
    [](const testing::TestParamInfo<BlacklistCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
