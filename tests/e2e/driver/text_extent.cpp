#include "driver/text_extent.h"

#include "driver/window.h"

namespace e2e {

std::optional<SIZE> HwndTextExtent(HWND control) {
    HFONT font = HFONT(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    // A font handle of another process is read for its description and made again here: the
    // same description gives the same glyphs, and the height is in pixels, whatever this
    // process's DPI.
    if (!font) font = HFONT(GetStockObject(SYSTEM_FONT));
    if (GetObjectW(font, sizeof description, &description) != sizeof description) return std::nullopt;
    HFONT measuring = CreateFontIndirectW(&description);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, measuring);
    std::wstring text = HwndGetText(control);
    SIZE extent{};
    TEXTMETRICW metrics{};
    bool measured = GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent) && GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(measuring);
    if (!measured) return std::nullopt;
    // An empty text still takes a line.
    if (extent.cy < metrics.tmHeight) extent.cy = metrics.tmHeight;
    return extent;
}

}  // namespace e2e
