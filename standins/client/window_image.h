#pragma once
// Window images and colour counts. The automation takes its images with PrintWindow (flags 0);
// under Wine that reaches only windows of the calling process, so the client probes its own
// windows that way on request, and a checker in another process reads the screen.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct WindowImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // top-down rows, 0x00RRGGBB as a 32-bit DIB holds them

  COLORREF At(int x, int y) const;
};

// PrintWindow (flags 0) into a 32-bit memory surface first filled with kUnpaintedColour, RGB(1, 2, 3).
bool CaptureWithPrintWindow(HWND window, WindowImage& image);
// The screen's pixels under the window's rectangle: what the window shows, if nothing covers it.
bool CaptureFromScreen(HWND window, WindowImage& image);

// Pixels equal to `colour` in x0..x1, y0..y1, both ends included (probe rectangles are given so).
int CountColour(const WindowImage& image, int x0, int x1, int y0, int y1, COLORREF colour);
