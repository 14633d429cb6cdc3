// How much room a control's text takes: the text as WM_GETTEXT gives it, measured in the font the
// control draws with (WM_GETFONT), so a test can tell whether a caption fits its control.
#pragma once
#include <windows.h>

#include <optional>

namespace e2e {

// The text's width and height in the control's font (the system font when it has none);
// nullopt when the font cannot be read.
std::optional<SIZE> HwndTextExtent(HWND control);

}  // namespace e2e
