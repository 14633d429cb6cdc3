#include "shared/dpi.h"

#include "shared/handles.h"

namespace {

// Values of PROCESS_DPI_AWARENESS (Windows 8.1).
constexpr int kProcessDpiUnaware = 0;

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetWindowDpiAwarenessContextFn = HANDLE(WINAPI*)(HWND);
using SetThreadDpiAwarenessContextFn = HANDLE(WINAPI*)(HANDLE);
using GetProcessDpiAwarenessFn = HRESULT(WINAPI*)(HANDLE, int*);

template <typename Fn>
Fn User32Function(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// Looked up once: the answer does not change while the process runs.
struct NewerUser32 {
  GetDpiForWindowFn getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  AdjustWindowRectExForDpiFn adjustWindowRectExForDpi =
      User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  GetWindowDpiAwarenessContextFn getWindowDpiAwarenessContext =
      User32Function<GetWindowDpiAwarenessContextFn>("GetWindowDpiAwarenessContext");
  SetThreadDpiAwarenessContextFn setThreadDpiAwarenessContext =
      User32Function<SetThreadDpiAwarenessContextFn>("SetThreadDpiAwarenessContext");

  bool ThreadContexts() const { return getWindowDpiAwarenessContext && setThreadDpiAwarenessContext; }
};

const NewerUser32& Newer() {
  static const NewerUser32 functions;
  return functions;
}

// Whether the process that owns a window declared itself DPI-aware (Windows 8.1+); false where
// the system cannot tell, as Windows 7 cannot.
bool TargetProcessIsDpiAware(HWND target) {
  HMODULE shcore = LoadLibraryW(L"shcore.dll");
  if (!shcore) return false;
  auto getProcessDpiAwareness = reinterpret_cast<GetProcessDpiAwarenessFn>(
      reinterpret_cast<void*>(GetProcAddress(shcore, "GetProcessDpiAwareness")));
  bool aware = false;
  DWORD pid = 0;
  GetWindowThreadProcessId(target, &pid);
  if (getProcessDpiAwareness && pid != 0) {
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    int awareness = kProcessDpiUnaware;
    if (process && SUCCEEDED(getProcessDpiAwareness(process.Get(), &awareness)))
      aware = awareness != kProcessDpiUnaware;
  }
  FreeLibrary(shcore);
  return aware;
}

}  // namespace

UINT SystemDpi() {
  WindowDc screen(nullptr);
  int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSX) : 0;
  return dpi > 0 ? UINT(dpi) : UINT(core::kDefaultDpi);
}

UINT DpiForWindow(HWND window) {
  if (Newer().getDpiForWindow) {
    UINT dpi = Newer().getDpiForWindow(window);
    if (dpi != 0) return dpi;
  }
  return SystemDpi();
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  if (Newer().adjustWindowRectExForDpi && Newer().adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, dpi)) return;
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

TargetDpiScope::TargetDpiScope(HWND target) {
  if (!Newer().ThreadContexts()) return;
  HANDLE context = Newer().getWindowDpiAwarenessContext(target);
  if (context) previous_ = Newer().setThreadDpiAwarenessContext(context);
}

TargetDpiScope::~TargetDpiScope() {
  if (previous_) Newer().setThreadDpiAwarenessContext(previous_);
}

bool TargetWindowRect(HWND target, core::PixelRect& rect) {
  RECT seen{};
  if (!GetWindowRect(target, &seen)) return false;
  rect = {seen.left, seen.top, seen.right, seen.bottom};
  if (!Newer().ThreadContexts() && !IsProcessDPIAware() && TargetProcessIsDpiAware(target))
    rect = core::LogicalToPhysical(rect, int(SystemDpi()));
  return true;
}
