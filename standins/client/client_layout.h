#pragma once
// The stand-in's window layout. The click points and probe rectangles of the real client's
// windows are fixed numbers the automation relies on, so every button and mark here is placed
// to hold them: a button's rectangle contains its click point, a mark covers its probe.
#include <windows.h>

enum class WindowKind { Main, Login, Download, Bt, TaskList };
constexpr int kWindowKinds = 5;

struct WindowShape {
  const wchar_t* className;
  const wchar_t* title;
  const char* name;  // in the event log
  int x, y, width, height;
};

// Borderless pop-ups: the client area is the whole window, so a click point and a probe point
// (measured in the image of the whole window) share one origin.
inline const WindowShape& ShapeOf(WindowKind kind) {
  static const WindowShape shapes[kWindowKinds] = {
      {L"BaseGui", L"欢迎使用百度云管家", "main", 40, 40, 800, 560},
      {L"DuiHostWnd", L"欢迎使用百度云管家", "login", 300, 200, 420, 320},
      {L"BaseGui", L"新建离线下载任务窗口", "download", 160, 140, 560, 300},
      {L"BaseGui", L"新建离线BT任务", "bt", 160, 60, 560, 520},
      {L"BaseGui", L"离线下载任务列表", "tasklist", 140, 100, 600, 400},
  };
  return shapes[int(kind)];
}

constexpr COLORREF kRedMark = RGB(221, 63, 54);
constexpr COLORREF kPaleBlueMark = RGB(192, 233, 250);

// Main window.
constexpr RECT kMainDriveTab{317, 48, 397, 76};        // "我的网盘": (357, 62)
constexpr RECT kMainNewTaskButton{466, 96, 574, 124};  // "离线下载": (520, 110)

// Login window.
constexpr RECT kLoginButton{150, 232, 270, 262};

// Download task window. The edit box is its first (and only) child.
constexpr RECT kDownloadEdit{24, 84, 536, 112};
constexpr RECT kDownloadCancel{350, 236, 430, 262};
constexpr RECT kDownloadSubmit{440, 236, 520, 262};  // (480, 249)
constexpr RECT kInvalidMark{428, 128, 458, 143};     // covers x 430..455, y 130..140

// BT task window.
constexpr RECT kBtConfirm{372, 452, 452, 478};  // (400, 465)
constexpr RECT kSavedMark{345, 455, 366, 476};  // covers x 350..360, y 460..470
constexpr RECT kBtNoticeText{40, 318, 520, 342};
constexpr POINT kNoticeStripOrigin{420, 348};  // inside the probe x 410..500, y 348..350

// Task list window.
constexpr RECT kTaskListAcknowledge{450, 86, 550, 114};  // (500, 100)

// The close corner of every task window: its top-right square; the automation clicks at
// (width - 2, 1).
constexpr int kCloseCornerSize = 16;
inline RECT CloseCornerOf(int width) { return RECT{width - kCloseCornerSize, 0, width, kCloseCornerSize}; }

inline bool RectHolds(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}
