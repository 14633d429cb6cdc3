#pragma once
// The maker's web server: version file, keyword blacklist, statistics and help pages under
// "/mirtel/", files for download under "/files/", and the magnet-to-torrent service
// "/downclient.asp", whose answer is the 75-character address of a .torrent file it serves.
#include <httplib.h>

#include <optional>
#include <string>

#include "standins/sites/site_context.h"

namespace sites {

// The answers of the conversion service have exactly this many characters.
inline constexpr size_t kTorrentAddressLength = 75;

// "http://" + host + "/t" + zeros + "/" + hash + ".torrent", padded by the zeros to 75 characters;
// nullopt when the host is too long for that (more than 17 characters).
std::optional<std::string> TorrentAddress(const std::string& maker_host, const std::string& info_hash);

// The built-in texts of "/mirtel/ver.txt" (no newer version than 1100) and "/mirtel/black.txt".
std::string DefaultVersionText();
std::string DefaultBlacklistText();

void HandleMakerSite(SiteContext& context, const httplib::Request& request, httplib::Response& response);

}  // namespace sites
