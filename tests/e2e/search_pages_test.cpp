// Result pages as the stand-in torrent site varies them: other encodings, sloppy markup, items the
// reader must pass over, a result titled "ok", and keywords that must stay one part of the address.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/search_session.h"
#include "support/vorlek_test.h"

namespace e2e {
namespace {

// 17 results: two pages at the default page size, Chinese and English titles.
constexpr wchar_t kTwoPageWord[] = L"x264";

class SearchPages : public VorlekTest {
 protected:
  void SetUp() override {
    VorlekTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(L"search-pages"));
  }
};

// Every variant must read to exactly the rows of the clean UTF-8 page. The variants are those the
// worker's own layer handles: the encoding named by the reply's header or by the page, and a large
// reply. How the reader takes sloppy markup and items of another class is the ResultPageReader
// tests' matter, and which name wins where both header and page name one the Charset tests'.
TEST_F(SearchPages, VariantsReadLikeTheCleanPage) {
  SearchOutcome clean = SearchRunToEnd(app_, kTwoPageWord);
  ASSERT_TRUE(clean.finished);
  ASSERT_EQ(clean.rows.size(), 17u) << DescribeRows(clean.rows);
  for (const ListedRow& row : clean.rows) EXPECT_EQ(RowFaults(row), L"") << row.title;

  const char* variants[] = {
      "charset=gbk-meta",    // GBK, named by the meta only
      "charset=gbk-header",  // GBK, named by the header only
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
// is asked for exactly that keyword's first page, and it finds the keyword's rows. What each
// character becomes in the address is the EncodePathSegment table's matter; here a keyword of
// Chinese and a blank, and one of the characters that would give the address another structure,
// go from the box through the worker's command line to the site.
TEST_F(SearchPages, KeywordReachesTheSiteAsOnePathSegment) {
  struct Case {
    const wchar_t* keyword;
    size_t rows;
  };
  const Case cases[] = {
      {L"红楼梦 样例", 3},          // Chinese and a blank
      {L"样例@红楼梦/..#?%20", 0},  // "@", "/", "..", "#", "?" and an escape of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.keyword));
    SitesControl(kTorrentSitePort, "reset_counts");
    SearchOutcome outcome = SearchRunToEnd(app_, c.keyword);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.rows.size(), c.rows) << DescribeRows(outcome.rows);
    EXPECT_EQ(SearchPageRequests(c.keyword, 1), 1);
  }
}

}  // namespace
}  // namespace e2e
