// A real search, end to end: Vorlek starts Sarvik, Sarvik loads the stand-in torrent site's result
// pages through the browser layer and hands every row to Vorlek's list, page after page, until the
// pager ends or the time limit does.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "shared/browser.h"
#include "support/search_session.h"
#include "support/vorlek_test.h"

namespace e2e {
namespace {

// 36 torrents carry this word; at 12 a page they fill exactly three pages.
constexpr wchar_t kThreePageWord[] = L"样例";
constexpr int kThreePageSize = 12;
constexpr size_t kThreePageRows = 36;

class Search : public VorlekTest {
 protected:
  void SetUp() override {
    VorlekTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(L"search-flow"));
  }
};

void ExpectThreePagesInOrder(const SearchOutcome& outcome) {
  ASSERT_TRUE(outcome.finished) << DescribeRows(outcome.rows);
  ASSERT_EQ(outcome.rows.size(), kThreePageRows) << DescribeRows(outcome.rows);
  EXPECT_EQ(outcome.foundLabel, FoundCountText(kThreePageRows));
  std::set<std::wstring> hashes;
  for (const ListedRow& row : outcome.rows) {
    EXPECT_NE(row.title.find(kThreePageWord), std::wstring::npos) << row.title;
    EXPECT_EQ(RowFaults(row), L"") << row.title;
    hashes.insert(MagnetHash(row.magnet));
  }
  EXPECT_EQ(hashes.size(), kThreePageRows) << "a row arrived twice";
  // The site orders by date added, then info hash; pages read in order keep that order.
  EXPECT_TRUE(std::is_sorted(outcome.rows.begin(), outcome.rows.end(), [](const ListedRow& a, const ListedRow& b) {
    return std::tie(a.date, a.magnet) < std::tie(b.date, b.magnet);
  })) << DescribeRows(outcome.rows);
  // Every page was loaded once, and the pager of the third page ended the search.
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(SearchPageRequests(kThreePageWord, page), 1) << "page " << page;
  EXPECT_EQ(SearchPageRequests(kThreePageWord, 4), 0);
}

TEST_F(Search, EnterAndTheButtonBothSearchThreePagesInOrder) {
  for (SearchTrigger trigger : {SearchTrigger::EnterKey, SearchTrigger::Button}) {
    SCOPED_TRACE(trigger == SearchTrigger::EnterKey ? "Enter in the keyword box" : "button 搜索资源");
    SitesReset();
    ASSERT_TRUE(TorrentSiteSet("page_size=" + std::to_string(kThreePageSize)));
    SearchOutcome outcome = SearchRunToEnd(app_, kThreePageWord, trigger);
    ExpectThreePagesInOrder(outcome);
    EXPECT_EQ(HwndGetText(SearchButton()), L"搜索资源");
    if (trigger == SearchTrigger::Button) WindowSavePng(app_.form, L"search-three-pages.png");
  }
}

TEST_F(Search, WorkerWaitsInItsEndMarkerUntilTheBoxIsAnswered) {
  ASSERT_TRUE(TorrentSiteSet("page_size=40"));
  ASSERT_TRUE(SearchStart(app_, kThreePageWord, SearchTrigger::Button));
  HWND box = SearchWaitFinishedBox(app_, 60s);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(HwndGetText(SearchButton()), L"搜索资源");
  EXPECT_EQ(ListedRows(app_.ListView()).size(), kThreePageRows);
  // The worker's "ok" is a synchronous send: it is still inside it while the box is open.
  SleepPumping(1500ms);
  EXPECT_FALSE(ProcessIdsByImageName(kWorkerImage).empty()) << "the worker ended before the box was answered";
  ASSERT_TRUE(DialogPressButton(box, IDOK));
  EXPECT_TRUE(ProcessWaitGoneByImageName(kWorkerImage, 10s));
  EXPECT_EQ(HwndGetText(app_.FoundLabel()), FoundCountText(kThreePageRows));
}

// Any program on the desktop can post the browser layer's message to the worker: made-up tokens
// take nothing, and the search goes on to its end.
TEST_F(Search, WorkerIgnoresForgedCompletionMessages) {
  ASSERT_TRUE(TorrentSiteSet("page_size=" + std::to_string(kThreePageSize) + "&delay_ms=1500"));
  ASSERT_TRUE(SearchStart(app_, kThreePageWord, SearchTrigger::Button));
  std::vector<DWORD> workers;
  ASSERT_TRUE(WaitUntil([&] { return !(workers = ProcessIdsByImageName(kWorkerImage)).empty(); }, 10s));
  std::vector<HWND> windows;
  ASSERT_TRUE(WaitUntil([&] { return !(windows = WindowsFind({.pid = workers.front()})).empty(); }, 10s));
  for (HWND window : windows) {
    for (LPARAM forged : {LPARAM(1), LPARAM(0x10000), LPARAM(0x7FFE0000), LPARAM(-1), LPARAM(window)}) {
      for (WPARAM browser : {WPARAM(1), WPARAM(3), WPARAM(99)})
        EXPECT_TRUE(PostMessageW(window, kDocumentCompleteMessage, browser, forged));
    }
  }
  HWND box = SearchWaitFinishedBox(app_, 60s);
  ASSERT_NE(box, nullptr) << "the search did not end";
  EXPECT_EQ(ListedRows(app_.ListView()).size(), kThreePageRows);
  ASSERT_TRUE(DialogPressButton(box, IDOK));
  EXPECT_TRUE(ProcessWaitGoneByImageName(kWorkerImage, 10s));
}

TEST_F(Search, StopEndsTheWorkerAndKeepsTheRowsReceived) {
  // Each page takes two seconds, so the search is still running after its first page.
  ASSERT_TRUE(TorrentSiteSet("page_size=" + std::to_string(kThreePageSize) + "&delay_ms=2000"));
  ASSERT_TRUE(SearchStart(app_, kThreePageWord, SearchTrigger::Button));
  ASSERT_TRUE(WaitUntil([&] { return LvRowCount(app_.ListView()) >= kThreePageSize; }, 30s));
  HWND stop = app_.Button(L"停止搜索");
  ASSERT_NE(stop, nullptr);
  ASSERT_TRUE(ButtonClick(stop));
  EXPECT_TRUE(ProcessWaitGoneByImageName(kWorkerImage, 10s));
  EXPECT_TRUE(HwndWaitText(SearchButton(), L"搜索资源", 5s));
  // Longer than a page takes: nothing more arrives, and no end box comes.
  SleepPumping(3000ms);
  std::vector<ListedRow> rows = ListedRows(app_.ListView());
  EXPECT_EQ(rows.size(), size_t(kThreePageSize)) << DescribeRows(rows);
  EXPECT_EQ(HwndGetText(app_.FoundLabel()), FoundCountText(kThreePageSize));
  EXPECT_EQ(SearchWaitFinishedBox(app_, 0ms), nullptr);
}

TEST_F(Search, RefusedKeywordsStartNoWorker) {
  struct Case {
    const wchar_t* keyword;
    const wchar_t* message;
    bool listKept;
  };
  const Case cases[] = {
      {L"买枪支弹药", L"搜索的关键词包含非法字符!", true},  // holds a piece of the maker's blacklist
      {L"", L"输入关键词再继续！", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "keyword '" << Narrow(c.keyword) << "'");
    SearchOutcome first = SearchRunToEnd(app_, L"红楼梦");
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.rows.size(), 3u);
    ASSERT_TRUE(SearchStart(app_, c.keyword, SearchTrigger::EnterKey));
    HWND box = DialogWait(kVorlekTitle, app_.process.Pid(), 10s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), c.message);
    EXPECT_TRUE(ProcessIdsByImageName(kWorkerImage).empty());
    EXPECT_EQ(LvRowCount(app_.ListView()), c.listKept ? 3 : 0);
    EXPECT_TRUE(DialogPressButton(box, IDOK));
    EXPECT_EQ(HwndGetText(SearchButton()), L"搜索资源");
  }
}

// The suite's one wait for the search worker's 60-second limit: it covers the limit end to end,
// from the worker's "ok" after 60 s to its end once the box is answered.
TEST_F(Search, PageThatNeverCompletesIsEndedByTheTimeLimit) {
  // Page 2 sends half its body and holds the connection: only the 60-second limit ends the search.
  ASSERT_TRUE(TorrentSiteSet("page_size=" + std::to_string(kThreePageSize) + "&stall_page=2"));
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(SearchStart(app_, kThreePageWord, SearchTrigger::Button));
  HWND box = SearchWaitFinishedBox(app_, 100s);
  auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_NE(box, nullptr);
  // Measured from the press, which comes before the worker's start: the limit cannot end sooner.
  EXPECT_GE(elapsed, 59s);
  std::vector<ListedRow> rows = ListedRows(app_.ListView());
  EXPECT_EQ(rows.size(), size_t(kThreePageSize)) << DescribeRows(rows);
  EXPECT_EQ(SearchPageRequests(kThreePageWord, 2), 1);
  EXPECT_TRUE(DialogPressButton(box, IDOK));
  EXPECT_TRUE(ProcessWaitGoneByImageName(kWorkerImage, 10s));
}

}  // namespace
}  // namespace e2e
