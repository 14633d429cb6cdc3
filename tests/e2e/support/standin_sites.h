#pragma once
// The stand-in web sites' control API, for tests that set knobs and read hit counters.
#include <optional>
#include <string>

namespace e2e {

inline constexpr int kTorrentSitePort = 18431;
inline constexpr int kMakerSitePort = 18432;

// GET http://127.0.0.1:<port>/_control/<command>; the body, or nullopt when the site is down.
std::optional<std::string> SitesControl(int port, const std::string& commandAndQuery);
// POST a body to http://127.0.0.1:<port>/_control/<command>.
std::optional<std::string> SitesControlPost(int port, const std::string& commandAndQuery, const std::string& body);
// Number of requests the site has seen for a path (e.g. "/mirtel/tj.html"); -1 when the site is down.
int SitesRequestCount(int port, const std::string& path);
// Restores every knob and clears the counters of both sites.
void SitesReset();

}  // namespace e2e
