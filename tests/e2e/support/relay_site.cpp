#include "support/relay_site.h"

#include <winsock2.h>
#include <windows.h>
#include <wininet.h>

#include "support/standin_sites.h"

namespace e2e {

namespace {

struct Reply {
  int status = 502;
  std::string contentType = "text/plain";
  std::string body;
};

// What the stand-ins answer for the target; 502 when they do not.
Reply FetchFromStandIns(const std::string& target) {
  // rfind at position 0 is a prefix test: "/bt2/search/x" becomes the torrent site's
  // "/bt/search/x", since substr(4) keeps everything after "/bt2".
  const std::string address = target.rfind("/bt2", 0) == 0
                                  ? "http://127.0.0.1:" + std::to_string(kTorrentSitePort) + "/bt" + target.substr(4)
                                  : "http://127.0.0.1:" + std::to_string(kMakerSitePort) + target;
  Reply reply;
  HINTERNET session = InternetOpenA("relay", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  if (!session) return reply;
  HINTERNET request =
      InternetOpenUrlA(session, address.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
  if (request) {
    DWORD status = 0, size = sizeof status;
    if (HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
      reply.status = int(status);
    char type[256] = {};
    size = sizeof type;
    if (HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, type, &size, nullptr)) reply.contentType = type;
    char buffer[16384];
    DWORD read = 0;
    while (InternetReadFile(request, buffer, sizeof buffer, &read) && read > 0) reply.body.append(buffer, read);
    InternetCloseHandle(request);
  }
  InternetCloseHandle(session);
  return reply;
}

}  // namespace

RelaySite::RelaySite() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  // sin_port is left at 0, so bind picks a free port, which getsockname then reads back.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener);
    return;
  }
  listener_ = listener;
  // port_ stays 0 after any failure above, and Port() reports that as not listening.
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

RelaySite::~RelaySite() {
  // ~uintptr_t(0) marks that there is no listener. Closing the socket makes the pending accept
  // fail, so Serve returns and the join completes.
  if (listener_ != ~uintptr_t(0)) closesocket(SOCKET(listener_));  // ends the accept loop
  if (thread_.joinable()) thread_.join();
  WSACleanup();
}

std::vector<std::string> RelaySite::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void RelaySite::Serve() {
  for (;;) {
    SOCKET connection = accept(SOCKET(listener_), nullptr, nullptr);
    // This is also the normal way out once the destructor has closed the listener.
    if (connection == INVALID_SOCKET) return;
    Answer(connection);
    closesocket(connection);
  }
}

void RelaySite::Answer(uintptr_t connection) {
  // A five-second receive timeout stops a silent client from holding the single serving thread
  // forever.
  DWORD timeout = 5000;
  setsockopt(SOCKET(connection), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  std::string head;
  char buffer[4096];
  // Reads until the blank line that ends the head, or until 64 KiB has arrived; a request body is
  // never read.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    int got = recv(SOCKET(connection), buffer, sizeof buffer, 0);
    if (got <= 0) return;
    head.append(buffer, size_t(got));
  }
  // "GET <target> HTTP/1.1"
  const size_t first = head.find(' '), second = head.find(' ', first + 1);
  // A head without two spaces gets no answer, and Serve just closes the connection.
  if (first == std::string::npos || second == std::string::npos) return;
  const std::string target = head.substr(first + 1, second - first - 1);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(target);
  }
  const Reply reply = FetchFromStandIns(target);
  // Content-Length together with Connection: close matches the close that follows every answer.
  const std::string response =
      "HTTP/1.1 " + std::to_string(reply.status) + " Relayed\r\nContent-Type: " + reply.contentType +
      "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
  // send may take only part of the data, so the loop carries on from the offset until everything
  // is sent or send fails.
  for (size_t sent = 0; sent < response.size();) {
    int put = send(SOCKET(connection), response.data() + sent, int(response.size() - sent), 0);
    if (put <= 0) return;
    sent += size_t(put);
  }
}

}  // namespace e2e
