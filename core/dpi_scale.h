#pragma once
// Pixel arithmetic between DPI views. A DPI-unaware window lives in logical pixels (96 per inch)
// while the screen, and any caller that is aware of the monitor's DPI, counts physical pixels;
// the same window edge is a different number in each view. Where the system converts for us
// (a thread that takes on the target window's DPI awareness) these rules are not needed; they
// serve the systems where it cannot, and the layout of our own window.
namespace core {

inline constexpr int kDefaultDpi = 96;

// value × numerator / denominator rounded to the nearest integer, halves away from zero: the
// rounding Windows applies when it scales coordinates (MulDiv). 0 when the denominator is 0.
int MulDivRounded(int value, int numerator, int denominator);

int LogicalToPhysical(int value, int dpi);
int PhysicalToLogical(int value, int dpi);

// A window rectangle: left and top inside, right and bottom just outside.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const PixelRect&) const = default;
};

PixelRect LogicalToPhysical(const PixelRect& rect, int dpi);
PixelRect PhysicalToLogical(const PixelRect& rect, int dpi);

// The client-area point of a window's close corner as the automation clicks it: two pixels inside
// the right edge, on the second row, in the window's own coordinates.
struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};
PixelPoint CloseCornerPoint(const PixelRect& windowRectInOwnPixels);

// Our own window's layout DPI: the monitor's DPI, lowered as far as needed for a window whose
// client area is given in twips (1440 per inch) to fit the work area together with its frame
// (frame sizes in pixels at the monitor's DPI). Never below 1.
int FittingLayoutDpi(int monitorDpi, int clientWidthTwips, int clientHeightTwips, int frameWidth, int frameHeight,
                     int workWidth, int workHeight);

// Twips at a DPI, rounded as MulDiv rounds.
inline int TwipsToPixels(int twips, int dpi) { return MulDivRounded(twips, dpi, 1440); }

}  // namespace core
