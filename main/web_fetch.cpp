#include "main/web_fetch.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "core/fetched_text.h"
#include "shared/handles.h"
#include "shared/internet_fetch.h"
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

// Every call of the main program: always the server's current answer, never a cached copy.
UrlRequestOptions MainRequest(DWORD operationLimitMs = 0) {
  return {.agent = kAgentName,
          .flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD,
          .dropCachedCopy = true,
          .operationLimitMs = operationLimitMs};
}

// One text fetch, shared by the caller and the thread that runs it, so that either may end first:
// a caller that gives up leaves the thread to finish against its own copy.
struct TextFetch {
  std::string url;
  DWORD limitMs = 0;
  FetchCancel cancel;               // closing its handles aborts a network call in progress
  std::optional<std::string> body;  // written by the thread before it ends
};

std::optional<std::string> ReadShortText(TextFetch& fetch) {
  struct CloseAtEnd {
    FetchCancel& cancel;
    ~CloseAtEnd() { cancel.CloseAll(); }
  } closeAtEnd{fetch.cancel};

  // Per-operation limits too, so that the thread of a fetch its caller gave up on ends soon.
  DWORD error = 0;
  HINTERNET request = OpenUrl(fetch.url, MainRequest(fetch.limitMs), fetch.cancel, error);
  if (!request) return std::nullopt;
  std::string body;
  const BodyEnd end = ReadBody(
      request, kReadPiece,
      [&](const char* data, DWORD size) {
        if (body.size() + size > kMaxTextBytes) return false;
        body.append(data, size);
        return true;
      },
      error);
  // A reply cut off by the network is a failure, not a shorter file: half a blacklist is no list.
  if (end != BodyEnd::Complete || fetch.cancel.Abandoned()) return std::nullopt;
  return body;
}

DWORD WINAPI RunTextFetch(void* parameter) {
  const std::unique_ptr<std::shared_ptr<TextFetch>> handoff(static_cast<std::shared_ptr<TextFetch>*>(parameter));
  const std::shared_ptr<TextFetch> fetch = *handoff;
  fetch->body = ReadShortText(*fetch);
  return 0;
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

std::string FetchUrlText(const std::string& url, std::chrono::milliseconds limit) {
  PumpPendingMessages();
  if (limit.count() <= 0) return {};
  auto fetch = std::make_shared<TextFetch>();
  fetch->url = url;
  fetch->limitMs = DWORD(std::min<long long>(limit.count(), MAXDWORD - 1));
  // The fetch runs on a thread of its own, because only a wait from outside bounds all of it: the
  // name lookup has no time-out at all, and a trickling server outlasts every per-operation one.
  auto* handoff = new std::shared_ptr<TextFetch>(fetch);
  const UniqueHandle thread(CreateThread(nullptr, 0, RunTextFetch, handoff, 0, nullptr));
  if (!thread) {
    delete handoff;
    return {};
  }
  if (WaitForSingleObject(thread.Get(), fetch->limitMs) != WAIT_OBJECT_0) {
    fetch->cancel.Abandon();  // its late answer is no answer; the thread ends on its own
    return {};
  }
  if (!fetch->body) return {};
  return DecodeText(core::ShapeFetchedBody(*fetch->body));
}

bool DownloadUrlToFile(const std::string& url, const std::string& path) {
  FetchCancel fetch;
  DWORD error = 0;
  HINTERNET request = OpenUrl(url, MainRequest(), fetch, error);
  if (!request || StatusCodeOf(request) != HTTP_STATUS_OK) return false;
  const long long announced = ContentLengthOf(request);

  const std::wstring target = Widen(path);
  const std::wstring partial = target + L".part";
  UniqueHandle file(
      CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  unsigned long long written = 0;
  bool complete =
      ReadBody(
          request, kReadPiece,
          [&](const char* data, DWORD size) {
            written += size;
            DWORD done = 0;
            return written <= kMaxDownloadBytes && WriteFile(file.Get(), data, size, &done, nullptr) && done == size;
          },
          error) == BodyEnd::Complete;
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
