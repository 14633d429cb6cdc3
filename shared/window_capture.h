#pragma once
// Window images: what a window paints through PrintWindow, or what the screen shows under it, as
// 32-bit pixels. The worker probes the client's windows this way, the stand-in client its own,
// and the tests check and save what windows show.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "shared/handles.h"

// Pixels as a 32-bit top-down DIB holds them: rows from the top, each pixel 0x00RRGGBB.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// A colour none of the windows we look at paints: a surface filled with it first shows plainly
// what a window left undrawn.
inline constexpr COLORREF kUnpaintedColour = RGB(1, 2, 3);

// A top-down 32-bit DIB section selected into a memory DC of its own: windows and the screen are
// drawn into it, and its bits are read in place, without a GetPixel call per point.
class CaptureSurface {
 public:
  CaptureSurface(int width, int height);
  CaptureSurface(const CaptureSurface&) = delete;
  CaptureSurface& operator=(const CaptureSurface&) = delete;

  explicit operator bool() const { return bits_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Width() × Height() pixels, top row first; the byte above red is whatever drawing left there.
  // Call GdiFlush (Pixels does) before reading what GDI drew.
  const uint32_t* Bits() const { return bits_; }

  void Fill(COLORREF colour);
  // PrintWindow (flags 0): the window paints itself, frame included, into the surface's corner
  // (WM_PRINT / WM_PRINTCLIENT), whatever covers it on the screen.
  bool DrawWindow(HWND window);
  // The screen's pixels in `area`, copied into the surface's corner.
  bool CopyScreen(const RECT& area);
  // A copy of the pixels with the byte above red cleared.
  WindowPixels Pixels() const;

 private:
  int width_;
  int height_;
  UniqueMemoryDc dc_;
  UniqueBitmap bitmap_;
  std::optional<SelectedObject> selected_;
  uint32_t* bits_ = nullptr;
};

// The window drawn by PrintWindow into a surface of width × height first filled with `fill`;
// nothing when the size is empty or PrintWindow fails.
std::optional<WindowPixels> PrintWindowPixels(HWND window, int width, int height, COLORREF fill = RGB(0, 0, 0));
// The screen's pixels in `area`, copied into a surface first filled with `fill`.
std::optional<WindowPixels> ScreenPixels(const RECT& area, COLORREF fill = RGB(0, 0, 0));
