#include "support/cross_process_capture.h"

#include <windows.h>

#include <cstdint>

#include "driver/driver.h"

namespace e2e {
namespace {

bool PrintWindowDraws(HWND foreignWindow) {
  RECT rect{};
  if (!GetWindowRect(foreignWindow, &rect)) return false;
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool drawn = false;
  if (bitmap && bits) {
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const uint32_t marker = 0x00010203;
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) pixels[i] = marker;
    PrintWindow(foreignWindow, dc, 0);
    GdiFlush();
    for (int i = 0; i < width * height && !drawn; ++i) drawn = pixels[i] != marker;
    SelectObject(dc, previous);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(dc);
  return drawn;
}

bool AskTheFixtureApp() {
  Process app = ProcessLaunch(BuildPath(L"tests\\e2e\\fixture_app.exe"));
  if (!app) return false;
  HWND window = WindowWait({.cls = L"VorlekFixture", .pid = app.Pid(), .visible_only = true});
  const bool drawn = window && PrintWindowDraws(window);
  ProcessTerminate(app);
  return drawn;
}

}  // namespace

bool PrintWindowReachesOtherProcesses() {
  static const bool reaches = AskTheFixtureApp();
  return reaches;
}

}  // namespace e2e
