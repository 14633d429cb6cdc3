// Probing a client window's image: PrintWindow draws it into a memory surface the size of the
// worker's picture box, and the core's counting rule reads the surface's pixels in place.
#include <windows.h>

#include "shared/dpi.h"
#include "shared/wait.h"
#include "shared/window_capture.h"
#include "worker/client_automation.h"

namespace {

// The worker's picture box measures 9375 × 12015 twips; every probe point lies inside it.
constexpr int kSurfaceWidthTwips = 9375;
constexpr int kSurfaceHeightTwips = 12015;

// The window's current image in `surface`. PrintWindow asks the window to paint itself into the
// surface; where that message cannot reach another process (Wine does not carry WM_PRINT between
// processes) the surface keeps the unpainted fill, and the window's pixels are copied from the
// screen instead, which shows the client's windows on top while it works.
core::PixelImage DrawWindowImage(CaptureSurface& surface, HWND window) {
  if (!surface) return {};
  surface.Fill(kUnpaintedColour);
  surface.DrawWindow(window);
  GdiFlush();
  core::PixelRect rect;
  if (core::ColorRefFromDibPixel(surface.Bits()[0]) == kUnpaintedColour && TargetWindowRect(window, rect)) {
    surface.CopyScreen(RECT{rect.left, rect.top, rect.right, rect.bottom});
    GdiFlush();
  }
  return core::PixelImage{surface.Bits(), surface.Width(), surface.Height()};
}

class CapturedWindow : public core::ProbeTarget {
 public:
  CapturedWindow(HWND window, CaptureSurface& surface) : window_(window), surface_(surface) {}
  core::PixelImage Capture() override {
    existsKnown_ = false;
    return DrawWindowImage(surface_, window_);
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
