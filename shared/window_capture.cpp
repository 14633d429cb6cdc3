#include "shared/window_capture.h"

CaptureSurface::CaptureSurface(int width, int height)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  if (!dc_ || width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_ || !bits) return;
  selected_.emplace(dc_.Get(), bitmap_.Get());
  if (*selected_) bits_ = static_cast<uint32_t*>(bits);
}

void CaptureSurface::Fill(COLORREF colour) {
  if (!bits_) return;
  RECT whole{0, 0, width_, height_};
  UniqueBrush brush(CreateSolidBrush(colour));
  FillRect(dc_.Get(), &whole, brush.Get());
}

bool CaptureSurface::DrawWindow(HWND window) { return bits_ && PrintWindow(window, dc_.Get(), 0) != FALSE; }

bool CaptureSurface::CopyScreen(const RECT& area) {
  if (!bits_) return false;
  WindowDc screen(nullptr);
  return BitBlt(dc_.Get(), 0, 0, area.right - area.left, area.bottom - area.top, screen.Get(), area.left, area.top,
                SRCCOPY) != FALSE;
}

WindowPixels CaptureSurface::Pixels() const {
  WindowPixels image;
  if (!bits_) return image;
  GdiFlush();
  image.width = width_;
  image.height = height_;
  image.pixels.assign(bits_, bits_ + size_t(width_) * size_t(height_));
  for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
  return image;
}

std::optional<WindowPixels> PrintWindowPixels(HWND window, int width, int height, COLORREF fill) {
  CaptureSurface surface(width, height);
  if (!surface) return std::nullopt;
  surface.Fill(fill);
  if (!surface.DrawWindow(window)) return std::nullopt;
  return surface.Pixels();
}

std::optional<WindowPixels> ScreenPixels(const RECT& area, COLORREF fill) {
  CaptureSurface surface(area.right - area.left, area.bottom - area.top);
  if (!surface) return std::nullopt;
  surface.Fill(fill);
  if (!surface.CopyScreen(area)) return std::nullopt;
  return surface.Pixels();
}
