/*
 * Serves the torrent search site on top of the catalogue. A request whose raw target is a search
 * address, "/bt/search/<keyword>-first-asc-<page>" or "/search/...", is parsed into a keyword and
 * a page. The catalogue is then asked for that page, and the rendered page is sent back. The knobs
 * in the shared state are copied under its mutex for each request and decide whether the
 * connection is reset, delayed, GBK-encoded or stalled. Query-string searches redirect to a search
 * address, and the home and unknown paths get small fixed pages.
 */
#include "standins/sites/torrent_site.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "standins/sites/connection_abort.h"
#include "standins/sites/result_page.h"
#include "standins/sites/web_text.h"

namespace sites {

namespace {

// Upper bound on how long a stalled reply holds its connection when nothing releases it first.
constexpr std::chrono::minutes kLongestHold{10};

std::string ContentType(const std::string& charset) {
  // gbk-meta leaves the charset out of the header, so only the page's own meta tag carries it.
  if (charset == "gbk" || charset == "gbk-header") return "text/html; charset=gbk";
  if (charset == "gbk-meta") return "text/html";
  return "text/html; charset=utf-8";
}

// Sends the headers and the first half of the body, then keeps the connection open until a reset
// or the server's stop, so the page never completes.
void StallResponse(SiteContext& context, httplib::Response& response, std::string body, const std::string& type) {
  // The body is shared with the provider so it lives as long as the reply. The context is captured
  // by reference, so it has to outlive the connection.
  auto shared = std::make_shared<std::string>(std::move(body));
  response.set_content_provider(shared->size(), type,
                                [&context, shared](size_t offset, size_t, httplib::DataSink& sink) {
                                  // The declared length is the full body, but only its first half
                                  // is written. Returning false then ends the reply short of the
                                  // length the headers announced.
                                  if (offset == 0) sink.write(shared->data(), shared->size() / 2);
                                  WaitUnlessReleased(context.state, kLongestHold);
                                  return false;
                                });
}

void SimplePage(httplib::Response& response, int status, const std::string& title, const std::string& text) {
  response.status = status;
  response.set_content(
      "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" + title +
          "</title></head><body><div class=\"header\"><a class=\"logo\" href=\"/bt/\">BT磁力搜索</a></div>"
          "<p>" +
          text + "</p></body></html>\n",
      "text/html; charset=utf-8");
}

void ServeResultPage(SiteContext& context, const httplib::Request& request, httplib::Response& response,
                     const SearchAddress& address) {
  TorrentKnobs knobs;
  {
    // The knobs are copied under the mutex, so the whole request works from one snapshot even if a
    // control request changes them meanwhile.
    std::lock_guard lock(context.state.mutex);
    knobs = context.state.torrent;
  }
  // The reset is checked before the delay and the search, so a reset page is cut off at once
  // without waiting.
  if (knobs.reset_page == address.page) {
    ResetConnection(request);
    return;
  }
  if (knobs.delay_ms > 0) WaitUnlessReleased(context.state, std::chrono::milliseconds(knobs.delay_ms));

  ResultPageInput input;
  input.keyword = address.keyword;
  input.page = address.page;
  input.knobs = knobs;
  // The offset is computed in 64 bits. For example, page 3 at 10 per page starts at entry 20.
  const CataloguePage found = SearchCatalogue(context.catalogue.get(), address.keyword,
                                              int64_t(address.page - 1) * knobs.page_size, knobs.page_size);
  input.total = found.total;
  input.entries = found.entries;
  // Rounds up with a floor of 1. For example, 25 results at 10 per page give (25+9)/10 = 3 pages,
  // and no results still give 1 page.
  input.page_count = static_cast<int>(std::max<int64_t>(1, (found.total + knobs.page_size - 1) / knobs.page_size));

  std::string body = RenderResultPage(input);
  // The whole rendered page is converted, so every charset knob other than "utf-8" gets GBK bytes.
  if (knobs.charset != "utf-8") body = Utf8ToGbk(body);
  const std::string type = ContentType(knobs.charset);
  if (knobs.stall_page == address.page) {
    StallResponse(context, response, std::move(body), type);
    return;
  }
  response.set_content(body, type);
}

}  // namespace

std::optional<SearchAddress> ParseSearchTarget(const std::string& raw_target) {
  static const std::string kMarker = "/search/";
  static const std::string kSuffix = "-first-asc-";
  std::string rest;
  // Both prefixes are accepted. 3 plus the marker's length skips "/bt/search/".
  if (raw_target.rfind("/bt" + kMarker, 0) == 0)
    rest = raw_target.substr(3 + kMarker.size());
  else if (raw_target.rfind(kMarker, 0) == 0)
    rest = raw_target.substr(kMarker.size());
  else
    return std::nullopt;

  // The last "-first-asc-" splits the keyword from the page, so a keyword may itself contain that
  // text.
  const size_t suffix = rest.rfind(kSuffix);
  if (suffix == std::string::npos) return std::nullopt;
  const std::string number = rest.substr(suffix + kSuffix.size());
  int page = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), page);
  // The page must be all digits and at least 1, so "-first-asc-0", "-first-asc-2x" and numbers
  // that overflow int are not search addresses.
  if (error != std::errc() || end != number.data() + number.size() || page < 1) return std::nullopt;
  // For example, "Leaves%20of%20GRASS-first-asc-1" gives the keyword "Leaves of GRASS" and page 1.
  std::string keyword = PercentDecode(rest.substr(0, suffix));
  // A client that encodes addresses in the system's code page sends GBK on Chinese Windows; the
  // site takes that as well, as Chinese sites do.
  std::string converted;
  if (!IsValidUtf8(keyword) && GbkToUtf8(keyword, converted)) keyword = converted;
  return SearchAddress{keyword, page};
}

void HandleTorrentSite(SiteContext& context, const httplib::Request& request, httplib::Response& response) {
  // The raw target is used rather than the decoded path, so escapes such as %2F reach the keyword
  // decoding intact.
  if (auto address = ParseSearchTarget(request.target)) {
    ServeResultPage(context, request, response, *address);
    return;
  }
  // The search box of the site's own pages.
  if ((request.path == "/bt/search" || request.path == "/search") && request.has_param("q")) {
    // The search box is answered with a redirect to the page-1 search address, prefixed with "/bt"
    // like the pager's links.
    response.set_redirect("/bt" + PagerHref(request.get_param_value("q"), 1));
    return;
  }
  if (request.path == "/" || request.path == "/bt" || request.path == "/bt/") {
    SimplePage(response, 200, "BT磁力搜索",
               "<form class=\"search-form\" action=\"/bt/search\" method=\"get\"><input type=\"text\" name=\"q\">"
               "<button type=\"submit\">搜索</button></form>");
    return;
  }
  SimplePage(response, 404, "404 Not Found", "您访问的页面不存在。");
}

}  // namespace sites
