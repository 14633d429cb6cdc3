/*
 * Creates the client's frameless popup windows and handles their messages. Every window kind
 * shares ClientWindowProc. At WM_NCCREATE, the ClientState pointer is stored in GWLP_USERDATA and
 * the handle recorded in state.windows. Later messages are mapped back to their kind by
 * KindOfWindow and passed to handlers that log events or call actions such as HandleClick and
 * HandleOpenTimer. Screen painting and captures both go through PaintClientWindow, and a probe
 * message captures the window and counts one colour in a rectangle. Destroying the main window, or
 * the login window while no main window exists, ends the message loop.
 */
#include "client_windows.h"

#include "client_actions.h"
#include "client_dpi.h"
#include "client_paint.h"
#include "probe_request.h"
#include "window_image.h"
#include "shared/wide.h"

namespace {

// Passed through CreateWindowExW: the window is recorded in the state at its first message, so
// the window procedure knows which window it serves during creation too.
struct Creation {
  ClientState* state;
  WindowKind kind;
};

// Null before WM_NCCREATE; messages arriving then go to DefWindowProcW.
ClientState* StateOf(HWND window) { return reinterpret_cast<ClientState*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

void OnNcCreate(HWND window, const CREATESTRUCTW* create) {
  const auto* creation = static_cast<const Creation*>(create->lpCreateParams);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->state));
  // Recording the handle here lets KindOfWindow recognise the window during the rest of
  // CreateWindowExW.
  creation->state->Window(creation->kind) = window;
}

void OnPaint(HWND window, ClientState& state, WindowKind kind) {
  PaintDc dc(window);
  PaintClientWindow(dc.Get(), state, kind, ImageUse::Screen);
}

// PrintWindow arrives as WM_PRINT. The window has no frame, so the whole image is the client
// area; the edit child is printed at its place, because Wine's default handling leaves
// children out.
void OnPrint(HWND window, ClientState& state, WindowKind kind, HDC dc, LPARAM flags) {
  // With PRF_CHECKVISIBLE, a hidden window draws nothing and the capture is not counted.
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(window)) return;
  PaintClientWindow(dc, state, kind, ImageUse::Capture);
  NoteCapture(state, kind);
  if (!(flags & PRF_CHILDREN)) return;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT place{};
    GetWindowRect(child, &place);
    // Converts the child's screen rectangle to this window's client coordinates; count 2 converts
    // both corners.
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&place), 2);
    // The viewport is shifted so the child draws at its own place. The saved DC state restores the
    // origin before the next child.
    SavedDcState saved(dc);
    OffsetViewportOrgEx(dc, place.left, place.top, nullptr);
    SendMessageW(child, WM_PRINT, WPARAM(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  }
}

void OnPrintClient(ClientState& state, WindowKind kind, HDC dc) {
  PaintClientWindow(dc, state, kind, ImageUse::Capture);
  NoteCapture(state, kind);
}

void OnLButtonDown(ClientState& state, WindowKind kind) { state.buttonDown[int(kind)] = true; }

// A click is a press and a release; the action happens on the release, where the release is.
void OnLButtonUp(ClientState& state, WindowKind kind, LPARAM position) {
  // std::exchange clears the flag and returns its old value. A release with no press in the same
  // window is logged and does nothing.
  if (!std::exchange(state.buttonDown[int(kind)], false)) {
    state.events.Write(NameOf(kind), "release-without-press");
    return;
  }
  // The short casts keep negative coordinates negative when the release lands left of or above the
  // window.
  HandleClick(state, kind, POINT{short(LOWORD(position)), short(HIWORD(position))});
}

void OnTimer(ClientState& state, UINT_PTR timer) { HandleOpenTimer(state, timer); }

void OnCommand(ClientState& state, WindowKind kind, WPARAM what, LPARAM from) {
  // Reacts only to change notifications from the link box of the download window.
  if (kind == WindowKind::Download && HWND(from) == state.linkEdit && HIWORD(what) == EN_CHANGE)
    HandleLinkChanged(state);
}

// Not passed to DefWindowProcW: CloseClientWindow logs the close and then destroys the window.
void OnClose(ClientState& state, WindowKind kind) { CloseClientWindow(state, kind, "WM_CLOSE"); }

void OnDestroy(HWND window, ClientState& state, WindowKind kind) {
  // Clearing the slot makes OpenClientWindow create a new window of this kind next time.
  state.Window(kind) = nullptr;
  state.buttonDown[int(kind)] = false;
  if (kind == WindowKind::Download) state.linkEdit = nullptr;
  // Closing the login window while the main window exists does not quit.
  bool lastTopWindow =
      kind == WindowKind::Main || (kind == WindowKind::Login && state.Window(WindowKind::Main) == nullptr);
  if (lastTopWindow) {
    state.events.Write("client", "exit");
    PostQuitMessage(0);
  }
}

void OnShowWindow(ClientState& state, WindowKind kind, bool shown) {
  if (kind == WindowKind::Main) state.events.Write(NameOf(kind), shown ? "shown" : "hidden");
}

void OnSize(ClientState& state, WindowKind kind, WPARAM how) {
  if (kind != WindowKind::Main) return;
  // mainMinimized keeps repeated WM_SIZE messages from logging the same change twice.
  if (how == SIZE_MINIMIZED && !state.mainMinimized) {
    state.mainMinimized = true;
    state.events.Write(NameOf(kind), "minimized");
  } else if ((how == SIZE_RESTORED || how == SIZE_MAXIMIZED) && state.mainMinimized) {
    state.mainMinimized = false;
    state.events.Write(NameOf(kind), "restored");
  }
}

void OnShowRequest(HWND window, ClientState& state, WindowKind kind) {
  state.events.Write(NameOf(kind), "show-request");
  // Shown and raised without activation, as OpenClientWindow does.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT OnProbeRequest(HWND window, WPARAM rectangle, LPARAM colour) {
  ProbeRectangle probe = UnpackProbeRectangle(rectangle);
  WindowImage image;
  // Returns -1 when the capture fails, otherwise the count of pixels of exactly that colour in the
  // rectangle.
  if (!CaptureWithPrintWindow(window, image)) return -1;
  return CountColour(image, probe.x0, probe.x1, probe.y0, probe.y1, COLORREF(colour));
}

LRESULT CALLBACK ClientWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) OnNcCreate(window, reinterpret_cast<const CREATESTRUCTW*>(lparam));
  ClientState* state = StateOf(window);
  // Messages for a window not in the state, including those after OnDestroy clears its slot, go to
  // DefWindowProcW.
  std::optional<WindowKind> kind = state ? KindOfWindow(*state, window) : std::nullopt;
  if (!kind) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT: OnPaint(window, *state, *kind); return 0;
    // Background erasing is suppressed because every painter fills the whole window itself.
    case WM_ERASEBKGND: return 1;
    case WM_PRINT: OnPrint(window, *state, *kind, HDC(wparam), lparam); return 0;
    case WM_PRINTCLIENT: OnPrintClient(*state, *kind, HDC(wparam)); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(*state, *kind); return 0;
    case WM_LBUTTONUP: OnLButtonUp(*state, *kind, lparam); return 0;
    case WM_TIMER: OnTimer(*state, wparam); return 0;
    case WM_COMMAND: OnCommand(*state, *kind, wparam, lparam); return 0;
    case WM_CLOSE: OnClose(*state, *kind); return 0;
    case WM_DESTROY: OnDestroy(window, *state, *kind); return 0;
    // These two break instead of returning, so default handling still runs after the logging.
    case WM_SHOWWINDOW: OnShowWindow(*state, *kind, wparam != 0); break;
    case WM_SIZE: OnSize(*state, *kind, wparam); break;
    // Registered message numbers are not constants, so they are compared here instead of in case
    // labels.
    default:
      if (message == ShowRequestMessage()) {
        OnShowRequest(window, *state, *kind);
        return 0;
      }
      if (message == ProbeRequestMessage()) return OnProbeRequest(window, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

bool RegisterClass(HINSTANCE instance, const wchar_t* name) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ClientWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass) != 0;
}

void CreateLinkEdit(ClientState& state, HWND download) {
  const RECT& box = kDownloadEdit;
  state.linkEdit =
      CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, box.left, box.top,
                      box.right - box.left, box.bottom - box.top, download, nullptr, state.instance, nullptr);
  SendMessageW(state.linkEdit, WM_SETFONT, WPARAM(state.font.Get()), FALSE);
}

}  // namespace

bool RegisterClientClasses(HINSTANCE instance) {
  // Both classes use the same procedure. ShapeOf decides which class each window kind uses.
  return RegisterClass(instance, L"BaseGui") && RegisterClass(instance, L"DuiHostWnd");
}

HWND CreateClientWindow(ClientState& state, WindowKind kind) {
  const WindowShape& shape = ShapeOf(kind);
  Creation creation{&state, kind};
  // The script's DPI mode is in effect while this object lives, which covers the window's
  // creation.
  WindowCreationDpi awareness(state.script.dpi);
  HWND window = CreateWindowExW(0, shape.className, L"", WS_POPUP | WS_CLIPCHILDREN, shape.x, shape.y, shape.width,
                                shape.height, nullptr, nullptr, state.instance, &creation);
  if (!window) return nullptr;
  // The link box is created before the title is set below.
  if (kind == WindowKind::Download) CreateLinkEdit(state, window);
  // The title comes last: whoever finds the window by its title finds it complete, link box
  // included.
  SetWindowTextW(window, shape.title);
  return window;
}

void OpenClientWindow(ClientState& state, WindowKind kind, int showCommand) {
  // Under Wine without a window manager, a window that was ever activated is handed to the
  // (absent) manager, and destroying it then stalls for two seconds; windows open inactive.
  HWND window = state.Window(kind);
  // An existing window of this kind is reused instead of being created again.
  if (!window) window = CreateClientWindow(state, kind);
  if (!window) {
    state.events.Write(NameOf(kind), "create-failed", std::to_string(GetLastError()));
    return;
  }
  ShowWindow(window, showCommand);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  state.events.Write(NameOf(kind), "opened");
}

void CloseClientWindow(ClientState& state, WindowKind kind, std::string_view reason) {
  HWND window = state.Window(kind);
  // With no window of this kind, nothing is logged. DestroyWindow leads to OnDestroy, which clears
  // the state.
  if (!window) return;
  state.events.Write(NameOf(kind), "closed", reason);
  DestroyWindow(window);
}

std::optional<WindowKind> KindOfWindow(const ClientState& state, HWND window) {
  // Searches the kWindowKinds slots in order; a handle in none of them gives nullopt.
  for (int kind = 0; kind < kWindowKinds; ++kind) {
    if (state.windows[kind] == window) return WindowKind(kind);
  }
  return std::nullopt;
}

std::string_view NameOf(WindowKind kind) { return ShapeOf(kind).name; }

UINT ShowRequestMessage() {
  // Registered once per process. The same string gives the same number in every process, which
  // lets AskRunningClientToShow's post reach this window.
  static const UINT message = RegisterWindowMessageW(L"BaiduYunGuanjia.StandIn.ShowMainWindow");
  return message;
}
