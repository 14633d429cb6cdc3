// The result page reader on saved pages, and the pager rule as a table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/result_page_reader.h"

namespace core {
namespace {

constexpr const char* kPageUrl = "http://127.0.0.1:18431/bt/search/word-first-asc-2";

html::Document LoadPage(const std::string& name) {
  std::ifstream in(std::string(VORLEK_TEST_DATA_DIR) + "/pages/" + name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(text.empty()) << name;
  return html::ParseDocument(text, kPageUrl);
}

// Records what the walk delivers and acts on the pager as the worker does: a navigation lets
// the walk go on, the end of the search ends it.
class RecordingVisitor : public ResultPageVisitor {
 public:
  bool OnResultRow(const ResultRow& row) override {
    events.push_back("row:" + row.slots[kSlotTitle]);
    rows.push_back(row);
    return true;
  }
  bool OnPager(std::string_view markup) override {
    decision = FollowNextPage(markup);
    events.push_back("pager");
    return decision.kind != PagerDecision::Kind::kEndSearch;
  }
  std::vector<ResultRow> rows;
  std::vector<std::string> events;
  PagerDecision decision;
};

ResultRow Row(std::string title, std::string size, std::string magnet, std::string thunder, std::string date,
              std::string heat) {
  return ResultRow{{title, size, magnet, thunder, date, heat}};
}

TEST(ResultPageReader, MiddlePageReadsEveryItemAndFollowsThePager) {
  html::Document page = LoadPage("middle_page.html");
  RecordingVisitor visitor;
  WalkResultPage(page, visitor);
  ASSERT_EQ(visitor.rows.size(), 4u);
  EXPECT_EQ(visitor.rows[0],
            Row("Big word Collection 2024", "1.2 GB", "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567",
                "thunder://QUFtYWduZXQ6P3h0PXVybjpidGloOjAxMjNaWg==", "2024-01-02", "123"));
  // No size span and no Thunder link: those slots stay empty, the row is still sent.
  EXPECT_EQ(visitor.rows[1],
            Row("word & friends", "", "magnet:?xt=urn:btih:89abcdef0123456789abcdef0123456789abcdef&dn=a%20b", "",
                "2023-12-31", "7"));
  // One address holding both words fills both link slots.
  EXPECT_EQ(visitor.rows[2].slots[kSlotMagnet], "magnet:?xt=urn:btih:aaaa&tr=thunder");
  EXPECT_EQ(visitor.rows[2].slots[kSlotThunder], "magnet:?xt=urn:btih:aaaa&tr=thunder");
  // The item after the pager is still read while the next page loads; its relative link resolves.
  EXPECT_EQ(visitor.rows[3].slots[kSlotTitle], "After the pager");
  EXPECT_EQ(visitor.rows[3].slots[kSlotHeat], "1");
  EXPECT_EQ(visitor.events, (std::vector<std::string>{"row:Big word Collection 2024", "row:word & friends",
                                                      "row:One link, both kinds", "pager", "row:After the pager"}));
  EXPECT_EQ(visitor.decision, (PagerDecision{PagerDecision::Kind::kNavigate, "/search/word-first-asc-3"}));
}

TEST(ResultPageReader, ItemWithASecondClassIsNotAnItem) {
  html::Document page = LoadPage("middle_page.html");
  RecordingVisitor visitor;
  WalkResultPage(page, visitor);
  for (const ResultRow& row : visitor.rows) EXPECT_NE(row.slots[kSlotTitle], "Marked twice, not an item");
}

TEST(ResultPageReader, LastPageEndsTheWalkAtThePager) {
  html::Document page = LoadPage("last_page.html");
  RecordingVisitor visitor;
  WalkResultPage(page, visitor);
  EXPECT_EQ(visitor.events, (std::vector<std::string>{"row:Last word", "pager"}));
  EXPECT_EQ(visitor.decision.kind, PagerDecision::Kind::kEndSearch);
  EXPECT_EQ(visitor.rows[0], Row("Last word", "800 MB", "magnet:?xt=urn:btih:cccc", "thunder://QUFtYWduZXQ6Y2NjY1pa",
                                 "2022-05-06", "55"));
}

TEST(ResultPageReader, MalformedPage) {
  html::Document page = LoadPage("malformed_page.html");
  RecordingVisitor visitor;
  WalkResultPage(page, visitor);
  ASSERT_EQ(visitor.rows.size(), 3u);
  // Misnested formatting still yields the browser's text; the unclosed size span holds the heat
  // span, so its last pill (the heat) overwrites the size; the href's blanks are trimmed.
  EXPECT_EQ(visitor.rows[0], Row("Unclosed formatting title", "99", "magnet:?xt=urn:btih:dddd", "", "", "99"));
  EXPECT_EQ(visitor.rows[1].slots[kSlotTitle], "Fine\n\nrow");
  EXPECT_EQ(visitor.rows[1].slots[kSlotThunder], "thunder://ZGRk");
  // The item whose "download" element has no link property is dropped; the walk goes on.
  EXPECT_EQ(visitor.rows[2].slots[kSlotTitle], "Kept after the dropped one");
  EXPECT_TRUE(visitor.events.size() == 3u);
}

// The torrent site stand-in's sloppy variant of a page: unquoted and single-quoted attributes,
// upper-case tags, misnested formatting in the title, list items left open, stray table tags and an
// unclosed paragraph in the item's bar, bare "&" in the footer. It reads to the clean page's rows
// and pager, as in a browser.
TEST(ResultPageReader, SloppyMarkupReadsLikeTheCleanPage) {
  const std::string clean =
      "<div class=\"search-item\">\n"
      "<div class=\"item-title\"><h3><a href=\"/bt/detail/ab12\" target=\"_blank\">Big <em>word</em> "
      "合集</a></h3></div>\n"
      "<div class=\"item-list\"><ul><li>a.mkv 1.2 GB</li><li>……</li></ul></div>\n"
      "<div class=\"item-bar\"><span>文件大小：<b class=\"cpill yellow-pill\">1.2 GB</b></span> "
      "<span>收录时间：<b class=\"cpill blue-pill\">2024-01-02</b></span> "
      "<span>活跃热度：<b class=\"cpill yellow-pill\">123</b></span>\n"
      "<a class=\"download\" href=\"magnet:?xt=urn:btih:ab12\">磁力链接</a> "
      "<a class=\"download\" href=\"thunder://QUFt\">迅雷下载</a>\n</div>\n</div>\n"
      "<div class=\"bottom-pager\"><a href=\"/search/word-first-asc-1\">1</a> <span>2</span> "
      "<a href=\"/search/word-first-asc-3\">3</a> <a href=\"/search/word-first-asc-3\">下一页</a></div>\n"
      "<div class=\"footer\">&copy; 2024 BT磁力搜索 本站不存储任何资源，仅提供索引</div>";
  const std::string sloppy =
      "<div class=search-item>\n"
      "<DIV class='item-title'><H3><a href=/bt/detail/ab12 target=_blank><b>Big wo<i></b>rd 合集</i></a></h3></div>\n"
      "<div class=\"item-list\"><ul><li>a.mkv 1.2 GB\n<li>……\n</ul></div>\n"
      "<div class=\"item-bar\"></td><p><span>文件大小：<b class=\"cpill yellow-pill\">1.2 GB</b></span> "
      "<td><span>收录时间：<b class='cpill blue-pill'>2024-01-02</b></span> </tr>"
      "<span>活跃热度：<B class=\"cpill yellow-pill\">123</B></span>\n"
      "<a class=download href=magnet:?xt=urn:btih:ab12>磁力链接</a> "
      "<a class=\"download\" href=\"thunder://QUFt\">迅雷下载</a>\n</div>\n</div>\n"
      "<div class=\"bottom-pager\"><a href='/search/word-first-asc-1'>1</a> <SPAN>2</SPAN> "
      "<a href='/search/word-first-asc-3'>3</a> <a href='/search/word-first-asc-3'>下一页</a></div>\n"
      "<div class=\"footer\">&copy 2024 BT磁力搜索 &nbsp 本站不存储任何资源 & 仅提供索引</div>";
  RecordingVisitor fromClean, fromSloppy;
  WalkResultPage(html::ParseDocument(clean, kPageUrl), fromClean);
  WalkResultPage(html::ParseDocument(sloppy, kPageUrl), fromSloppy);
  ASSERT_EQ(fromClean.rows.size(), 1u);
  EXPECT_EQ(fromClean.rows[0],
            Row("Big word 合集", "1.2 GB", "magnet:?xt=urn:btih:ab12", "thunder://QUFt", "2024-01-02", "123"));
  EXPECT_EQ(fromClean.decision, (PagerDecision{PagerDecision::Kind::kNavigate, "/search/word-first-asc-3"}));
  EXPECT_EQ(fromSloppy.rows, fromClean.rows);
  EXPECT_EQ(fromSloppy.events, fromClean.events);
  EXPECT_EQ(fromSloppy.decision, fromClean.decision);
}

TEST(ResultPageReader, VisitorCanStopTheWalkAtARow) {
  html::Document page = LoadPage("middle_page.html");
  struct StopAfterFirst : ResultPageVisitor {
    int rows = 0;
    bool OnResultRow(const ResultRow&) override { return ++rows < 1; }
    bool OnPager(std::string_view) override { return true; }
  } visitor;
  WalkResultPage(page, visitor);
  EXPECT_EQ(visitor.rows, 1);
}

TEST(ResultPageReader, PillsInNestedLabelledSpansAndRepeatedLabels) {
  html::Document page = html::ParseDocument(
      "<div class=search-item><span>文件大小<span>活跃热度<b class='cpill yellow-pill'>9</b></span></span>"
      "<span>文件大小<b class='cpill yellow-pill'>1</b><b class='cpill yellow-pill'>2</b></span></div>",
      kPageUrl);
  RecordingVisitor visitor;
  WalkResultPage(page, visitor);
  ASSERT_EQ(visitor.rows.size(), 1u);
  EXPECT_EQ(visitor.rows[0].slots[kSlotFileSize], "2");  // the later pill wins
  EXPECT_EQ(visitor.rows[0].slots[kSlotHeat], "9");
  EXPECT_EQ(visitor.rows[0].slots[kSlotTitle], "");
}

TEST(ResultPageReader, FollowNextPage) {
  using Kind = PagerDecision::Kind;
  struct Case {
    const char* markup;
    Kind kind;
    const char* address;
  } cases[] = {
      {"<a href=\"/search/w-first-asc-1\">1</a><span>2</span> <a href=\"/search/w-first-asc-3\">3</a>", Kind::kNavigate,
       "/search/w-first-asc-3"},
      // "</SPAN>" matches in any case, "href=" only in lower case: absent, it drops five characters.
      {"<SPAN>2</SPAN> <A HREF=\"/search/x\">3</A>", Kind::kNavigate, "EF="},
      {"<span>1</span> <a href=\"/search/\xE4\xB8\xAD\xE6\x96\x87-first-asc-2\">2</a>", Kind::kNavigate,
       "/search/\xE4\xB8\xAD\xE6\x96\x87-first-asc-2"},
      // The character dropped after the closing tag is one code point, not one byte.
      {"<span>1</span>\xE4\xB8\x8B<a href=\"/search/a\">", Kind::kNavigate, "/search/a"},
      {"<span>\xE7\xAC\xAC"
       "1\xE9\xA1\xB5</span> <a href='/search/q'>\xE4\xB8\x8B</a>\"",
       Kind::kNavigate, "/search/q'>\xE4\xB8\x8B</a>"},
      {"<a href=\"/search/a\">1</a>", Kind::kEndSearch, ""},                 // no "</span>" at all
      {"<a href=\"/search/a\">1</a><span>2</span>", Kind::kStop, ""},        // the tag ends the markup
      {"<a href=\"/search/a\">1</a><span>2</span> ", Kind::kEndSearch, ""},  // nothing after it
      {"<span>2</span> <a href=\"/other/3\">3</a>", Kind::kEndSearch, ""},   // no "/search/"
      {"<span>2</span> /search/ <b>\"</b>", Kind::kNavigate, "ch/ <b>"},     // no href=: 5 chars dropped
      {"<span>2</span> <a href=/search/3>3</a>", Kind::kEndSearch, ""},      // no quote
      {"<span>2</span> <a href=\"\">/search/</a>\"", Kind::kEndSearch, ""},  // empty address
      {"<span>2</span> /search/ href=", Kind::kStop, ""},                    // "href=" ends the text
  };
  for (const Case& c : cases) {
    PagerDecision decision = FollowNextPage(c.markup);
    EXPECT_EQ(decision.kind, c.kind) << c.markup;
    EXPECT_EQ(decision.address, c.address) << c.markup;
  }
}

TEST(ResultPageReader, OnlyAddressesWithBtAreRead) {
  EXPECT_TRUE(IsResultPageAddress("http://127.0.0.1:18431/bt/search/x-first-asc-1"));
  EXPECT_FALSE(IsResultPageAddress("about:blank"));
  EXPECT_FALSE(IsResultPageAddress("http://BT.example/"));
}

}  // namespace
}  // namespace core
