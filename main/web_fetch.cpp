#include "main/web_fetch.h"

#include <windows.h>
#include <wininet.h>

#include "core/fetched_text.h"
#include "main/internet_handle.h"
#include "shared/handles.h"
#include "shared/wait.h"
#include "shared/wide.h"

namespace {

// One fixed agent name for every request of the main program.
constexpr wchar_t kAgentName[] = L"Vorlek";
constexpr DWORD kReadPiece = 4096;
constexpr int kDownloadAttempts = 6;
constexpr int kPauseAfterFailureMs = 200;
// Web replies here are a few hundred bytes and installers a few megabytes; anything past this is
// no answer of the maker's server, and must not take all memory or disk.
constexpr size_t kMaxTextBytes = size_t(1) << 20;
constexpr unsigned long long kMaxDownloadBytes = 512ull << 20;

struct OpenedUrl {
  UniqueInternetHandle session;
  UniqueInternetHandle request;  // declared last: closed first
};

OpenedUrl OpenUrl(const std::string& url) {
  const std::wstring wideUrl = Widen(url);
  // A stale cached copy must never stand in for the server's current answer.
  DeleteUrlCacheEntryW(wideUrl.c_str());
  OpenedUrl opened;
  opened.session.Reset(InternetOpenW(kAgentName, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!opened.session) return opened;
  opened.request.Reset(InternetOpenUrlW(opened.session.Get(), wideUrl.c_str(), nullptr, 0,
                                        INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD, 0));
  return opened;
}

// Hands every piece of the body to `sink` until the server has sent it all. False when a read
// fails or the sink refuses a piece; a read that delivers 0 bytes is the end.
template <typename Sink>
bool ReadBody(HINTERNET request, Sink&& sink) {
  char piece[kReadPiece];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, piece, sizeof piece, &read)) return false;
    if (read == 0) return true;
    if (!sink(piece, read)) return false;
  }
}

DWORD StatusCodeOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  DWORD index = 0;
  if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, &index)) return 0;
  return status;
}

// The Content-Length the server announced, or -1 when it sent none.
long long ContentLengthOf(HINTERNET request) {
  wchar_t buffer[32];
  DWORD size = sizeof buffer;
  DWORD index = 0;
  if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, buffer, &size, &index)) return -1;
  return _wcstoi64(buffer, nullptr, 10);
}

std::string DecodeText(const std::string& bytes) {
  if (core::IsValidUtf8(bytes)) return bytes;
  for (UINT codePage : {54936u, 936u}) {
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (length <= 0) continue;
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), length);
    return Narrow(wide);
  }
  return {};
}

}  // namespace

std::string FetchUrlText(const std::string& url) {
  PumpPendingMessages();
  OpenedUrl opened = OpenUrl(url);
  if (!opened.request) return {};
  std::string body;
  const bool complete = ReadBody(opened.request.Get(), [&](const char* data, DWORD size) {
    if (body.size() + size > kMaxTextBytes) return false;
    body.append(data, size);
    return true;
  });
  // A reply cut off by the network is a failure, not a shorter file: half a blacklist is no list.
  if (!complete) return {};
  return DecodeText(core::ShapeFetchedBody(body));
}

bool DownloadUrlToFile(const std::string& url, const std::string& path) {
  OpenedUrl opened = OpenUrl(url);
  if (!opened.request || StatusCodeOf(opened.request.Get()) != HTTP_STATUS_OK) return false;
  const long long announced = ContentLengthOf(opened.request.Get());

  const std::wstring target = Widen(path);
  const std::wstring partial = target + L".part";
  UniqueHandle file(CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  unsigned long long written = 0;
  bool complete = ReadBody(opened.request.Get(), [&](const char* data, DWORD size) {
    written += size;
    DWORD done = 0;
    return written <= kMaxDownloadBytes && WriteFile(file.Get(), data, size, &done, nullptr) && done == size;
  });
  complete = complete && (announced < 0 || (unsigned long long)announced == written);
  complete = complete && FlushFileBuffers(file.Get());
  file.Reset();
  if (complete && MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DeleteFileW(partial.c_str());
  return false;
}

bool DownloadUrlToFileRetry(const std::string& url, const std::string& path) {
  for (int attempt = 0; attempt < kDownloadAttempts; ++attempt) {
    if (DownloadUrlToFile(url, path)) return true;
    WaitWithEvents(kPauseAfterFailureMs);
  }
  return false;
}
