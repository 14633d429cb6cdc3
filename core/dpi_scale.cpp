#include "core/dpi_scale.h"

#include <cstdint>

namespace core {

int MulDivRounded(int value, int numerator, int denominator) {
  if (denominator == 0) return 0;
  int64_t product = int64_t(value) * numerator;
  int64_t magnitude = product < 0 ? -product : product;
  int64_t divisor = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
  int64_t rounded = (magnitude + divisor / 2) / divisor;
  bool negative = (product < 0) != (denominator < 0);
  return int(negative ? -rounded : rounded);
}

int LogicalToPhysical(int value, int dpi) { return MulDivRounded(value, dpi, kDefaultDpi); }
int PhysicalToLogical(int value, int dpi) { return MulDivRounded(value, kDefaultDpi, dpi); }

PixelRect LogicalToPhysical(const PixelRect& rect, int dpi) {
  return {LogicalToPhysical(rect.left, dpi), LogicalToPhysical(rect.top, dpi), LogicalToPhysical(rect.right, dpi),
          LogicalToPhysical(rect.bottom, dpi)};
}

PixelRect PhysicalToLogical(const PixelRect& rect, int dpi) {
  return {PhysicalToLogical(rect.left, dpi), PhysicalToLogical(rect.top, dpi), PhysicalToLogical(rect.right, dpi),
          PhysicalToLogical(rect.bottom, dpi)};
}

PixelPoint CloseCornerPoint(const PixelRect& windowRectInOwnPixels) { return {windowRectInOwnPixels.Width() - 2, 1}; }

int FittingLayoutDpi(int monitorDpi, int clientWidthTwips, int clientHeightTwips, int frameWidth, int frameHeight,
                     int workWidth, int workHeight) {
  int dpi = monitorDpi;
  while (dpi > 1 && (TwipsToPixels(clientWidthTwips, dpi) + frameWidth > workWidth ||
                     TwipsToPixels(clientHeightTwips, dpi) + frameHeight > workHeight))
    --dpi;
  return dpi < 1 ? 1 : dpi;
}

}  // namespace core
