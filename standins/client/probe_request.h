#pragma once
// A checker in another process asks a client window to probe its own image: the window captures
// itself with PrintWindow (flags 0), as the automation captures it, and answers how many pixels
// of the colour (lParam) lie in the rectangle x0..x1, y0..y1, both ends included; -1 when the
// capture fails. It counts as one capture of the window. Wine cannot deliver WM_PRINT across
// processes, so there only the window's own process can take that image.
#include <windows.h>

#include <cstdint>

inline UINT ProbeRequestMessage() {
  static const UINT message = RegisterWindowMessageW(L"BaiduYunGuanjia.StandIn.ProbeOwnImage");
  return message;
}

struct ProbeRectangle {
  int x0, x1, y0, y1;
};

// wParam holds x0, x1, y0, y1 as 16-bit fields from the low end.
inline WPARAM PackProbeRectangle(const ProbeRectangle& probe) {
  return WPARAM(uint64_t(uint16_t(probe.x0)) | uint64_t(uint16_t(probe.x1)) << 16 | uint64_t(uint16_t(probe.y0)) << 32 |
                uint64_t(uint16_t(probe.y1)) << 48);
}

inline ProbeRectangle UnpackProbeRectangle(WPARAM packed) {
  auto field = [packed](int index) { return int((uint64_t(packed) >> (16 * index)) & 0xFFFF); };
  return {field(0), field(1), field(2), field(3)};
}
