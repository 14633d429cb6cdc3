// Searches that cannot start. A keyword too long for the worker's command line is refused as a
// forbidden one is: a message and the press's statistics hit, but no worker, the list and the
// caption as they were; keywords up to the limit start a search as any other. A worker program
// that cannot be started leaves the window idle, with a message. Where the limit lies (characters,
// not bytes; ASCII as Chinese; the command line's own length) is the SearchKeywordFits table's
// matter: here Chinese keywords, three bytes a character, take the window to either side of it.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/keyword_rules.h"
#include "support/maker_site.h"
#include "support/vorlek_test.h"

namespace e2e {
namespace {

const std::wstring kTooLong = L"搜索的关键词太长了，请不要超过 1000 个字！";

std::wstring Repeat(const std::wstring& piece, size_t times) {
  std::wstring text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

class SearchRefusal : public VorlekTest {
 protected:
  void SetUp() override {
    VorlekTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(L"search-refusal", {.worker = WorkerKind::Recorder}));
  }
};

TEST_F(SearchRefusal, LongKeywordsAreRefusedBeforeAnythingStarts) {
  static_assert(core::kMaxKeywordCharacters == 1000, "the message names the limit");
  // Two rows from an earlier search, which the refusals must leave in the list.
  const int hitsAtStart = MakerRequestCount("/mirtel/tj.html");
  const std::optional<core::WorkerCommand> first = StartRecordedSearch(app_, L"电影");
  ASSERT_TRUE(first);
  SendRow(first->searchHandles, {L"第一行", L"1 GB", L"magnet:?xt=urn:btih:1", L"thunder://1", L"2020-01-01", L"1"});
  SendRow(first->searchHandles, {L"第二行", L"2 GB", L"magnet:?xt=urn:btih:2", L"thunder://2", L"2020-01-02", L"2"});
  ASSERT_TRUE(ButtonClick(SearchButton()));  // stop
  ASSERT_TRUE(HwndWaitText(SearchButton(), L"搜索资源", 5s));
  // The start and the stop press each make a statistics hit, which travels on its own: both must
  // be counted before the refusals' presses are.
  ASSERT_TRUE(WaitUntil([&] { return MakerRequestCount("/mirtel/tj.html") == hitsAtStart + 2; }, 10s));
  const std::wstring label = HwndGetText(app_.FoundLabel());

  struct Case {
    const char* name;
    std::wstring keyword;
  };
  const Case cases[] = {
      {"Chinese, one past the limit", Repeat(L"词", 1001)},
      {"40,000 characters, more than a command line holds", Repeat(L"长", 40000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t startsBefore = RecordedWorkerCommandLines(app_).size();
    const int hitsBefore = MakerRequestCount("/mirtel/tj.html");
    HwndSetText(app_.KeywordBox(), c.keyword);
    ASSERT_EQ(HwndGetText(app_.KeywordBox()).size(), c.keyword.size()) << "the box did not take the keyword";
    ASSERT_TRUE(ButtonClick(SearchButton()));
    HWND box = DialogWait(kVorlekTitle, app_.process.Pid(), 10s);
    ASSERT_NE(box, nullptr) << "no message";
    EXPECT_EQ(MessageBoxText(box), kTooLong);
    if (c.keyword.size() == 40000) WindowSavePng(box, L"search-keyword-too-long.png");
    EXPECT_EQ(HwndGetText(SearchButton()), L"搜索资源");
    EXPECT_TRUE(DialogPressButton(box, IDOK));
    SleepPumping(500ms);
    EXPECT_EQ(HwndGetText(SearchButton()), L"搜索资源");
    EXPECT_EQ(LvRowCount(app_.ListView()), 2);
    EXPECT_EQ(HwndGetText(app_.FoundLabel()), label);
    EXPECT_EQ(RecordedWorkerCommandLines(app_).size(), startsBefore) << "a worker was started";
    // Every press of the search button counts, a refused one too.
    EXPECT_TRUE(WaitUntil([&] { return MakerRequestCount("/mirtel/tj.html") == hitsBefore + 1; }, 10s))
        << MakerRequestCount("/mirtel/tj.html") - hitsBefore << " statistics hits";
  }
}

TEST_F(SearchRefusal, KeywordAtTheLimitSearches) {
  const std::wstring keyword = Repeat(L"词", 1000);
  const std::optional<core::WorkerCommand> command = StartRecordedSearch(app_, keyword);
  ASSERT_TRUE(command) << "no worker started for " << keyword.size() << " characters";
  EXPECT_EQ(command->keyword, Narrow(keyword));
  EXPECT_TRUE(HwndWaitText(SearchButton(), L"停止搜索", 5s));
  ASSERT_TRUE(ButtonClick(SearchButton()));
  EXPECT_TRUE(HwndWaitText(SearchButton(), L"搜索资源", 5s));
}

TEST_F(SearchRefusal, MissingWorkerLeavesTheWindowIdle) {
  ASSERT_TRUE(FileDelete(app_.folder + L"\\Sarvik.exe"));
  HwndSetText(app_.KeywordBox(), L"电影");
  ASSERT_TRUE(ButtonClick(SearchButton()));
  HWND box = DialogWait(kVorlekTitle, app_.process.Pid(), 10s);
  ASSERT_NE(box, nullptr) << "no message";
  EXPECT_EQ(MessageBoxText(box), L"无法启动搜索程序 Sarvik.exe，请检查程序文件是否完整！");
  EXPECT_TRUE(DialogPressButton(box, IDOK));
  EXPECT_EQ(HwndGetText(SearchButton()), L"搜索资源");
  EXPECT_EQ(HwndGetText(app_.FoundLabel()), L"");
}

}  // namespace
}  // namespace e2e
