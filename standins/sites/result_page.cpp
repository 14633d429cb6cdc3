/*
 * Renders the search site's result page as one HTML string from ResultPageInput: header and search
 * form, optional filler, the result count, made-up and catalogue items, then the pager and footer.
 * The TorrentKnobs choose the variations: charset declaration, filler size, extra items, whether
 * there is a pager, and a trailing newline on the last page. "malformed" switches every piece to
 * sloppy markup (unquoted or single-quoted attributes, misnested or unclosed tags, upper-case
 * tags) that browsers still read as the same text. Titles highlight each keyword term regardless
 * of ASCII case, and links come from PagerHref, MagnetLink and ThunderLink.
 */
#include "standins/sites/result_page.h"

#include <algorithm>
#include <string_view>

#include "standins/sites/web_text.h"

namespace sites {

namespace {

// At most this many files are listed under an item, as such sites do.
constexpr size_t kListedFiles = 5;

struct FileLine {
  std::string path;
  int64_t length = 0;
};

// Splits "path\tlength" lines on newlines. A line without a tab gets length 0, a last line without
// a newline is still kept, an empty string gives no lines, and a length that is not a number makes
// stoll throw.
std::vector<FileLine> FileLines(const std::string& files) {
  std::vector<FileLine> lines;
  size_t at = 0;
  while (at < files.size()) {
    size_t end = files.find('\n', at);
    if (end == std::string::npos) end = files.size();
    const std::string line = files.substr(at, end - at);
    const size_t tab = line.find('\t');
    FileLine file;
    file.path = line.substr(0, tab);
    if (tab != std::string::npos) file.length = std::stoll(line.substr(tab + 1));
    lines.push_back(std::move(file));
    at = end + 1;
  }
  return lines;
}

// Splits at a code point boundary near the middle, for the misnested formatting of sloppy pages.
size_t MiddleBoundary(const std::string& text) {
  // Steps back over UTF-8 continuation bytes (10xxxxxx) so the split never cuts a character. For
  // "a长" (4 bytes) the middle, 2, is a continuation byte, so the split moves to 1.
  size_t middle = text.size() / 2;
  while (middle > 0 && (static_cast<unsigned char>(text[middle]) & 0xC0) == 0x80) --middle;
  return middle;
}

std::string TitleMarkup(const CatalogueEntry& entry, const std::string& keyword, bool malformed) {
  const std::string href = "/bt/detail/" + entry.info_hash;
  // The well-formed title is escaped and highlighted; the malformed one below is escaped in two
  // halves without highlighting.
  if (!malformed)
    return "<div class=\"item-title\"><h3><a href=\"" + href + "\" target=\"_blank\">" +
           HighlightedTitle(entry.name, keyword) + "</a></h3></div>\n";
  // Misnested <b><i></b></i>: the adoption agency algorithm keeps the text as it is.
  const size_t middle = MiddleBoundary(entry.name);
  return "<DIV class='item-title'><H3><a href=" + href + " target=_blank><b>" +
         HtmlEscape(entry.name.substr(0, middle)) + "<i></b>" + HtmlEscape(entry.name.substr(middle)) +
         "</i></a></h3></div>\n";
}

std::string FileListMarkup(const CatalogueEntry& entry, bool malformed) {
  std::string out = "<div class=\"item-list\"><ul>";
  const std::vector<FileLine> files = FileLines(entry.files);
  // At most kListedFiles files are listed, followed by a "……" item when there are more.
  for (size_t i = 0; i < files.size() && i < kListedFiles; ++i) {
    out += "<li>" + HtmlEscape(files[i].path) + " " + HumanSize(files[i].length);
    out += malformed ? "\n" : "</li>";  // list items left open
  }
  if (files.size() > kListedFiles) out += "<li>……" + std::string(malformed ? "\n" : "</li>");
  return out + "</ul></div>\n";
}

std::string ItemMarkup(const CatalogueEntry& entry, const std::string& keyword, const std::string& item_class,
                       bool malformed) {
  const std::string magnet = MagnetLink(entry.info_hash);
  // A class with a space stays quoted even in malformed mode, because unquoted it would end at the
  // space.
  const bool unquoted = malformed && item_class.find(' ') == std::string::npos;
  std::string out = unquoted ? "<div class=" + item_class + ">\n" : "<div class=\"" + item_class + "\">\n";
  out += TitleMarkup(entry, keyword, malformed);
  out += FileListMarkup(entry, malformed);
  if (malformed) {
    // Stray table markup and an unclosed paragraph: a browser drops the former and closes the latter.
    out += "<div class=\"item-bar\"></td><p><span>文件大小：<b class=\"cpill yellow-pill\">" +
           HumanSize(entry.total_length) + "</b></span> <td><span>收录时间：<b class='cpill blue-pill'>" + entry.added +
           "</b></span> </tr><span>活跃热度：<B class=\"cpill yellow-pill\">" + std::to_string(entry.heat) +
           "</B></span>\n<a class=download href=" + magnet + ">磁力链接</a> <a class=\"download\" href=\"" +
           ThunderLink(magnet) + "\">迅雷下载</a>\n</div>\n</div>\n";
    return out;
  }
  out += "<div class=\"item-bar\"><span>文件大小：<b class=\"cpill yellow-pill\">" + HumanSize(entry.total_length) +
         "</b></span> <span>收录时间：<b class=\"cpill blue-pill\">" + entry.added +
         "</b></span> <span>活跃热度：<b class=\"cpill yellow-pill\">" + std::to_string(entry.heat) +
         "</b></span>\n<a class=\"download\" href=\"" + magnet + "\">磁力链接</a> <a class=\"download\" href=\"" +
         ThunderLink(magnet) + "\">迅雷下载</a>\n</div>\n</div>\n";
  return out;
}

// A made-up entry for the knobs' additional items; its hash is fixed so tests can recognise it.
CatalogueEntry MadeUpEntry(const std::string& title, const std::string& hash) {
  // Fixed 1 MiB size, one file, date and heat, so only title and hash differ between made-up
  // items.
  CatalogueEntry entry;
  entry.info_hash = hash;
  entry.name = title;
  entry.total_length = 1048576;
  entry.files = title + ".txt\t1048576\n";
  entry.added = "2020-02-02";
  entry.heat = 1;
  return entry;
}

std::string PagerMarkup(const ResultPageInput& input) {
  const bool malformed = input.knobs.malformed;
  // Malformed pages quote hrefs with single quotes.
  auto link = [&](int page, const std::string& text) {
    const std::string href = PagerHref(input.keyword, page);
    return malformed ? "<a href='" + href + "'>" + text + "</a>" : "<a href=\"" + href + "\">" + text + "</a>";
  };
  std::string out = "<div class=\"bottom-pager\">";
  // First and previous links appear only after page 1.
  if (input.page > 1) out += link(1, "首页") + " " + link(input.page - 1, "上一页") + " ";
  // Up to four page numbers before the current one, never below 1; page 7 lists 3 to 6.
  for (int page = std::max(1, input.page - 4); page < input.page; ++page) out += link(page, std::to_string(page)) + " ";
  out +=
      malformed ? "<SPAN>" + std::to_string(input.page) + "</SPAN>" : "<span>" + std::to_string(input.page) + "</span>";
  // Up to four following numbers, then next and last links. On the last page nothing follows
  // except a newline when pager_tail is set.
  if (input.page < input.page_count) {
    // The worker drops the closing span and one character, then takes the first link: the next page.
    for (int page = input.page + 1; page <= std::min(input.page_count, input.page + 4); ++page)
      out += " " + link(page, std::to_string(page));
    out += " " + link(input.page + 1, "下一页") + " " + link(input.page_count, "尾页");
  } else if (input.knobs.pager_tail) {
    out += "\n";
  }
  return out + "</div>\n";
}

std::string HugeFiller(int kilobytes) {
  std::string out = "<div class=\"hot-search\"><h4>热门搜索</h4>\n";
  const size_t wanted = static_cast<size_t>(kilobytes) * 1024;
  // Links are added until the text reaches kilobytes × 1024 bytes, so the last link and the
  // closing div push it past that size.
  for (int i = 1; out.size() < wanted; ++i) {
    const std::string word = "热门资源" + std::to_string(i);
    out += "<a href=\"/bt/search/" + PercentEncode(word) + "-first-asc-1\">" + word + "</a>\n";
  }
  return out + "</div>\n";
}

std::string MetaCharset(const std::string& charset) {
  // "gbk" and "gbk-meta" declare GBK in a meta tag, "gbk-header" writes no declaration, and any
  // other value declares UTF-8. The page text itself is not converted here.
  if (charset == "gbk" || charset == "gbk-meta")
    return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">\n";
  if (charset == "gbk-header") return "";
  return "<meta charset=\"utf-8\">\n";
}

}  // namespace

std::string PagerHref(const std::string& keyword, int page) {
  // Page 2 for a keyword gives "/search/<encoded keyword>-first-asc-2".
  return "/search/" + PercentEncode(keyword) + "-first-asc-" + std::to_string(page);
}

std::string MagnetLink(const std::string& info_hash) { return "magnet:?xt=urn:btih:" + AsciiLower(info_hash); }

std::string ThunderLink(const std::string& link) { return "thunder://" + Base64Encode("AA" + link + "ZZ"); }

// Matches each term against an ASCII-lowercased copy of the same byte length, marking the bytes of
// every occurrence, overlaps included. It then emits runs of equally marked bytes, escaped, with
// marked runs in <em>. "Ocean River" with "river" gives "Ocean <em>River</em>", and adjacent
// matches merge into one <em>.
std::string HighlightedTitle(const std::string& title, const std::string& keyword) {
  const std::string folded = AsciiLower(title);
  std::vector<bool> marked(title.size(), false);
  for (const std::string& term : SplitTerms(keyword)) {
    const std::string needle = AsciiLower(term);
    for (size_t at = folded.find(needle); at != std::string::npos; at = folded.find(needle, at + 1))
      std::fill(marked.begin() + at, marked.begin() + at + needle.size(), true);
  }
  std::string out;
  for (size_t i = 0; i < title.size();) {
    size_t end = i;
    while (end < title.size() && marked[end] == marked[i]) ++end;
    const std::string piece = HtmlEscape(std::string_view(title).substr(i, end - i));
    out += marked[i] ? "<em>" + piece + "</em>" : piece;
    i = end;
  }
  return out;
}

std::string RenderResultPage(const ResultPageInput& input) {
  const TorrentKnobs& knobs = input.knobs;
  // The escaped keyword serves the title and the input value; items get the raw keyword because
  // HighlightedTitle escapes on its own.
  const std::string keyword = HtmlEscape(input.keyword);
  std::string out = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n" + MetaCharset(knobs.charset) + "<title>" +
                    keyword + " - 第" + std::to_string(input.page) + "页 - BT磁力搜索</title>\n" +
                    "<link rel=\"stylesheet\" href=\"/bt/static/site.css\">\n</head>\n<body>\n";
  out +=
      "<div class=\"header\"><a class=\"logo\" href=\"/bt/\">BT磁力搜索</a>\n"
      "<form class=\"search-form\" action=\"/bt/search\" method=\"get\"><input type=\"text\" name=\"q\" value=\"" +
      keyword + "\"><button type=\"submit\">搜索</button></form></div>\n";
  if (knobs.huge_kb > 0) out += HugeFiller(knobs.huge_kb);
  out += "<div class=\"main\">\n<div class=\"search-statu\">找到约 <b>" + std::to_string(input.total) +
         "</b> 条结果，第 " + std::to_string(input.page) + "/" + std::to_string(input.page_count) + " 页</div>\n";

  // The "ok" item appears only on page 1, the extra-class item on every page, and both come before
  // the catalogue entries.
  if (knobs.ok_item && input.page == 1)
    out += ItemMarkup(MadeUpEntry("ok", "0000000000000000000000000000000000000001"), input.keyword, "search-item",
                      knobs.malformed);
  if (knobs.extra_class)
    out += ItemMarkup(MadeUpEntry("extra class item", "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"), input.keyword,
                      "search-item extra", knobs.malformed);
  for (const CatalogueEntry& entry : input.entries)
    out += ItemMarkup(entry, input.keyword, "search-item", knobs.malformed);

  if (!knobs.no_pager) out += PagerMarkup(input);
  out +=
      "</div>\n<div class=\"footer\"><a href=\"/bt/about\">关于我们</a> | <a href=\"/bt/dmca\">DMCA</a> | "
      "<a href=\"/bt/contact\">联系我们</a>\n<p>";
  // The malformed footer uses entities without semicolons and a bare '&', which browsers still
  // display.
  out += knobs.malformed ? "&copy 2024 BT磁力搜索 &nbsp 本站不存储任何资源 & 仅提供索引"
                         : "&copy; 2024 BT磁力搜索 本站不存储任何资源，仅提供索引";
  out += "</p></div>\n</body>\n</html>\n";
  return out;
}

}  // namespace sites
