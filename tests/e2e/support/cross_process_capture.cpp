/*
 * Answers whether PrintWindow draws a window of another process. It launches the fixture app,
 * captures its visible window onto a known fill colour and counts any pixel that differs from that
 * fill as drawing; the answer is worked out once and kept.
 */
#include "support/cross_process_capture.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "driver/driver.h"
#include "driver/screenshot.h"

namespace e2e {
namespace {

bool PrintWindowDraws(HWND foreignWindow) {
  constexpr uint32_t kBackground = 0x00010203;
  // A failed capture counts as not drawing, the same as an image left at the fill.
  const std::optional<Image> image = PrintWindowOnto(foreignWindow, kBackground);
  return image && std::any_of(image->pixels.begin(), image->pixels.end(), [](uint32_t p) { return p != kBackground; });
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
  // The function-local static runs the launch only on the first call, and later calls reuse the
  // answer; the language makes that first initialisation thread-safe.
  static const bool reaches = AskTheFixtureApp();
  return reaches;
}

}  // namespace e2e
