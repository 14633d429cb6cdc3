#include "window_image.h"

#include "gdi_handles.h"

COLORREF WindowImage::At(int x, int y) const {
  uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

namespace {

enum class Source { PrintWindow, Screen };

bool Capture(HWND window, WindowImage& image, Source source) {
  RECT place{};
  if (!IsWindow(window) || !GetWindowRect(window, &place)) return false;
  int width = place.right - place.left;
  int height = place.bottom - place.top;
  if (width <= 0 || height <= 0) return false;

  WindowDc screen(nullptr);
  MemoryDc memory(screen.Get());
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  Bitmap surface(CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!surface.Get() || !bits) return false;
  {
    SelectedObject selected(memory.Get(), surface.Get());
    // A colour no window here paints, so an area the window leaves undrawn is plain to see.
    Brush unpainted(CreateSolidBrush(RGB(1, 2, 3)));
    RECT whole{0, 0, width, height};
    FillRect(memory.Get(), &whole, unpainted.Get());
    bool drawn = source == Source::PrintWindow
                     ? PrintWindow(window, memory.Get(), 0) != FALSE
                     : BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), place.left, place.top, SRCCOPY) != FALSE;
    if (!drawn) return false;
    GdiFlush();
  }
  image.width = width;
  image.height = height;
  const auto* first = static_cast<const uint32_t*>(bits);
  image.pixels.assign(first, first + size_t(width) * size_t(height));
  for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
  return true;
}

}  // namespace

bool CaptureWithPrintWindow(HWND window, WindowImage& image) { return Capture(window, image, Source::PrintWindow); }

bool CaptureFromScreen(HWND window, WindowImage& image) { return Capture(window, image, Source::Screen); }

int CountColour(const WindowImage& image, int x0, int x1, int y0, int y1, COLORREF colour) {
  int count = 0;
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      if (x >= 0 && y >= 0 && x < image.width && y < image.height && image.At(x, y) == colour) ++count;
    }
  }
  return count;
}

