#pragma once
// The torrent search site: result pages under "/bt/search/<keyword>-first-asc-<n>".
#include <httplib.h>

#include <optional>
#include <string>

#include "standins/sites/site_context.h"

namespace sites {

struct SearchAddress {
  std::string keyword;  // decoded
  int page = 1;
};

// Reads "<keyword>-first-asc-<n>" after "/search/", from the raw request target: the keyword may
// hold escaped "/", "?" or "#", and also arrives unescaped (raw UTF-8, even a raw "?", which then
// reaches us as the start of a query); bytes that are not UTF-8 but GBK are taken as GBK. nullopt when the target is not a result page address.
std::optional<SearchAddress> ParseSearchTarget(const std::string& raw_target);

// Answers every request to the torrent site's port that is not a control request.
void HandleTorrentSite(SiteContext& context, const httplib::Request& request, httplib::Response& response);

}  // namespace sites
