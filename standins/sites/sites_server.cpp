#include "standins/sites/sites_server.h"

#include <csignal>
#include <iostream>
#include <mutex>

#include "standins/sites/control_api.h"
#include "standins/sites/maker_site.h"
#include "standins/sites/torrent_site.h"

namespace sites {

namespace {

// Held pages and keep-alive connections each occupy a thread; the library's default of a few
// threads would run out in the stall scenarios.
constexpr size_t kServerThreads = 64;

std::mutex log_mutex;

}  // namespace

SitesServer::~SitesServer() { Stop(); }

bool SitesServer::Bind(httplib::Server& server, int wanted_port, int& bound_port, std::string& error) {
  server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  // The library's default also sets SO_REUSEPORT, which would let a second instance share the
  // port and take half the connections; a second instance must fail to start instead.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  if (wanted_port == 0) {
    bound_port = server.bind_to_any_port("127.0.0.1");
  } else {
    bound_port = server.bind_to_port("127.0.0.1", wanted_port) ? wanted_port : -1;
  }
  if (bound_port <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(wanted_port);
    return false;
  }
  return true;
}

void SitesServer::Route(httplib::Server& server, bool torrent_site, bool log_requests) {
  auto handler = [this, torrent_site](const httplib::Request& request, httplib::Response& response) {
    if (IsControlRequest(request)) return HandleControl(context_, request, response);
    CountRequest(context_.state, request.target);
    if (torrent_site)
      HandleTorrentSite(context_, request, response);
    else
      HandleMakerSite(context_, request, response);
  };
  // The library compresses text answers for clients that accept it; an old ASP-era server would
  // not, and the stalled and byte-for-byte answers must reach the client as they are built. The
  // request object is the library's own mutable one, handed over as const.
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
    auto& headers = const_cast<httplib::Headers&>(request.headers);
    headers.erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Any path, line breaks (decoded from %0A) included.
  server.Get("[\\s\\S]*", handler);
  server.Post("[\\s\\S]*", handler);
  server.set_payload_max_length(256 * 1024 * 1024);
  if (log_requests) {
    const std::string site = torrent_site ? "torrent" : "maker";
    server.set_logger([site](const httplib::Request& request, const httplib::Response& response) {
      std::lock_guard lock(log_mutex);
      std::cerr << site << ' ' << request.method << ' ' << request.target << ' ' << response.status << std::endl;
    });
  }
}

bool SitesServer::Start(const SitesOptions& options, std::string& error) {
  // A client that hangs up mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  context_.catalogue = OpenCatalogue(options.catalogue_path, false, error);
  if (!context_.catalogue) return false;

  if (!Bind(torrent_, options.torrent_port, torrent_port_, error)) return false;
  if (!Bind(maker_, options.maker_port, maker_port_, error)) return false;
  context_.maker_host = options.maker_host.empty() ? "127.0.0.1:" + std::to_string(maker_port_) : options.maker_host;
  if (!TorrentAddress(context_.maker_host, std::string(40, '0'))) {
    error = "maker host \"" + context_.maker_host + "\" is too long for a " + std::to_string(kTorrentAddressLength) +
            "-character torrent address";
    return false;
  }
  Route(torrent_, true, options.log_requests);
  Route(maker_, false, options.log_requests);
  torrent_thread_ = std::thread([this] { torrent_.listen_after_bind(); });
  maker_thread_ = std::thread([this] { maker_.listen_after_bind(); });
  // Stop() only reaches a server that is already listening.
  for (int i = 0; i < 5000 && !(torrent_.is_running() && maker_.is_running()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void SitesServer::Stop() {
  ReleaseAll(context_.state);
  torrent_.stop();
  maker_.stop();
  if (torrent_thread_.joinable()) torrent_thread_.join();
  if (maker_thread_.joinable()) maker_thread_.join();
}

}  // namespace sites
