/*
 * Holds captured window pixels and answers colour questions about them. Both capture functions
 * first check through WindowPlace that the window exists and has a positive size. They take pixels
 * of that size from the capture helpers and move them into the caller's WindowImage through
 * CaptureInto. CountColour reads pixels back through At, which turns the stored words into
 * COLORREF values comparable with RGB().
 */
#include "window_image.h"

#include <utility>

#include "shared/window_capture.h"

COLORREF WindowImage::At(int x, int y) const {
  // Row-major index with no bounds check: callers keep 0 <= x < width and 0 <= y < height.
  uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

namespace {

bool CaptureInto(std::optional<WindowPixels> pixels, WindowImage& image) {
  if (!pixels) return false;
  image.width = pixels->width;
  image.height = pixels->height;
  image.pixels = std::move(pixels->pixels);
  return true;
}

// Rejects windows that are gone and rectangles of zero or negative width or height.
bool WindowPlace(HWND window, RECT& place) {
  return IsWindow(window) && GetWindowRect(window, &place) && place.right > place.left && place.bottom > place.top;
}

}  // namespace

bool CaptureWithPrintWindow(HWND window, WindowImage& image) {
  RECT place{};
  return WindowPlace(window, place) &&
         CaptureInto(PrintWindowPixels(window, place.right - place.left, place.bottom - place.top, kUnpaintedColour),
                     image);
}

bool CaptureFromScreen(HWND window, WindowImage& image) {
  RECT place{};
  return WindowPlace(window, place) && CaptureInto(ScreenPixels(place, kUnpaintedColour), image);
}

int CountColour(const WindowImage& image, int x0, int x1, int y0, int y1, COLORREF colour) {
  int count = 0;
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      // Coordinates outside the image are skipped, so a 0..9 by 0..9 probe on a 5x5 image counts
      // at most 25 pixels; x1 < x0 counts none.
      if (x >= 0 && y >= 0 && x < image.width && y < image.height && image.At(x, y) == colour) ++count;
    }
  }
  return count;
}
