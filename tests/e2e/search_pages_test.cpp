// Result pages as the stand-in torrent site varies them: other encodings, sloppy markup, items the
// reader must pass over, a result titled "ok", and keywords that must stay one part of the address.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/search_session.h"
#include "support/standin_sites.h"

namespace e2e {
namespace {

// 17 results: two pages at the default page size, Chinese and English titles.
constexpr wchar_t kTwoPageWord[] = L"x264";

class SearchPages : public testing::Test {
 protected:
  void SetUp() override {
    KillHelperProcesses();
    SitesReset();
    app_ = VorlekStart(L"search-pages");
    ASSERT_NE(app_.form, nullptr);
  }
  void TearDown() override {
    SitesReset();
    ProcessTerminate(app_.process);
    KillHelperProcesses();
  }
  VorlekApp app_;
};

// Every variant must read to exactly the rows of the clean UTF-8 page.
TEST_F(SearchPages, VariantsReadLikeTheCleanPage) {
  SearchOutcome clean = SearchRunToEnd(app_, kTwoPageWord);
  ASSERT_TRUE(clean.finished);
  ASSERT_EQ(clean.rows.size(), 17u) << DescribeRows(clean.rows);
  for (const ListedRow& row : clean.rows) EXPECT_EQ(RowFaults(row), L"") << row.title;

  const char* variants[] = {
      "charset=gbk",         // GBK, named by the header and the meta
      "charset=gbk-meta",    // named by the meta only
      "charset=gbk-header",  // named by the header only
      "malformed=1",         // unquoted attributes, misnested and unclosed tags, bare "&"
      "extra_class=1",       // items whose class is "search-item extra" are no result items
      "huge_kb=600",         // a large block of links before the items
  };
  for (const char* knobs : variants) {
    SCOPED_TRACE(knobs);
    SitesReset();
    ASSERT_TRUE(TorrentSiteSet(knobs));
    SearchOutcome outcome = SearchRunToEnd(app_, kTwoPageWord);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.rows, clean.rows) << DescribeRows(outcome.rows);
    EXPECT_EQ(outcome.foundLabel, FoundCountText(clean.rows.size()));
  }
}

TEST_F(SearchPages, ResultTitledOkIsCommittedAsAnOrdinaryRow) {
  SearchOutcome clean = SearchRunToEnd(app_, L"红楼梦");
  ASSERT_TRUE(clean.finished);
  ASSERT_EQ(clean.rows.size(), 3u);

  ASSERT_TRUE(TorrentSiteSet("ok_item=1"));
  ASSERT_TRUE(SearchStart(app_, L"红楼梦", SearchTrigger::Button));
  HWND box = SearchWaitFinishedBox(app_, 60s);
  ASSERT_NE(box, nullptr);
  // The box came once, at the end: by then every row is in, the "ok" one first as on the page.
  std::vector<ListedRow> rows = ListedRows(app_.ListView());
  ASSERT_EQ(rows.size(), 4u) << DescribeRows(rows);
  EXPECT_EQ(rows[0].title, L"ok");
  EXPECT_EQ(MagnetHash(rows[0].magnet), std::wstring(39, L'0') + L"1");
  EXPECT_EQ(RowFaults(rows[0]), L"");
  EXPECT_EQ(std::vector<ListedRow>(rows.begin() + 1, rows.end()), clean.rows);
  EXPECT_EQ(HwndGetText(app_.FoundLabel()), FoundCountText(4));
  EXPECT_TRUE(DialogPressButton(box, IDOK));
  EXPECT_TRUE(ProcessWaitGoneByImageName(kWorkerImage, 10s));
  EXPECT_TRUE(DialogsFind(kVorlekTitle, app_.process.Pid()).empty()) << "a second box came";
}

// The keyword reaches the site whole, as one part of the address, however it is made up: the site
// is asked for exactly that keyword's first page, and it finds the keyword's rows.
TEST_F(SearchPages, KeywordReachesTheSiteAsOnePathSegment) {
  struct Case {
    const wchar_t* keyword;
    size_t rows;
  };
  const Case cases[] = {
      {L"红楼梦 样例", 3},              // Chinese and a blank
      {L"Mountain Crystal", 2},
      {L"样例@红楼梦/..#?%20", 0},      // "@", "/", "..", "#", "?" and an escape of its own
      {L"%E7%BA%A2%E6%A5%BC%E6%A2%A6", 0},  // an escape typed by the user is no escape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromWide(c.keyword));
    SitesControl(kTorrentSitePort, "reset_counts");
    SearchOutcome outcome = SearchRunToEnd(app_, c.keyword);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.rows.size(), c.rows) << DescribeRows(outcome.rows);
    EXPECT_EQ(SearchPageRequests(c.keyword, 1), 1);
  }
}

}  // namespace
}  // namespace e2e
