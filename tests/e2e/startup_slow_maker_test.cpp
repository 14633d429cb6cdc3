// Start-up against a maker site that is slow, silent, refusing or trickling: the window comes
// promptly all the same, with the built-in blacklist and no update question; the start-up
// statistics hit is still made. A site that answers in time is used exactly as before.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

#include "support/keyword_press.h"
#include "support/maker_site.h"
#include "support/vorlek_test.h"

namespace e2e {
namespace {

// Far above what start-up takes with any site (a few seconds), far below what it took when it
// waited for a slow site (a minute with both files at 30 s): a correctness bound, not a target.
constexpr auto kPromptWindow = 15s;

// A version file that offers an update and a blacklist that differs from the built-in one: were
// either read, the test would see it.
const std::string kOffer = "*1101@发现新版本，是否现在更新？@" + MakerUrl("/files/VorlekSetup.exe") + "*";
// Its first and last pieces carry the markers: "*" and "性爱*".
const std::string kServedBlacklist = "*@只在服务器上的词@性爱*";

// Resetting the sites afterwards also lets the connections they hold go.
class StartupMaker : public VorlekTest {
 protected:
  void SetUp() override {
    VorlekTest::SetUp();
    SetVersionFile(kOffer);
    SetBlacklistFile(kServedBlacklist);
  }
  // Starts Vorlek and returns how long its window took to show, or nothing when it did not.
  std::optional<milliseconds> StartTimed(const wchar_t* scratch) {
    const auto start = std::chrono::steady_clock::now();
    app_ = VorlekStart(scratch, {.worker = WorkerKind::Recorder, .waitForWindow = false});
    if (!app_.process) return std::nullopt;
    app_.form = WindowWait({.cls = kVorlekClass, .pid = app_.process.Pid(), .visible_only = true}, 90s);
    if (!app_.form) return std::nullopt;
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  }
};

struct SiteCase {
  const char* name;
  const char* mode;  // of both text files
};

class StartupWithoutAnswer : public StartupMaker, public testing::WithParamInterface<SiteCase> {};

TEST_P(StartupWithoutAnswer, WindowComesPromptlyWithBuiltInList) {
  SetMakerKnob("slow_ms", "30000");
  SetMakerKnob("ver_mode", GetParam().mode);
  SetMakerKnob("black_mode", GetParam().mode);
  const int startHits = MakerRequestCount("/mirtel/tj2.html");

  const std::optional<milliseconds> shown = StartTimed(L"startup-no-answer");
  ASSERT_TRUE(shown) << "the window never showed";
  EXPECT_LT(*shown, kPromptWindow) << "window after " << shown->count() << " ms";
  // Both files were asked for, and neither answer arrived in time: no question, the built-in list.
  EXPECT_GE(MakerRequestCount("/mirtel/ver.txt"), 1);
  EXPECT_GE(MakerRequestCount("/mirtel/black.txt"), 1);
  EXPECT_TRUE(DialogsFind(kVorlekTitle, app_.process.Pid()).empty()) << "an update question came";
  EXPECT_TRUE(WaitUntil([&] { return MakerRequestCount("/mirtel/tj2.html") == startHits + 1; }, 10s));
  EXPECT_TRUE(KeywordRefused(app_, L"性交"));               // built-in only
  EXPECT_FALSE(KeywordRefused(app_, L"只在服务器上的词"));  // served only
}

INSTANTIATE_TEST_SUITE_P(Sites, StartupWithoutAnswer,
                         testing::Values(SiteCase{"AnswersAfter30s", "slow"}, SiteCase{"Silent", "hang"},
                                         SiteCase{"ResetsTheConnection", "reset"},
                                         SiteCase{"TricklesAByteASecond", "trickle"}),
                         [](const testing::TestParamInfo<SiteCase>& info) { return std::string(info.param.name); });

// A site that is slow but answers within the limit is heard: its update question comes, and after
// Cancel the window opens with the served list.
TEST_F(StartupMaker, SiteThatAnswersInTimeIsUsedAsBefore) {
  SetMakerKnob("slow_ms", "400");
  SetMakerKnob("ver_mode", "slow");
  SetMakerKnob("black_mode", "slow");
  app_ = VorlekStart(L"startup-in-time", {.worker = WorkerKind::Recorder, .waitForWindow = false});
  ASSERT_TRUE(app_.process);
  EXPECT_EQ(AnswerVorlekBox(app_.process.Pid(), IDCANCEL, 20s), L"发现新版本，是否现在更新？");
  app_.form = WindowWait({.cls = kVorlekClass, .pid = app_.process.Pid(), .visible_only = true}, 20s);
  ASSERT_NE(app_.form, nullptr);
  EXPECT_TRUE(KeywordRefused(app_, L"只在服务器上的词"));
  EXPECT_FALSE(KeywordRefused(app_, L"性交"));  // the served list replaces the built-in one
}

}  // namespace
}  // namespace e2e
