#pragma once
// Owner for WinINet handles: closed where they were opened, the request before its session.
#include <windows.h>
#include <wininet.h>

#include "shared/handles.h"

struct InternetHandleTraits {
  using Handle = HINTERNET;
  static Handle Invalid() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { InternetCloseHandle(h); }
};
using UniqueInternetHandle = UniqueResource<InternetHandleTraits>;
