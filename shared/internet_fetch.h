#pragma once
// The programs' one HTTP client, over WinINet: a session and one request per address, every
// handle owned by the fetch that opened it and closable from another thread, so that the owner of
// a fetch blocked in the network can abort it. The main program's start-up texts and downloads and
// the browser layer's pages all go through here; each says how it wants the request made.
#include <windows.h>
#include <wininet.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "shared/handles.h"

// The handles of one fetch. Those registered here are closed, children first, when the fetch ends
// (CloseAll, or when this value goes) or when its owner abandons it from another thread.
class FetchCancel {
 public:
  FetchCancel() = default;
  FetchCancel(const FetchCancel&) = delete;
  FetchCancel& operator=(const FetchCancel&) = delete;
  ~FetchCancel() { CloseAll(); }

  // Registers a handle the fetch has just opened. False (and the handle closed) when the fetch was
  // abandoned meanwhile: the fetch must stop.
  bool Adopt(HINTERNET handle);
  // Closes every registered handle, children first. Idempotent; called by the fetch at its end and
  // by the owner to abort it.
  void CloseAll();
  // Marks the fetch abandoned and aborts its network calls; its result will not be delivered.
  void Abandon();
  bool Abandoned();
  std::mutex& Mutex() { return mutex_; }
  bool AbandonedLocked() const { return abandoned_; }

 private:
  std::mutex mutex_;
  bool abandoned_ = false;
  std::vector<UniqueInternetHandle> handles_;
};

// How a request is made.
struct UrlRequestOptions {
  const wchar_t* agent = nullptr;  // the User-Agent, one per program part
  DWORD flags = 0;                 // INTERNET_FLAG_... for InternetOpenUrl
  bool dropCachedCopy = false;     // delete the address's Internet cache entry first
  // Connect, send and receive time-out of each single operation; 0 keeps WinINet's own. They do
  // not bound a whole fetch: a server sending a byte now and then satisfies each of them.
  DWORD operationLimitMs = 0;
};

// Opens a session and the request for `url`, both registered with `fetch`. The request, or
// nullptr when opening failed or the fetch was abandoned; `error` is then GetLastError of the
// call that failed (0 for an abandoned fetch).
HINTERNET OpenUrl(const std::string& url, const UrlRequestOptions& options, FetchCancel& fetch, DWORD& error);

enum class BodyEnd {
  Complete,    // the server has sent it all (a read delivered 0 bytes)
  ReadFailed,  // a read failed; `error` tells why
  Refused,     // the sink refused a piece
};
// Hands every piece of the body, up to `pieceBytes` at a time, to `sink`, which returns false to
// stop reading.
BodyEnd ReadBody(HINTERNET request, size_t pieceBytes, const std::function<bool(const char*, DWORD)>& sink,
                 DWORD& error);

// The HTTP status code, or 0 when the reply has none.
DWORD StatusCodeOf(HINTERNET request);
// The Content-Length the server announced, or -1 when it sent none.
long long ContentLengthOf(HINTERNET request);
// The Content-Type header as UTF-8; empty when there is none.
std::string ContentTypeOf(HINTERNET request);
// The address the request ended at, after the redirects WinINet followed.
std::string FinalUrlOf(HINTERNET request, const std::string& requested);
