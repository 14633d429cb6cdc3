#pragma once
// Window images as the automation takes them: PrintWindow (flags 0) into a memory surface, then
// pixels compared for exact colour equality.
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

bool CaptureWindow(HWND window, WindowImage& image);

// Pixels equal to `colour` in x0..x1, y0..y1, both ends included (probe rectangles are given so).
int CountColour(const WindowImage& image, int x0, int x1, int y0, int y1, COLORREF colour);

// Writes the image as an 8-bit RGB PNG (stored deflate blocks: no compression library needed).
bool SavePng(const WindowImage& image, const std::wstring& path);
