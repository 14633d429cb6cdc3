#include "driver/screenshot.h"

#include <algorithm>

#include "driver/files.h"
#include "driver/input.h"
#include "driver/wait.h"
#include "driver/window.h"

namespace e2e {

namespace {

// The screen's DC, released where it was taken.
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// A 32-bit top-down DIB section selected into a memory DC; its bits are the image.
class DibCanvas {
public:
    DibCanvas(HDC compatible, int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(compatible);
        bitmap_ = CreateDIBSection(compatible, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        if (dc_ && bitmap_) previous_ = SelectObject(dc_, bitmap_);
    }
    ~DibCanvas() {
        if (previous_) SelectObject(dc_, previous_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    explicit operator bool() const { return previous_ != nullptr && bits_ != nullptr; }
    HDC Dc() const { return dc_; }
    void Fill(uint32_t pixel) {
        auto* pixels = static_cast<uint32_t*>(bits_);
        std::fill(pixels, pixels + static_cast<size_t>(width_) * static_cast<size_t>(height_), pixel);
    }
    Image ToImage() const {
        GdiFlush();
        Image image{width_, height_, {}};
        const auto* pixels = static_cast<const uint32_t*>(bits_);
        image.pixels.assign(pixels, pixels + static_cast<size_t>(width_) * static_cast<size_t>(height_));
        for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
        return image;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
};

std::optional<Image> CaptureScreenRect(const RECT& rect) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return std::nullopt;
    ScreenDc screen;
    DibCanvas canvas(screen.Get(), width, height);
    if (!canvas || !BitBlt(canvas.Dc(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY))
        return std::nullopt;
    return canvas.ToImage();
}

}  // namespace

std::optional<Image> PrintWindowOnto(HWND hwnd, uint32_t background) {
    const RECT rect = HwndScreenRect(hwnd);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return std::nullopt;
    ScreenDc screen;
    DibCanvas canvas(screen.Get(), width, height);
    if (!canvas) return std::nullopt;
    canvas.Fill(background);
    if (!PrintWindow(hwnd, canvas.Dc(), 0)) return std::nullopt;
    return canvas.ToImage();
}

std::optional<Image> CaptureWindow(HWND hwnd) {
    std::optional<Image> image = PrintWindowOnto(hwnd, 0);
    if (!image) return std::nullopt;
    // Wine's PrintWindow hands our DC to the window's own process, where it means nothing: a
    // foreign window comes back untouched (black). What the screen shows is the next best thing.
    const bool untouched = std::all_of(image->pixels.begin(), image->pixels.end(), [](uint32_t p) { return p == 0; });
    if (!untouched || HwndGetProcessId(hwnd) == GetCurrentProcessId()) return image;
    WindowActivate(hwnd);
    // Have it painted now: a window that has only just been shown may not have painted yet.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR ignored = 0;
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
