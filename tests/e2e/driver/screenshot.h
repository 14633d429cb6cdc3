// Window and screen images: for the pixels a test checks and for PNG files people look at after a
// failure (saved under the build tree's e2e-artifacts\).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "driver/png.h"

namespace e2e {

// The window as it paints itself into a memory DC (PrintWindow: WM_PRINT / WM_PRINTCLIENT),
// frame included, independent of what covers it on the screen. Under Wine PrintWindow only works
// on the caller's own windows; another process's window is taken from the screen instead.
std::optional<Image> CaptureWindow(HWND hwnd);
// PrintWindow alone, onto a canvas filled with `background` (0x00RRGGBB) first, so that a window
// that paints nothing can be told apart; nothing when the window has no area or PrintWindow fails.
std::optional<Image> PrintWindowOnto(HWND hwnd, uint32_t background);
// What the screen shows in the window's rectangle (BitBlt from the screen DC).
std::optional<Image> CaptureWindowFromScreen(HWND hwnd);
std::optional<Image> CaptureScreen();
// Captures (PrintWindow, else the screen) and writes a PNG to ArtifactPath(file_name); the full
// path, or empty on failure.
std::wstring WindowSavePng(HWND hwnd, const std::wstring& file_name);
std::wstring ScreenSavePng(const std::wstring& file_name);

}  // namespace e2e
