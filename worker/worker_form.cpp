#include "worker/worker_form.h"

#include "worker/modes.h"

void EndWorker() { ExitProcess(0); }

namespace {

WorkerForm* WorkerOf(HWND hwnd) { return reinterpret_cast<WorkerForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// Each limit ends its mode: the search's after the main window has learnt that the search is
// over; the transfer's unless the user is still answering about a missing client.
void OnTimer(WorkerForm& worker, UINT_PTR timer) {
  if (timer == kSearchLimitTimer) {
    TellSearchEnded(worker);
    EndWorker();
  }
  if (timer == kTransferLimitTimer && !worker.clientWindowMissing) EndWorker();
}

void OnDocumentComplete(WorkerForm& worker, LPARAM event) {
  if (OnBrowserDocumentComplete(worker, TakeDocumentComplete(event)) == SearchProgress::Ended) EndWorker();
}

LRESULT CALLBACK WorkerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(create->lpCreateParams));
  }
  WorkerForm* worker = WorkerOf(hwnd);
  if (!worker) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_TIMER: OnTimer(*worker, wParam); return 0;
    case kDocumentCompleteMessage: OnDocumentComplete(*worker, lParam); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateWorkerWindow(HINSTANCE instance, WorkerForm& worker) {
  WNDCLASSEXW windowClass = {sizeof windowClass};
  windowClass.lpfnWndProc = WorkerProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWorkerClassName;
  if (!RegisterClassExW(&windowClass)) return nullptr;
  // A tool window is never on the task bar; it is never shown either.
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kWorkerClassName, kWorkerDesignCaption, WS_POPUP, 0, 0, 625, 801,
                                nullptr, nullptr, instance, &worker);
  worker.window = window;
  if (window) {
    // Both browsers are silent: this layer never shows a dialog.
    worker.resultPageBrowser = std::make_unique<Browser>(window, kResultPageBrowserId);
    worker.popupBrowser = std::make_unique<Browser>(window, kPopupBrowserId);
    worker.popupBrowser->SetCancelEveryNavigation(true);
  }
  return window;
}
