#pragma once
// The torrent site's result page: items with title, file list, labelled pills and download links,
// and the bottom pager whose current-page span is followed by the next page's link. Class names,
// labels and the pager's shape are what the search worker reads; the rest is the usual dressing
// of such a site.
#include <cstdint>
#include <string>
#include <vector>

#include "standins/sites/catalogue.h"
#include "standins/sites/site_state.h"

namespace sites {

struct ResultPageInput {
  std::string keyword;  // decoded UTF-8, as the user typed it
  int page = 1;
  int page_count = 1;  // at least 1, also for no results
  int64_t total = 0;
  std::vector<CatalogueEntry> entries;
  TorrentKnobs knobs;
};

// The page as UTF-8 text (the caller converts it when the page is served in GBK).
std::string RenderResultPage(const ResultPageInput& input);

// The pager's address of a page: "/search/" + escaped keyword + "-first-asc-" + page.
std::string PagerHref(const std::string& keyword, int page);

// "magnet:?xt=urn:btih:" and the hash in lowercase: 60 characters.
std::string MagnetLink(const std::string& info_hash);

// "thunder://" and the Base64 of "AA" + link + "ZZ", as Thunder's links are made.
std::string ThunderLink(const std::string& link);

// The title with every occurrence of the keyword's terms (ASCII case ignored) in <em>, escaped.
std::string HighlightedTitle(const std::string& title, const std::string& keyword);

}  // namespace sites
