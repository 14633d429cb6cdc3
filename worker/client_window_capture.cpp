// Probing a client window's image: PrintWindow draws it into a memory surface the size of the
// worker's picture box, and the core's counting rule reads the surface's pixels.
#include <windows.h>

#include <optional>

#include "shared/dpi.h"
#include "shared/handles.h"
#include "shared/wait.h"
#include "worker/client_automation.h"

namespace {

// The worker's picture box measures 9375 × 12015 twips; every probe point lies inside it.
constexpr int kSurfaceWidthTwips = 9375;
constexpr int kSurfaceHeightTwips = 12015;

// A top-down 32-bit DIB section selected into a memory DC: PrintWindow draws into it and its
// bits are read in place, without a GetPixel call per point.
class CaptureSurface {
 public:
  CaptureSurface(int width, int height) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap_ && dc_) {
      bits_ = static_cast<const uint32_t*>(bits);
      selected_.emplace(dc_.Get(), bitmap_.Get());
    }
  }

  // The window's current image. PrintWindow asks the window to paint itself into the surface;
  // where that message cannot reach another process (Wine does not carry WM_PRINT between
  // processes) the surface keeps the marker fill, and the window's pixels are copied from the
  // screen instead, which shows the client's windows on top while it works.
  core::PixelImage Draw(HWND window) {
    if (!bits_) return {};
    RECT whole{0, 0, width_, height_};
    UniqueGdiObject marker(CreateSolidBrush(kUnpaintedMarker));
    FillRect(dc_.Get(), &whole, HBRUSH(marker.Get()));
    PrintWindow(window, dc_.Get(), 0);
    GdiFlush();
    if (core::ColorRefFromDibPixel(bits_[0]) == kUnpaintedMarker) CopyFromScreen(window);
    return core::PixelImage{bits_, width_, height_};
  }

 private:
  // A colour no client window paints in its corner.
  static constexpr COLORREF kUnpaintedMarker = RGB(1, 2, 3);

  void CopyFromScreen(HWND window) {
    core::PixelRect rect;
    if (!TargetWindowRect(window, rect)) return;
    WindowDc screen(nullptr);
    BitBlt(dc_.Get(), 0, 0, rect.Width(), rect.Height(), screen.Get(), rect.left, rect.top, SRCCOPY);
    GdiFlush();
  }

  int width_;
  int height_;
  UniqueMemoryDc dc_;
  UniqueGdiObject bitmap_;
  std::optional<SelectedObject> selected_;
  const uint32_t* bits_ = nullptr;
};

class CapturedWindow : public core::ProbeTarget {
 public:
  CapturedWindow(HWND window, CaptureSurface& surface) : window_(window), surface_(surface) {}
  core::PixelImage Capture() override {
    existsKnown_ = false;
    return surface_.Draw(window_);
  }
  // Asked before every pixel read. For another process's window each IsWindow is a round trip to
  // the window server, hundreds per capture, while a capture's pixels are read from memory in
  // microseconds: one answer per capture, taken at its first pixel, serves its whole rectangle.
  bool WindowExists() override {
    if (!existsKnown_) {
      exists_ = IsWindow(window_) != FALSE;
      existsKnown_ = true;
    }
    return exists_;
  }
  void Pause(int ms) override { WaitWithEvents(ms); }

 private:
  HWND window_;
  CaptureSurface& surface_;
  bool existsKnown_ = false;
  bool exists_ = false;
};

}  // namespace

core::ProbeResult ScanWindowForColour(HWND window, const core::ColourProbe& probe) {
  // Rectangle, image and probe points all in the window's own pixels, and the picture box sized
  // at the window's DPI, so every probe point lies inside it.
  TargetDpiScope scope(window);
  int dpi = int(DpiForWindow(window));
  CaptureSurface surface(core::TwipsToPixels(kSurfaceWidthTwips, dpi), core::TwipsToPixels(kSurfaceHeightTwips, dpi));
  CapturedWindow target(window, surface);
  return core::ScanForColour(target, probe);
}
