#include "shared/internet_fetch.h"

#include <utility>

#include "shared/wide.h"

bool FetchCancel::Adopt(HINTERNET handle) {
  UniqueInternetHandle owned(handle);  // declared before the lock: closed, if refused, after it is let go
  std::lock_guard lock(mutex_);
  if (abandoned_) return false;
  handles_.push_back(std::move(owned));
  return true;
}

void FetchCancel::CloseAll() {
  std::vector<UniqueInternetHandle> handles;
  {
    std::lock_guard lock(mutex_);
    handles.swap(handles_);
  }
  // Children first: a request before its session.
  while (!handles.empty()) handles.pop_back();
}

void FetchCancel::Abandon() {
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  CloseAll();
}

bool FetchCancel::Abandoned() {
  std::lock_guard lock(mutex_);
  return abandoned_;
}

HINTERNET OpenUrl(const std::string& url, const UrlRequestOptions& options, FetchCancel& fetch, DWORD& error) {
  error = 0;
  const std::wstring wideUrl = Widen(url);
  // A stale cached copy must never stand in for the server's current answer.
  if (options.dropCachedCopy) DeleteUrlCacheEntryW(wideUrl.c_str());
  HINTERNET session = InternetOpenW(options.agent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  if (!session) {
    error = GetLastError();
    return nullptr;
  }
  if (!fetch.Adopt(session)) return nullptr;
  if (DWORD limitMs = options.operationLimitMs; limitMs != 0) {
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
      InternetSetOptionW(session, option, &limitMs, sizeof limitMs);
  }
  HINTERNET request = InternetOpenUrlW(session, wideUrl.c_str(), nullptr, 0, options.flags, 0);
  if (!request) {
    error = GetLastError();
    return nullptr;
  }
  if (!fetch.Adopt(request)) return nullptr;
  return request;
}

BodyEnd ReadBody(HINTERNET request, size_t pieceBytes, const std::function<bool(const char*, DWORD)>& sink,
                 DWORD& error) {
  error = 0;
  std::vector<char> piece(pieceBytes);
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, piece.data(), DWORD(piece.size()), &read)) {
      error = GetLastError();
      return BodyEnd::ReadFailed;
    }
    if (read == 0) return BodyEnd::Complete;
    if (!sink(piece.data(), read)) return BodyEnd::Refused;
  }
}

DWORD StatusCodeOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  DWORD index = 0;
  if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, &index)) return 0;
  return status;
}

long long ContentLengthOf(HINTERNET request) {
  wchar_t buffer[32];
  DWORD size = sizeof buffer;
  DWORD index = 0;
  if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, buffer, &size, &index)) return -1;
  return _wcstoi64(buffer, nullptr, 10);
}

std::string ContentTypeOf(HINTERNET request) {
  wchar_t buffer[512];
  DWORD size = sizeof buffer;
  DWORD index = 0;
  if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_TYPE, buffer, &size, &index)) return {};
  return Narrow(std::wstring_view(buffer, size / sizeof(wchar_t)));
}

std::string FinalUrlOf(HINTERNET request, const std::string& requested) {
  DWORD size = 0;
  InternetQueryOptionW(request, INTERNET_OPTION_URL, nullptr, &size);
  if (size == 0) return requested;
  std::wstring url(size / sizeof(wchar_t) + 1, L'\0');
  if (!InternetQueryOptionW(request, INTERNET_OPTION_URL, url.data(), &size)) return requested;
  url.resize(wcsnlen(url.c_str(), url.size()));
  return url.empty() ? requested : Narrow(url);
}
