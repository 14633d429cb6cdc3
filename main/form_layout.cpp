// The main window's controls as laid out in twips, created in keyboard (Tab) order.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>

#include "main/form.h"
#include "main/form_events.h"
#include "main/layout.h"
#include "shared/dpi.h"

namespace {

struct ControlSpec {
  HWND FormControls::*field;
  int id;
  const wchar_t* windowClass;
  const wchar_t* text;
  int left, top, width, height;  // twips, in window client coordinates
  DWORD style;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// Labels lie beneath the controls created before them and are clipped by them.
constexpr DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX | WS_CLIPSIBLINGS;

// Creation order is z-order, which is the Tab order among the WS_TABSTOP controls.
const ControlSpec kVisibleControls[] = {
    {&FormControls::keywordBox, kIdKeywordBox, WC_EDITW, kKeywordHint, 360, 360, 1935, 375, kEdit},
    {&FormControls::searchButton, kIdSearchButton, WC_BUTTONW, kSearchIdleCaption, 2520, 360, 1095, 375, kButton},
    {&FormControls::resultList, kIdResultList, WC_LISTVIEWW, L"", 240, 840, 12495, 5895,
     kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
    {&FormControls::saveButton, kIdSaveButton, WC_BUTTONW, kSaveIdleCaption, 3600, 360, 1095, 375, kButton},
    {&FormControls::magnetBox, kIdMagnetBox, WC_EDITW, L"磁力链接", 1560, 6840, 11175, 270, kEdit},
    {&FormControls::thunderBox, kIdThunderBox, WC_EDITW, L"迅雷链接", 840, 7080, 11895, 270, kEdit},
    {&FormControls::copyMagnetButton, kIdCopyMagnetButton, WC_BUTTONW, L"复制", 240, 6840, 615, 255, kButton},
    {&FormControls::copyThunderButton, kIdCopyThunderButton, WC_BUTTONW, L"复制", 240, 7080, 615, 255, kButton},
    {&FormControls::invertButton, kIdInvertButton, WC_BUTTONW, L"反选", 4680, 360, 975, 375, kButton},
    {&FormControls::checkAllButton, kIdCheckAllButton, WC_BUTTONW, L"全选", 5640, 360, 975, 375, kButton},
    {&FormControls::magnetTorrentButton, kIdMagnetTorrentButton, WC_BUTTONW, L"BT文件", 840, 6840, 735, 255, kButton},
    {&FormControls::helpButton, kIdHelpButton, WC_BUTTONW, L"帮助", 6600, 360, 975, 375, kButton},
    {&FormControls::converterButton, kIdConverterButton, WC_BUTTONW, L"磁力转种子", 240, 7320, 1215, 255, kButton},
    {&FormControls::converterBox, kIdConverterBox, WC_EDITW, kConverterHint, 1560, 7320, 11175, 270, kEdit | ES_CENTER},
    {&FormControls::progressLabel, kIdProgressLabel, WC_STATICW, L"", 7680, 480, 2415, 495, kLabel},
    {&FormControls::foundLabel, kIdFoundLabel, WC_STATICW, L"", 10440, 480, 2295, 255, kLabel},
    // Last, so it lies beneath everything it frames and is clipped by it.
    {&FormControls::searchFrame, kIdSearchFrame, WC_BUTTONW, L"关键词搜索", 120, 0, 12735, 7695,
     kChild | BS_GROUPBOX | WS_CLIPSIBLINGS},
};

// Never visible, but real child windows: the worker addresses them by handle.
constexpr DWORD kHiddenEdit = WS_CHILD | WS_DISABLED | ES_CENTER | ES_AUTOHSCROLL;

HWND CreateChild(const Form& form, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id) {
  return CreateWindowExW(0, windowClass, text, style, 0, 0, 0, 0, form.window, HMENU(INT_PTR(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

UniqueFont CreateFormFont(UINT dpi) {
  LOGFONTW font = {};
  font.lfHeight = -MulDiv(9, int(dpi), 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  wcscpy_s(font.lfFaceName, L"Microsoft YaHei");
  return UniqueFont(CreateFontIndirectW(&font));
}

// The client area in twips; the window cannot be resized.
constexpr int kClientWidthTwips = 12900;
constexpr int kClientHeightTwips = 7755;

RECT MonitorWorkArea(const RECT& place) {
  MONITORINFO monitor = {sizeof monitor};
  GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

// The window's outer size around a client area of that size, the frame at the monitor's DPI.
SIZE OuterSize(const Form& form, int clientWidth, int clientHeight) {
  RECT frame = {0, 0, clientWidth, clientHeight};
  AdjustWindowRectForDpi(frame, DWORD(GetWindowLongPtrW(form.window, GWL_STYLE)),
                         DWORD(GetWindowLongPtrW(form.window, GWL_EXSTYLE)), form.dpi);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

SIZE FormWindowSize(const Form& form) {
  const int dpi = int(form.layoutDpi);
  return OuterSize(form, core::TwipsToPixels(kClientWidthTwips, dpi), core::TwipsToPixels(kClientHeightTwips, dpi));
}

// Scales twips and font to the monitor's DPI, or as far below it as the whole window needs to fit
// the work area: at 150 % the window would be 1294 pixels wide, wider than a 1280-pixel screen.
void LayOutVisibleControls(Form& form, const RECT& work) {
  SIZE frame = OuterSize(form, 0, 0);
  form.layoutDpi = UINT(core::FittingLayoutDpi(int(form.dpi), kClientWidthTwips, kClientHeightTwips, frame.cx, frame.cy,
                                               work.right - work.left, work.bottom - work.top));
  UniqueFont font = CreateFormFont(form.layoutDpi);
  for (const ControlSpec& spec : kVisibleControls) {
    MoveChildTwips(form.controls.*spec.field, spec.left, spec.top, spec.width, spec.height, form.layoutDpi);
    SendMessageW(form.controls.*spec.field, WM_SETFONT, WPARAM(font.Get()), FALSE);
  }
  // The controls no longer use the old font: it goes only now.
  form.controls.font = std::move(font);
}

// Centred on the monitor's work area when first shown.
void SizeFormClientArea(Form& form, const RECT& work) {
  SIZE size = FormWindowSize(form);
  int x = work.left + (work.right - work.left - size.cx) / 2;
  int y = work.top + (work.bottom - work.top - size.cy) / 2;
  SetWindowPos(form.window, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

UniqueMenu CreateRowMenu() {
  UniqueMenu owner(CreatePopupMenu());
  HMENU menu = owner.Get();
  AppendMenuW(menu, MF_STRING, kIdMenuSave, L"云盘保存");
  AppendMenuW(menu, MF_STRING, kIdMenuCopyMagnet, L"复制磁力链接");
  AppendMenuW(menu, MF_STRING, kIdMenuCopyThunder, L"复制迅雷链接");
  AppendMenuW(menu, MF_STRING, kIdMenuSaveTorrent, L"保存种子文件");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kIdMenuInvertChecks, L"反选");
  AppendMenuW(menu, MF_STRING, kIdMenuCheckAll, L"全选");
  return owner;
}

}  // namespace

void MoveChildTwips(HWND child, int left, int top, int width, int height, UINT dpi) {
  const int scale = int(dpi);
  MoveWindow(child, core::TwipsToPixels(left, scale), core::TwipsToPixels(top, scale),
             core::TwipsToPixels(width, scale), core::TwipsToPixels(height, scale), FALSE);
}

void CreateFormControls(Form& form) {
  form.dpi = DpiForWindow(form.window);
  RECT placed{};
  GetWindowRect(form.window, &placed);
  RECT work = MonitorWorkArea(placed);
  for (const ControlSpec& spec : kVisibleControls)
    form.controls.*spec.field = CreateChild(form, spec.windowClass, spec.text, spec.style, spec.id);
  auto& slots = form.controls.mailboxSlots;
  for (size_t slot = 0; slot < slots.size(); ++slot)
    slots[slot] = CreateChild(form, WC_EDITW, L"", kHiddenEdit, kIdMailboxSlot0 + int(slot));
  form.controls.commitButton = CreateChild(form, WC_BUTTONW, L"", WS_CHILD | BS_PUSHBUTTON, kIdCommitButton);
  form.controls.statusBox = CreateChild(form, WC_EDITW, L"", WS_CHILD | ES_AUTOHSCROLL, kIdStatusBox);
  form.controls.rowMenu = CreateRowMenu();
  LayOutVisibleControls(form, work);
  SizeFormClientArea(form, work);
  AttachControlHandlers(form);
}

void ApplyFormDpi(Form& form, UINT dpi, const RECT& suggested) {
  form.dpi = dpi;
  LayOutVisibleControls(form, MonitorWorkArea(suggested));
  // The system's suggested rectangle keeps the window where the user moved it; its size is the
  // window's own wherever the work area made the layout smaller than the monitor's DPI.
  int width = suggested.right - suggested.left, height = suggested.bottom - suggested.top;
  if (form.layoutDpi != form.dpi) {
    SIZE size = FormWindowSize(form);
    width = size.cx;
    height = size.cy;
  }
  SetWindowPos(form.window, nullptr, suggested.left, suggested.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(form.window, nullptr, TRUE);
}
