/*
 * Captures windows and the screen into Image values and writes them as PNG files. CaptureWindow
 * tries PrintWindow onto a black canvas first. A window of another process that comes back all
 * black is activated and repainted, and its screen rectangle is read instead. The save functions
 * pair a capture with ArtifactPath and PngWrite.
 */
#include "driver/screenshot.h"

#include <algorithm>
#include <utility>

#include "driver/files.h"
#include "driver/input.h"
#include "driver/wait.h"
#include "driver/window.h"
#include "shared/window_capture.h"

namespace e2e {

namespace {

Image ImageOf(WindowPixels&& pixels) { return Image{pixels.width, pixels.height, std::move(pixels.pixels)}; }

std::optional<Image> CaptureScreenRect(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return std::nullopt;
    std::optional<WindowPixels> pixels = ScreenPixels(rect);
    if (!pixels) return std::nullopt;
    return ImageOf(std::move(*pixels));
}

}  // namespace

std::optional<Image> PrintWindowOnto(HWND hwnd, uint32_t background) {
    const RECT rect = HwndScreenRect(hwnd);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return std::nullopt;
    // COLORREF stores 0x00BBGGRR, so the channels are swapped: 0x00FF8000 becomes RGB(0xFF, 0x80,
    // 0x00).
    const COLORREF fill = RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF);
    std::optional<WindowPixels> pixels = PrintWindowPixels(hwnd, width, height, fill);
    if (!pixels) return std::nullopt;
    return ImageOf(std::move(*pixels));
}

std::optional<Image> CaptureWindow(HWND hwnd) {
    std::optional<Image> image = PrintWindowOnto(hwnd, 0);
    if (!image) return std::nullopt;
    // Wine's PrintWindow hands our DC to the window's own process, where it means nothing: a
    // foreign window comes back untouched (black). What the screen shows is the next best thing.
    const bool untouched = std::all_of(image->pixels.begin(), image->pixels.end(), [](uint32_t p) { return p == 0; });
    // A canvas filled with 0 that stays all zero counts as untouched; a window of this process is
    // returned as it is even when it really is black.
    if (!untouched || HwndGetProcessId(hwnd) == GetCurrentProcessId()) return image;
    WindowActivate(hwnd);
    // Have it painted now: a window that has only just been shown may not have painted yet.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR ignored = 0;
    // Returns once the window's thread has answered, for at most 2 s, or at once if that thread is
    // already hung.
    SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    SleepPumping(100ms);
    return CaptureWindowFromScreen(hwnd);
}

std::optional<Image> CaptureWindowFromScreen(HWND hwnd) { return CaptureScreenRect(HwndScreenRect(hwnd)); }

std::optional<Image> CaptureScreen() {
    return CaptureScreenRect({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

std::wstring WindowSavePng(HWND hwnd, const std::wstring& file_name) {
    auto image = CaptureWindow(hwnd);
    // A failed PrintWindow path falls back to the screen. The returned path stays empty when both
    // captures fail or PngWrite fails.
    if (!image) image = CaptureWindowFromScreen(hwnd);
    const std::wstring path = ArtifactPath(file_name);
    return image && PngWrite(path, *image) ? path : std::wstring();
}

std::wstring ScreenSavePng(const std::wstring& file_name) {
    const auto image = CaptureScreen();
    const std::wstring path = ArtifactPath(file_name);
    return image && PngWrite(path, *image) ? path : std::wstring();
}

}  // namespace e2e
