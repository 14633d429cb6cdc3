/*
 * Runs a client window that answers slowly, on its own thread of the test process. The constructor
 * starts Run and blocks until the main window exists and the thread's queue is ready. The
 * destructor posts WM_QUIT to that thread and joins it. One Windows record lives on Run's stack
 * and is shared by every window through GWLP_USERDATA. It carries the link box's delay and points
 * at the counter the owner reads.
 */
#include "support/slow_client.h"

namespace e2e {
namespace {

constexpr wchar_t kClass[] = L"BaseGui";

// The main, download and link-box windows all share this record; download stays null until the
// first matching click, and being set then stops a second popup from opening.
struct Windows {
  HWND main = nullptr;
  HWND download = nullptr;
  HWND linkBox = nullptr;
  int answerDelayMs = 0;
  std::atomic<int>* opened = nullptr;
};

Windows* WindowsOf(HWND window) { return reinterpret_cast<Windows*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

void PaintWhite(HWND window, HDC dc) {
  RECT rect{};
  GetClientRect(window, &rect);
  FillRect(dc, &rect, HBRUSH(GetStockObject(WHITE_BRUSH)));
}

LRESULT CALLBACK SlowClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The record pointer is stored on WM_NCCREATE, the first message that carries the create
  // parameters; a message that comes before it gets default handling.
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  Windows* windows = WindowsOf(window);
  if (!windows) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT:
      // Only the link box delays its WM_SETTEXT, so whoever sends it text is held for
      // answerDelayMs before the text is set.
      if (window == windows->linkBox) Sleep(DWORD(windows->answerDelayMs));
      return DefWindowProcW(window, message, wParam, lParam);
    // Returning 1 tells Windows the background is already erased.
    case WM_ERASEBKGND: PaintWhite(window, HDC(wParam)); return 1;
    case WM_LBUTTONUP:
      // The download window opens only on a left-button release at client point (520, 110) of the
      // main window, and only once.
      if (window == windows->main && LOWORD(lParam) == 520 && HIWORD(lParam) == 110 && !windows->download) {
        // Titled only once its link box exists: whoever finds it by its title finds it whole.
        windows->download = CreateWindowExW(0, kClass, L"", WS_POPUP | WS_VISIBLE, 160, 140, 560, 300, nullptr, nullptr,
                                            GetModuleHandleW(nullptr), windows);
        windows->linkBox = CreateWindowExW(0, kClass, L"", WS_CHILD | WS_VISIBLE, 24, 84, 512, 28, windows->download,
                                           nullptr, GetModuleHandleW(nullptr), windows);
        SetWindowTextW(windows->download, L"新建离线下载任务窗口");
        // The count is raised after the title is set; the owner reads it through
        // DownloadWindowsOpened.
        ++*windows->opened;
      }
      // Every left-button release on any of these windows is swallowed here.
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

SlowClient::SlowClient(int answerDelayMs) : answerDelayMs_(answerDelayMs) {
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, ready] { Run(ready); });
  // The wait ends after at most 10 s, so Main() can still be null if the thread never signalled.
  WaitForSingleObject(ready, 10000);
  CloseHandle(ready);
}

SlowClient::~SlowClient() {
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  if (thread_.joinable()) thread_.join();
}

void SlowClient::Run(HANDLE ready) {
  threadId_ = GetCurrentThreadId();
  WNDCLASSEXW windowClass{sizeof windowClass};
  windowClass.lpfnWndProc = SlowClientProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClass;
  RegisterClassExW(&windowClass);
  Windows windows;
  windows.answerDelayMs = answerDelayMs_;
  windows.opened = &downloadOpened_;
  windows.main = CreateWindowExW(0, kClass, L"欢迎使用百度云管家", WS_POPUP | WS_VISIBLE, 40, 40, 800, 560, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), &windows);
  main_ = windows.main;
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before anyone posts
  SetEvent(ready);
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The windows are destroyed on the thread that created them, once WM_QUIT has ended the loop.
  if (windows.download) DestroyWindow(windows.download);
  DestroyWindow(windows.main);
}

}  // namespace e2e
