// Rules of the stand-in sites that need no server: address parsing, escapes, the pager's shape,
// the conversion service's address.
#include <gtest/gtest.h>

#include "standins/sites/maker_site.h"
#include "standins/sites/result_page.h"
#include "standins/sites/torrent_site.h"
#include "standins/sites/web_text.h"

namespace {

// For invalid cases the keyword and page are not checked.
struct TargetCase {
  const char* target;
  bool valid;
  const char* keyword;
  int page;
};

TEST(SearchTarget, KeywordAndPageAreTakenFromTheRawTarget) {
  const TargetCase cases[] = {
      {"/bt/search/numbers-first-asc-1", true, "numbers", 1},
      {"/search/numbers-first-asc-12", true, "numbers", 12},
      {"/bt/search/a%2Fb%3Fc%23d-first-asc-2", true, "a/b?c#d", 2},
      {"/bt/search/a%2fb%3fc-first-asc-2", true, "a/b?c", 2},  // lowercase escapes
      {"/bt/search/..%20x%40y-first-asc-1", true, ".. x@y", 1},
      {"/bt/search/%E4%B8%AD%E6%96%87-first-asc-3", true, "中文", 3},
      {"/bt/search/中文 raw-first-asc-1", true, "中文 raw", 1},  // unescaped UTF-8
      {"/bt/search/what?-first-asc-1", true, "what?", 1},        // raw '?' sent as is
      {"/bt/search/x-first-asc-y-first-asc-4", true, "x-first-asc-y", 4},
      {"/bt/search/100%-first-asc-1", true, "100%", 1},  // a lone '%' stays
      {"/bt/search/-first-asc-1", true, "", 1},
      {"/bt/search/numbers-first-asc-0", false, "", 0},
      {"/bt/search/numbers-first-asc-", false, "", 0},
      {"/bt/search/numbers-first-asc-1x", false, "", 0},
      {"/bt/search/numbers", false, "", 0},
      {"/bt/other/numbers-first-asc-1", false, "", 0},
  };
  // ASSERT stops at the first target whose validity differs, since the later fields would be
  // meaningless.
  for (const TargetCase& c : cases) {
    const auto address = sites::ParseSearchTarget(c.target);
    ASSERT_EQ(address.has_value(), c.valid) << c.target;
    if (!c.valid) continue;
    EXPECT_EQ(address->keyword, c.keyword) << c.target;
    EXPECT_EQ(address->page, c.page) << c.target;
  }
}

TEST(SearchTarget, GbkKeywordsAreTakenToo) {
  const std::string gbk = sites::Utf8ToGbk("红楼梦");
  // Three characters of two bytes each.
  ASSERT_EQ(gbk.size(), 6u);
  // The GBK bytes are given both percent-escaped and raw, and both come back as UTF-8.
  const auto escaped = sites::ParseSearchTarget("/bt/search/" + sites::PercentEncode(gbk) + "-first-asc-2");
  ASSERT_TRUE(escaped);
  EXPECT_EQ(escaped->keyword, "红楼梦");
  const auto raw = sites::ParseSearchTarget("/bt/search/" + gbk + "-first-asc-1");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->keyword, "红楼梦");
  // Neither UTF-8 nor GBK: kept as it came.
  EXPECT_EQ(sites::ParseSearchTarget("/bt/search/%FF%FF-first-asc-1")->keyword, "\xFF\xFF");
}

TEST(WebText, Utf8Validity) {
  // Valid input includes a four-byte sequence; the invalid cases are a foreign encoding, an
  // overlong form, a surrogate and a truncated sequence.
  EXPECT_TRUE(sites::IsValidUtf8("plain 中文 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(sites::IsValidUtf8("\xBA\xEC"));      // GBK
  EXPECT_FALSE(sites::IsValidUtf8("\xC0\xAF"));      // overlong '/'
  EXPECT_FALSE(sites::IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(sites::IsValidUtf8("\xE4\xB8"));      // cut short
}

TEST(SearchTarget, PagerHrefsRoundTripEveryKeyword) {
  // "-first-asc-9" as a keyword checks that the page number is taken after the last separator, as
  // the "x-first-asc-y-first-asc-4" target case shows.
  for (const std::string keyword : {"a/b?c#d", "..", "x y", "a@b", "中文 关键词", "100%", "-first-asc-9"}) {
    const std::string href = sites::PagerHref(keyword, 7);
    // Offset 8 in the next check skips the "/search/" prefix itself.
    ASSERT_EQ(href.rfind("/search/", 0), 0u) << href;
    // The worker appends the href to the root address; only unreserved characters may stay raw.
    EXPECT_EQ(href.find_first_of(" ?#\"<>", 8), std::string::npos) << href;
    // "/bt" is prefixed because the parser expects the site's full target, as in the first cases
    // of the table above.
    const auto address = sites::ParseSearchTarget("/bt" + href);
    ASSERT_TRUE(address) << href;
    EXPECT_EQ(address->keyword, keyword);
    EXPECT_EQ(address->page, 7);
  }
}

TEST(WebText, HumanSizes) {
  // Units step by 1024 with one decimal. For example, 163783 / 1024 = 159.94 gives "159.9 KB", and
  // 434839491 / 1048576 = 414.69 gives "414.7 MB"; 1023 stays in bytes.
  const std::pair<int64_t, const char*> cases[] = {{0, "0 B"},
                                                   {6, "6 B"},
                                                   {1023, "1023 B"},
                                                   {1024, "1.0 KB"},
                                                   {163783, "159.9 KB"},
                                                   {434839491, "414.7 MB"},
                                                   {5490455272, "5.1 GB"},
                                                   {int64_t(3) << 40, "3.0 TB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(sites::HumanSize(bytes), text) << bytes;
}

TEST(WebText, DatesFromDays) {
  // Days counted from 1970-01-01; 19782 lands on a leap day.
  EXPECT_EQ(sites::DateFromDays(0), "1970-01-01");
  EXPECT_EQ(sites::DateFromDays(15340), "2012-01-01");
  EXPECT_EQ(sites::DateFromDays(19782), "2024-02-29");
}

// A character GBK lacks, or a broken UTF-8 byte, becomes a single '?'.
TEST(WebText, GbkConversionReplacesWhatGbkLacks) {
  EXPECT_EQ(sites::Utf8ToGbk("中a"),
            "\xD6\xD0"
            "a");
  EXPECT_EQ(sites::Utf8ToGbk("x\xF0\x9F\x98\x80y"), "x?y");  // an emoji
  EXPECT_EQ(sites::Utf8ToGbk("x\xFFy"), "x?y");              // broken UTF-8
}

TEST(ResultPage, MagnetAndThunderLinks) {
  // The prefix "magnet:?xt=urn:btih:" is 20 characters and the lowercased hash is 40, giving 60.
  const std::string magnet = sites::MagnetLink("D2474E86C95B19B8BCFDB92BC12C9D44667CFA36");
  EXPECT_EQ(magnet, "magnet:?xt=urn:btih:d2474e86c95b19b8bcfdb92bc12c9d44667cfa36");
  EXPECT_EQ(magnet.size(), 60u);
  // The link is wrapped in "AA" and "ZZ" before Base64; the one- and two-byte cases check '='
  // padding.
  EXPECT_EQ(sites::ThunderLink("ab"), "thunder://" + sites::Base64Encode("AAabZZ"));
  EXPECT_EQ(sites::Base64Encode("AAabZZ"), "QUFhYlpa");
  EXPECT_EQ(sites::Base64Encode("a"), "YQ==");
  EXPECT_EQ(sites::Base64Encode("ab"), "YWI=");
}

TEST(ResultPage, TitlesAreEscapedAndTermsEmphasised) {
  // Escaping and emphasis together: the match is case-insensitive, but the title's own case
  // ("Jerry") is kept inside <em>.
  EXPECT_EQ(sites::HighlightedTitle("Tom & <Jerry>", "jerry"), "Tom &amp; &lt;<em>Jerry</em>&gt;");
  // Each keyword term is wrapped wherever it occurs, in any order.
  EXPECT_EQ(sites::HighlightedTitle("lots-of-numbers", "NUMBERS of"), "lots-<em>of</em>-<em>numbers</em>");
  EXPECT_EQ(sites::HighlightedTitle("红楼梦.样例", "样例"), "红楼梦.<em>样例</em>");
  // An empty keyword only escapes the title.
  EXPECT_EQ(sites::HighlightedTitle("a\"b", ""), "a&quot;b");
}

// 26 is the length of the opening div tag. The result runs to the next "</div>", or is empty when
// the page has no pager.
std::string PagerOf(const std::string& page) {
  const size_t start = page.find("<div class=\"bottom-pager\">");
  if (start == std::string::npos) return "";
  const size_t inner = start + 26;
  return page.substr(inner, page.find("</div>", inner) - inner);
}

sites::ResultPageInput PageInput(int page, int page_count) {
  sites::ResultPageInput input;
  // The space in the keyword makes the pager hrefs show "%20".
  input.keyword = "a b";
  input.page = page;
  input.page_count = page_count;
  return input;
}

TEST(ResultPage, PagerPutsTheNextLinkRightAfterTheCurrentSpan) {
  // Page 2 of 3, so there are links both before and after the current span.
  const std::string middle = PagerOf(sites::RenderResultPage(PageInput(2, 3)));
  const size_t span_end = middle.find("</span>");
  ASSERT_NE(span_end, std::string::npos);
  // 7 is the length of "</span>"; exactly one space must separate the span from the next page's
  // link.
  EXPECT_EQ(middle.substr(span_end + 7, 1), " ");
  const std::string rest = middle.substr(span_end + 8);
  EXPECT_EQ(rest.rfind("<a href=\"/search/a%20b-first-asc-3\">", 0), 0u) << rest;
  EXPECT_NE(middle.find("<span>2</span>"), std::string::npos);
  // Earlier pages come before the span.
  EXPECT_LT(middle.find("/search/a%20b-first-asc-1"), span_end);
}

TEST(ResultPage, LastAndEmptyPagesEndAfterTheSpan) {
  // A single page has just its span, followed by the tail line break.
  EXPECT_EQ(PagerOf(sites::RenderResultPage(PageInput(1, 1))), "<span>1</span>\n");
  const std::string last = PagerOf(sites::RenderResultPage(PageInput(3, 3)));
  EXPECT_EQ(last.substr(last.find("</span>")), "</span>\n");

  sites::ResultPageInput bare = PageInput(3, 3);
  bare.knobs.pager_tail = false;
  // With pager_tail off, the pager text ends right at "</span>".
  const std::string tailless = PagerOf(sites::RenderResultPage(bare));
  EXPECT_EQ(tailless.substr(tailless.size() - 7), "</span>");

  sites::ResultPageInput none = PageInput(1, 2);
  none.knobs.no_pager = true;
  // no_pager drops the whole div, not just its links.
  EXPECT_EQ(sites::RenderResultPage(none).find("bottom-pager"), std::string::npos);
}

TEST(TorrentAddress, IsSeventyFiveCharactersForEveryHostThatFits) {
  const std::string hash = "D2474E86C95B19B8BCFDB92BC12C9D44667CFA36";
  // Hosts of different lengths all give the same total length, so the part after "/t" fills the
  // remaining space.
  for (const std::string host : {"127.0.0.1:18432", "localhost:80", "a", "127.0.0.1:8", "maker.example:801"}) {
    const auto address = sites::TorrentAddress(host, hash);
    ASSERT_TRUE(address) << host;
    EXPECT_EQ(address->size(), sites::kTorrentAddressLength) << *address;
    EXPECT_EQ(address->rfind("http://" + host + "/t", 0), 0u) << *address;
    // 49 is "/" plus the 40 lowercase hash characters plus ".torrent".
    EXPECT_EQ(address->substr(address->size() - 49), "/d2474e86c95b19b8bcfdb92bc12c9d44667cfa36.torrent");
  }
  EXPECT_EQ(*sites::TorrentAddress("127.0.0.1:18432", hash),
            "http://127.0.0.1:18432/t00/d2474e86c95b19b8bcfdb92bc12c9d44667cfa36.torrent");
  // 7 + 21 + 2 + 49 = 79 characters without any filler, more than 75, so no address is made.
  EXPECT_FALSE(sites::TorrentAddress("maker.localhost:18432", hash));
}

}  // namespace
