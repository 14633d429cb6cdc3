// Pixel arithmetic between a DPI-unaware window's logical pixels and the screen's physical ones at
// the usual scale factors, which the test machine's Wine cannot show: it draws unaware windows
// unscaled.
#include <gtest/gtest.h>

#include "core/dpi_scale.h"

namespace {

struct ScaleCase {
  int dpi;
  int logical;
  int physical;
};

// An unaware window's edges and the points the automation uses, at 100, 125, 150 and 200 %.
const ScaleCase kScaleCases[] = {
    {96, 800, 800},   {96, 357, 357},  {120, 800, 1000}, {120, 357, 446},  // 446.25
    {120, 62, 78},                                                         // 77.5 rounds up
    {144, 800, 1200}, {144, 357, 536},                                     // 535.5 rounds up
    {144, 1, 2},                                                           // 1.5 rounds up
    {192, 800, 1600}, {192, 62, 124},  {144, 0, 0},      {144, -100, -150},
};

TEST(DpiScale, LogicalToPhysicalRoundsAsWindowsDoes) {
  for (const ScaleCase& c : kScaleCases)
    EXPECT_EQ(core::LogicalToPhysical(c.logical, c.dpi), c.physical) << c.logical << " at " << c.dpi;
}

TEST(DpiScale, PhysicalToLogicalComesBackForTheEdgesOfAnUnawareWindow) {
  for (int dpi : {96, 120, 144, 192})
    for (int logical : {0, 1, 2, 62, 110, 357, 520, 560, 800})
      EXPECT_EQ(core::PhysicalToLogical(core::LogicalToPhysical(logical, dpi), dpi), logical)
          << logical << " at " << dpi;
  // A physical pixel between two logical ones goes to the nearer.
  EXPECT_EQ(core::PhysicalToLogical(1001, 120), 801);  // 800.8
  EXPECT_EQ(core::PhysicalToLogical(1199, 144), 799);  // 799.33
}

TEST(DpiScale, CloseCornerOfAnUnawareWindowIsInsideItOnlyInItsOwnPixels) {
  // The client's 560-pixel-wide task window at (100, 50) on a 150 % display.
  core::PixelRect own{100, 50, 660, 570};
  core::PixelRect screen = core::LogicalToPhysical(own, 144);
  EXPECT_EQ(screen, (core::PixelRect{150, 75, 990, 855}));
  EXPECT_EQ(core::CloseCornerPoint(own), (core::PixelPoint{558, 1}));
  // Taken from the screen's rectangle the corner lies 280 pixels right of the window's edge.
  EXPECT_GE(core::CloseCornerPoint(screen).x, own.Width());
  for (int dpi : {96, 120, 144, 192})
    EXPECT_EQ(core::CloseCornerPoint(core::PhysicalToLogical(core::LogicalToPhysical(own, dpi), dpi)),
              core::CloseCornerPoint(own))
        << dpi;
}

TEST(DpiScale, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(core::MulDivRounded(3, 1, 2), 2);
  EXPECT_EQ(core::MulDivRounded(-3, 1, 2), -2);
  EXPECT_EQ(core::MulDivRounded(3, -1, 2), -2);
  EXPECT_EQ(core::MulDivRounded(5, 1, 3), 2);
  EXPECT_EQ(core::MulDivRounded(7, 1, 0), 0);
  // The product is taken in 64 bits, as MulDiv takes it.
  EXPECT_EQ(core::MulDivRounded(2000000000, 3, 4), 1500000000);
}

TEST(DpiScale, LayoutDpiIsTheLargestAtWhichTheWindowFitsTheWorkArea) {
  // Vorlek's client area (12900 × 7755 twips) inside a frame of 8 × 31 pixels.
  struct Case {
    int monitorDpi, workWidth, workHeight, expected;
  };
  const Case cases[] = {
      {96, 1280, 994, 96},                     // 860 × 517 client pixels
      {120, 1280, 994, 120},                   // 1075 × 646
      {144, 1280, 994, 142},                   // 1290 wide does not fit; 1272 + 8 = 1280 does
      {192, 1280, 994, 142},                   // the same screen at 200 %
      {144, 1920, 1040, 144},                  // a larger screen keeps the monitor's DPI
      {192, 1920, 1040, 187},                  // 1034 + 31 high does not fit; 1007 + 31 does
      {96, 100, 100, 10},     {144, 1, 1, 1},  // never below 1
  };
  for (const Case& c : cases) {
    int dpi = core::FittingLayoutDpi(c.monitorDpi, 12900, 7755, 8, 31, c.workWidth, c.workHeight);
    EXPECT_EQ(dpi, c.expected) << c.monitorDpi << " dpi on " << c.workWidth << " x " << c.workHeight;
    if (dpi > 1) {
      EXPECT_LE(core::TwipsToPixels(12900, dpi) + 8, c.workWidth);
      EXPECT_LE(core::TwipsToPixels(7755, dpi) + 31, c.workHeight);
    }
  }
}

}  // namespace
