#pragma once
// A web site of the test's own on a free loopback port, standing for a site that moved: it answers
// every request with what the stand-in sites answer for it, and remembers what it was asked.
// "/bt2/..." is the torrent site's "/bt/..."; every other path is the maker site's.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class RelaySite {
 public:
  RelaySite();
  ~RelaySite();
  RelaySite(const RelaySite&) = delete;
  RelaySite& operator=(const RelaySite&) = delete;

  int Port() const { return port_; }  // 0 when it could not listen
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Request targets in the order they came, as sent ("/bt2/search/x264-first-asc-1").
  std::vector<std::string> Requests() const;

 private:
  void Serve();
  void Answer(uintptr_t connection);

  uintptr_t listener_ = ~uintptr_t(0);
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace e2e
