#include "worker/worker_form.h"

#include "shared/controls.h"
#include "worker/modes.h"
#include "worker/window_messages.h"

WorkerForm& TheWorker() {
  static WorkerForm worker;
  return worker;
}

void EndWorker() { ExitProcess(0); }

namespace {

void OnTimer(WorkerForm& worker, UINT_PTR timer) {
  if (timer == kSearchLimitTimer) {
    // Search limit: the main window learns that the search is over, then the worker ends.
    SendTextToWindow(HwndFromInt32(worker.command.searchHandles[0]), std::string(core::kEndOfSearchMarker));
    EndWorker();
  }
  if (timer == kTransferLimitTimer && !worker.clientWindowMissing) EndWorker();
}

LRESULT CALLBACK WorkerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      OnTimer(TheWorker(), wParam);
      return 0;
    case kDocumentCompleteMessage:
      OnBrowserDocumentComplete(TheWorker(), TakeDocumentComplete(lParam));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateWorkerWindow(HINSTANCE instance) {
  WNDCLASSEXW windowClass = {sizeof windowClass};
  windowClass.lpfnWndProc = WorkerProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWorkerClassName;
  if (!RegisterClassExW(&windowClass)) return nullptr;
  // A tool window is never on the task bar; it is never shown either.
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kWorkerClassName, kWorkerDesignCaption, WS_POPUP, 0, 0, 625, 801,
                                nullptr, nullptr, instance, nullptr);
  WorkerForm& worker = TheWorker();
  worker.window = window;
  if (window) {
    // Both browsers are silent: this layer never shows a dialog.
    worker.resultPageBrowser = std::make_unique<Browser>(window, kResultPageBrowserId);
    worker.popupBrowser = std::make_unique<Browser>(window, kPopupBrowserId);
    worker.popupBrowser->SetCancelEveryNavigation(true);
  }
  return window;
}
