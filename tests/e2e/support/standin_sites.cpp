#include "support/standin_sites.h"

#include <windows.h>
#include <wininet.h>

#include <memory>

namespace e2e {
namespace {

struct InternetCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using UniqueInternet = std::unique_ptr<void, InternetCloser>;

std::optional<std::string> Request(int port, const std::string& commandAndQuery, const char* verb,
                                   const std::string& body) {
  UniqueInternet session(InternetOpenA("vorlek-e2e", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!session) return std::nullopt;
  UniqueInternet connection(
      InternetConnectA(session.get(), "127.0.0.1", INTERNET_PORT(port), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return std::nullopt;
  std::string path = "/_control/" + commandAndQuery;
  UniqueInternet request(HttpOpenRequestA(connection.get(), verb, path.c_str(), nullptr, nullptr, nullptr,
                                          INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
  if (!request) return std::nullopt;
  if (!HttpSendRequestA(request.get(), nullptr, 0, const_cast<char*>(body.data()), DWORD(body.size())))
    return std::nullopt;
  std::string answer;
  char buffer[4096];
  DWORD read = 0;
  while (InternetReadFile(request.get(), buffer, sizeof buffer, &read) && read > 0) answer.append(buffer, read);
  return answer;
}

}  // namespace

std::optional<std::string> SitesControl(int port, const std::string& commandAndQuery) {
  return Request(port, commandAndQuery, "GET", {});
}

std::optional<std::string> SitesControlPost(int port, const std::string& commandAndQuery, const std::string& body) {
  return Request(port, commandAndQuery, "POST", body);
}

int SitesRequestCount(int port, const std::string& path) {
  auto answer = SitesControl(port, "count?path=" + path);
  // The path goes into the query as it is given, without percent-encoding.
  return answer ? std::atoi(answer->c_str()) : -1;
}

void SitesReset() {
  for (int port : {kTorrentSitePort, kMakerSitePort}) {
    // The answers are ignored, so a site that is down is simply left as it is.
    SitesControl(port, "reset");
    SitesControl(port, "reset_counts");
  }
}

}  // namespace e2e
