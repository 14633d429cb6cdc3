/*
 * Draws each client window's image with GDI from the current state. PaintClientWindow picks a
 * painter per window kind. Each painter draws the shared frame through WindowFrame, then its
 * labels, buttons and rows at fixed pixel positions. Button and mark rectangles come from layout
 * constants shared outside this file. Link names shown in the BT and task-list windows are
 * percent-decoded by DisplayNameOf. Brushes and selected fonts are scoped objects, released when
 * each helper returns.
 */
#include "client_paint.h"

#include <string>
#include <string_view>

#include "shared/wide.h"

namespace {

// Only the drawn interface's palette is defined here; the mark colours kRedMark and kPaleBlueMark
// come from elsewhere.
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kTitleStrip = RGB(37, 111, 204);
constexpr COLORREF kBorder = RGB(150, 160, 175);
constexpr COLORREF kPrimaryButton = RGB(58, 140, 255);
constexpr COLORREF kPlainButton = RGB(238, 241, 245);
constexpr COLORREF kText = RGB(40, 44, 52);
constexpr COLORREF kFaintText = RGB(120, 128, 140);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kNoticeText = RGB(190, 40, 40);
constexpr COLORREF kSavedText = RGB(30, 90, 160);
constexpr COLORREF kListLine = RGB(228, 232, 238);
constexpr COLORREF kPanel = RGB(246, 248, 251);

// A new brush is made per fill and released when the call ends.
void FillBox(HDC dc, const RECT& box, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &box, brush.Get());
}

void FrameBox(HDC dc, const RECT& box, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FrameRect(dc, &box, brush.Get());
}

void Label(HDC dc, std::string_view text, RECT box, COLORREF colour, HFONT font,
           UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS) {
  // The font selection is undone when `selected` leaves scope. DT_NOPREFIX stops '&' from turning
  // into an underline marker.
  SelectedObject selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  std::wstring wide = Widen(text);
  DrawTextW(dc, wide.c_str(), int(wide.size()), &box, format | DT_NOPREFIX);
}

void Button(HDC dc, const RECT& box, std::string_view text, bool primary, HFONT font) {
  FillBox(dc, box, primary ? kPrimaryButton : kPlainButton);
  // Plain buttons get a border; primary buttons are one solid fill.
  if (!primary) FrameBox(dc, box, kBorder);
  Label(dc, text, box, primary ? kWhite : kText, font, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Background, frame and the title strip; task windows carry a close mark in their corner.
void WindowFrame(HDC dc, const ClientState& state, WindowKind kind, std::string_view title, int stripHeight) {
  const WindowShape& shape = ShapeOf(kind);
  RECT whole{0, 0, shape.width, shape.height};
  FillBox(dc, whole, kBackground);
  FillBox(dc, RECT{0, 0, shape.width, stripHeight}, kTitleStrip);
  Label(dc, title, RECT{16, 0, shape.width - 40, stripHeight}, kWhite, state.titleFont.Get());
  // Only the Download, Bt and TaskList windows draw the close mark, inside CloseCornerOf's
  // rectangle.
  if (kind != WindowKind::Main && kind != WindowKind::Login) {
    RECT corner = CloseCornerOf(shape.width);
    Label(dc, "×", corner, kWhite, state.font.Get(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  FrameBox(dc, whole, kBorder);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Any non-hex character gives -1, which DisplayNameOf treats as "not an escape".
  return -1;
}

// The "dn" (display name) of a magnet link, percent-decoded; empty when there is none.
std::string DisplayNameOf(std::string_view link) {
  // Uses the first "dn=" anywhere in the link; the value runs to the next '&' or the end.
  size_t start = link.find("dn=");
  if (start == std::string_view::npos) return {};
  std::string_view encoded = link.substr(start + 3);
  encoded = encoded.substr(0, encoded.find('&'));
  std::string name;
  for (size_t i = 0; i < encoded.size(); ++i) {
    // Both digits must exist after a '%'. For example, a trailing "%4" is copied as the two
    // characters.
    bool room = i + 2 < encoded.size();
    int high = room ? HexDigit(encoded[i + 1]) : -1;
    int low = room ? HexDigit(encoded[i + 2]) : -1;
    // "a%20b+c" decodes to "a b c". A '%' without two hex digits after it is kept as is.
    if (encoded[i] == '%' && high >= 0 && low >= 0) {
      // For "%41": 4 * 16 + 1 = 65, which is 'A'.
      name += char(high * 16 + low);
      i += 2;
    } else {
      name += encoded[i] == '+' ? ' ' : encoded[i];
    }
  }
  return name;
}

void PaintMain(HDC dc, const ClientState& state) {
  HFONT font = state.font.Get();
  WindowFrame(dc, state, WindowKind::Main, "百度云管家", 40);
  const char* tabs[] = {"首页", "我的网盘", "传输列表", "好友分享"};
  for (int i = 0; i < 4; ++i) {
    // Four tabs 80 px wide and 100 px apart from x = 217, so the second spans 317 to 397. Only
    // their top and bottom come from kMainDriveTab. The second tab is drawn as the selected one.
    RECT tab{217 + 100 * i, kMainDriveTab.top, 297 + 100 * i, kMainDriveTab.bottom};
    if (i == 1) FillBox(dc, tab, kPanel);
    Label(dc, tabs[i], tab, i == 1 ? kTitleStrip : kText, font, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  FillBox(dc, RECT{1, 84, 799, 85}, kListLine);
  Button(dc, RECT{24, 96, 124, 124}, "上传文件", false, font);
  Button(dc, RECT{134, 96, 244, 124}, "新建文件夹", false, font);
  Button(dc, kMainNewTaskButton, "离线下载", true, font);
  Label(dc, "文件名", RECT{24, 140, 500, 168}, kFaintText, font);
  Label(dc, "大小", RECT{520, 140, 640, 168}, kFaintText, font);
  Label(dc, "修改日期", RECT{650, 140, 780, 168}, kFaintText, font);
  const char* files[][3] = {{"我的资源", "-", "2015-03-02 21:14"},
                            {"来自：离线下载", "-", "2015-03-08 10:02"},
                            {"电影", "-", "2015-02-11 19:40"},
                            {"照片备份", "-", "2014-12-30 08:15"}};
  // File rows are 32 px apart from y = 170, each with a divider line below its text.
  int top = 170;
  for (const auto& file : files) {
    FillBox(dc, RECT{24, top + 31, 776, top + 32}, kListLine);
    Label(dc, file[0], RECT{24, top, 500, top + 30}, kText, font);
    Label(dc, file[1], RECT{520, top, 640, top + 30}, kText, font);
    Label(dc, file[2], RECT{650, top, 780, top + 30}, kText, font);
    top += 32;
  }
  // Counts only the links added since this client started.
  std::string status = "本次已添加离线任务 " + std::to_string(state.addedLinks.size()) + " 个";
  Label(dc, status, RECT{24, 524, 776, 552}, kFaintText, font);
}

void PaintLogin(HDC dc, const ClientState& state) {
  HFONT font = state.font.Get();
  WindowFrame(dc, state, WindowKind::Login, "百度云管家 登录", 40);
  Label(dc, "账号", RECT{60, 76, 360, 98}, kFaintText, font);
  FrameBox(dc, RECT{60, 100, 360, 130}, kBorder);
  Label(dc, "密码", RECT{60, 140, 360, 162}, kFaintText, font);
  FrameBox(dc, RECT{60, 164, 360, 194}, kBorder);
  Button(dc, kLoginButton, "登录", true, font);
}

void PaintDownload(HDC dc, const ClientState& state) {
  HFONT font = state.font.Get();
  WindowFrame(dc, state, WindowKind::Download, "新建离线下载任务", 36);
  Label(dc, "请输入下载链接（支持 http / ftp / 磁力链 / 电驴链接）", RECT{24, 52, 536, 80}, kText, font);
  FrameBox(dc, kDownloadEdit, kBorder);
  // A rejected link shows the notice text and the invalid mark together.
  if (state.linkRejected) {
    Label(dc, "链接格式不正确，请重新输入", RECT{150, 124, 420, 148}, kNoticeText, font,
          DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    FillBox(dc, kInvalidMark, kRedMark);
  }
  Label(dc, "保存到：我的网盘/我的资源", RECT{24, 180, 536, 208}, kFaintText, font);
  Button(dc, kDownloadCancel, "取消", false, font);
  Button(dc, kDownloadSubmit, "确定", true, font);
}

void PaintBt(HDC dc, const ClientState& state, ImageUse use) {
  HFONT font = state.font.Get();
  WindowFrame(dc, state, WindowKind::Bt, "新建离线BT任务", 36);
  Label(dc, "链接：" + state.btLink, RECT{24, 48, 536, 76}, kText, font);
  RECT list{24, 84, 536, 308};
  FillBox(dc, list, kPanel);
  FrameBox(dc, list, kBorder);
  Label(dc, "文件名", RECT{36, 88, 380, 112}, kFaintText, font);
  Label(dc, "类型", RECT{390, 88, 530, 112}, kFaintText, font);
  std::string name = DisplayNameOf(state.btLink);
  // A link without a display name shows a placeholder name.
  Label(dc, name.empty() ? "未命名资源" : name, RECT{36, 116, 380, 142}, kText, font);
  Label(dc, "视频", RECT{390, 116, 530, 142}, kText, font);

  // All three notices share one text rectangle. Only AlreadySaved adds a fill mark here; the quota
  // and error strips are drawn below.
  switch (state.btNotice) {
    case BtNotice::AlreadySaved:
      Label(dc, "该资源已在你的网盘中", kBtNoticeText, kSavedText, font);
      FillBox(dc, kSavedMark, kPaleBlueMark);
      break;
    case BtNotice::Quota: Label(dc, "今日离线下载次数已达上限", kBtNoticeText, kNoticeText, font); break;
    case BtNotice::UnknownError: Label(dc, "未知错误，请稍后重试", kBtNoticeText, kNoticeText, font); break;
    case BtNotice::None: break;
  }
  // NoticeStripVisible decides from the image's use. The strip's size comes from the script:
  // quotaMark for Quota, errorMark otherwise. The default 52x3 fills 52 columns and 3 rows from
  // kNoticeStripOrigin.
  if (NoticeStripVisible(state, use)) {
    const StripShape& strip = state.btNotice == BtNotice::Quota ? state.script.quotaMark : state.script.errorMark;
    FillBox(dc,
            RECT{kNoticeStripOrigin.x, kNoticeStripOrigin.y, kNoticeStripOrigin.x + strip.columns,
                 kNoticeStripOrigin.y + strip.rows},
            kRedMark);
  }
  Label(dc, "保存到：我的网盘/我的资源", RECT{24, 408, 536, 436}, kFaintText, font);
  Button(dc, kBtConfirm, "开始下载", true, font);
}

void PaintTaskList(HDC dc, const ClientState& state) {
  HFONT font = state.font.Get();
  WindowFrame(dc, state, WindowKind::TaskList, "离线下载任务列表", 36);
  Label(dc, "任务已添加，正在离线下载", RECT{24, 86, 440, 114}, kText, font);
  Button(dc, kTaskListAcknowledge, "我知道了", true, font);
  int top = 130;
  size_t shown = 0;
  // Newest links first, at most seven rows.
  for (auto link = state.addedLinks.rbegin(); link != state.addedLinks.rend() && shown < 7; ++link, ++shown) {
    std::string name = DisplayNameOf(*link);
    // A link without a display name is shown in full.
    Label(dc, name.empty() ? *link : name, RECT{24, top, 440, top + 30}, kText, font);
    Label(dc, "下载中 0%", RECT{450, top, 576, top + 30}, kFaintText, font);
    FillBox(dc, RECT{24, top + 31, 576, top + 32}, kListLine);
    top += 32;
  }
}

}  // namespace

// Only the BT painter receives `use`; the others draw the same image for screen and capture.
void PaintClientWindow(HDC dc, const ClientState& state, WindowKind kind, ImageUse use) {
  switch (kind) {
    case WindowKind::Main: PaintMain(dc, state); break;
    case WindowKind::Login: PaintLogin(dc, state); break;
    case WindowKind::Download: PaintDownload(dc, state); break;
    case WindowKind::Bt: PaintBt(dc, state, use); break;
    case WindowKind::TaskList: PaintTaskList(dc, state); break;
  }
}

UniqueFont MakeTextFont(int pixelHeight, int weight) {
  // No smoothing: blended edge pixels could otherwise take any colour, marks' included.
  return UniqueFont(CreateFontW(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                L"Microsoft YaHei"));
}
