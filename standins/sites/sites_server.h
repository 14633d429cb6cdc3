#pragma once
// Both stand-in sites in one process, each on its own loopback port and thread.
#include <httplib.h>

#include <string>
#include <thread>

#include "standins/sites/site_context.h"

namespace sites {

struct SitesOptions {
  std::string catalogue_path;
  int torrent_port = 18431;   // 0: any free port
  int maker_port = 18432;     // 0: any free port
  std::string maker_host;     // empty: "127.0.0.1:<maker port>"
  bool log_requests = false;  // one line per request on stderr
};

class SitesServer {
 public:
  SitesServer() = default;
  SitesServer(const SitesServer&) = delete;
  SitesServer& operator=(const SitesServer&) = delete;
  ~SitesServer();

  bool Start(const SitesOptions& options, std::string& error);
  void Stop();

  int torrent_port() const { return torrent_port_; }
  int maker_port() const { return maker_port_; }
  SiteContext& context() { return context_; }

 private:
  bool Bind(httplib::Server& server, int wanted_port, int& bound_port, std::string& error);
  void Route(httplib::Server& server, bool torrent_site, bool log_requests);

  SiteContext context_;
  httplib::Server torrent_;
  httplib::Server maker_;
  std::thread torrent_thread_;
  std::thread maker_thread_;
  int torrent_port_ = 0;
  int maker_port_ = 0;
};

}  // namespace sites
