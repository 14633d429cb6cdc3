#include "client_dpi.h"

#include <windows.h>

namespace {

// Awareness context handles and PROCESS_DPI_AWARENESS values as Windows 8.1 and 10 define them;
// the functions are looked up at run time so the stand-in starts on Windows 7 as well.
const HANDLE kContextUnaware = HANDLE(INT_PTR(-1));
const HANDLE kContextPerMonitorV2 = HANDLE(INT_PTR(-4));
constexpr int kProcessPerMonitorAware = 2;

using SetContextFn = BOOL(WINAPI*)(HANDLE);
using SetThreadContextFn = HANDLE(WINAPI*)(HANDLE);
using GetThreadContextFn = HANDLE(WINAPI*)();
using GetAwarenessFn = int(WINAPI*)(HANDLE);
using SetProcessAwarenessFn = HRESULT(WINAPI*)(int);

// The module stays loaded for the process's life (user32 is loaded already).
template <typename Fn>
Fn Lookup(const wchar_t* module, const char* name) {
  HMODULE loaded = GetModuleHandleW(module);
  if (!loaded) loaded = LoadLibraryW(module);
  return loaded ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(loaded, name))) : nullptr;
}

std::string_view AwarenessNow() {
  auto getThreadContext = Lookup<GetThreadContextFn>(L"user32.dll", "GetThreadDpiAwarenessContext");
  auto getAwareness = Lookup<GetAwarenessFn>(L"user32.dll", "GetAwarenessFromDpiAwarenessContext");
  if (getThreadContext && getAwareness) {
    switch (getAwareness(getThreadContext())) {
      case 0: return "unaware";
      case 1: return "system";
      case 2: return "per-monitor";
      default: return "unknown";
    }
  }
  return IsProcessDPIAware() ? "system" : "unaware";
}

HANDLE ContextOf(DpiMode mode) { return mode == DpiMode::PerMonitor ? kContextPerMonitorV2 : kContextUnaware; }

}  // namespace

WindowCreationDpi::WindowCreationDpi(DpiMode mode) {
  auto setThreadContext = Lookup<SetThreadContextFn>(L"user32.dll", "SetThreadDpiAwarenessContext");
  if (setThreadContext) previous_ = setThreadContext(ContextOf(mode));
}

WindowCreationDpi::~WindowCreationDpi() {
  auto setThreadContext = Lookup<SetThreadContextFn>(L"user32.dll", "SetThreadDpiAwarenessContext");
  if (setThreadContext && previous_) setThreadContext(HANDLE(previous_));
}

std::string_view ApplyDpiMode(DpiMode mode) {
  HANDLE context = ContextOf(mode);
  auto setProcessContext = Lookup<SetContextFn>(L"user32.dll", "SetProcessDpiAwarenessContext");
  auto setThreadContext = Lookup<SetThreadContextFn>(L"user32.dll", "SetThreadDpiAwarenessContext");
  // Wine makes every process per-monitor aware before it starts, so the process-wide call is
  // refused there; the windows take the awareness of the thread that creates them.
  if (setProcessContext && setProcessContext(context)) return AwarenessNow();
  if (setThreadContext && setThreadContext(context)) return AwarenessNow();
  if (mode == DpiMode::PerMonitor) {
    auto setProcessAwareness = Lookup<SetProcessAwarenessFn>(L"shcore.dll", "SetProcessDpiAwareness");
    if (!setProcessAwareness || FAILED(setProcessAwareness(kProcessPerMonitorAware))) SetProcessDPIAware();
  }
  return AwarenessNow();
}
