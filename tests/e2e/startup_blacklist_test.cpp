// Start-up against the maker site's keyword blacklist: the list it serves (in either encoding) is
// in force, and the built-in list when there is none. Which replies count as a list and which
// keywords a list refuses (markers at one end, an unmarked reply, a lone marker) are the core's
// rules, checked by the AcceptBlacklist and KeywordIsForbidden tables; here the window has to
// fetch, decode and use the list.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/keyword_press.h"
#include "support/maker_site.h"
#include "support/vorlek_test.h"

namespace e2e {
namespace {

struct KeywordCase {
  const wchar_t* keyword;
  bool refused;
};

struct BlacklistCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> knobs;
  std::vector<KeywordCase> keywords;
};

class StartupBlacklist : public VorlekTest, public testing::WithParamInterface<BlacklistCase> {};

TEST_P(StartupBlacklist, TheListInForceRefusesItsPieces) {
  const BlacklistCase& c = GetParam();
  for (const auto& [name, value] : c.knobs) SetMakerKnob(name, value);
  ASSERT_NO_FATAL_FAILURE(StartApp(L"startup-blacklist", {.worker = WorkerKind::Recorder}));
  for (const KeywordCase& k : c.keywords) EXPECT_EQ(KeywordRefused(app_, k.keyword), k.refused) << Narrow(k.keyword);
}

INSTANTIATE_TEST_SUITE_P(Lists, StartupBlacklist,
                         testing::Values(
                             // Nothing usable from the maker: the window still opens, with the built-in list.
                             BlacklistCase{"MakerFilesMissing",
                                           {{"black_mode", "missing"}, {"ver_mode", "missing"}},
                                           {{L"枪支", true}, {L"买假币", true}, {L"性交", true}, {L"电影", false}}},
                             // The served list is in force, markers and all: its last piece is "性交*", so "性交" alone
                             // passes where the built-in list would refuse it.
                             BlacklistCase{"ServedInGbk",
                                           {{"text_charset", "gbk"}},
                                           {{L"枪支", true}, {L"性交", false}, {L"性交*", true}, {L"电影", false}}},
                             BlacklistCase{"ServedInUtf8",
                                           {{"text_charset", "utf-8"}},
                                           {{L"枪支", true}, {L"性交", false}, {L"*露点", true}, {L"电影", false}}}),
                         [](const testing::TestParamInfo<BlacklistCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e
