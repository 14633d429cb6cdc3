#pragma once
// Sarvik's only window, never shown: it owns the timers that bound each mode and the worker's two
// browsers. wWinMain owns the WorkerForm; the window reaches it through GWLP_USERDATA.
#include <windows.h>

#include <memory>
#include <string>

#include "core/worker_protocol.h"
#include "shared/browser.h"

inline constexpr wchar_t kWorkerClassName[] = L"SarvikForm1";
inline constexpr wchar_t kWorkerDesignCaption[] = L"tavi313tavi313";

inline constexpr UINT_PTR kTransferLimitTimer = 2;  // transfer-mode limit
inline constexpr UINT_PTR kSearchLimitTimer = 3;    // search-mode limit
inline constexpr UINT kTransferLimitMs = 13000;
inline constexpr UINT kSearchLimitMs = 60000;

// Browser ids, as the document-complete message names them.
inline constexpr int kResultPageBrowserId = 1;  // loads the result pages
inline constexpr int kPopupBrowserId = 3;       // pop-up windows are directed here; it cancels every navigation

struct WorkerForm {
  HWND window = nullptr;
  core::WorkerCommand command;
  // Set when the desktop client's main window was not found; the transfer limit then waits for
  // the user's answers instead of ending the process.
  bool clientWindowMissing = false;
  std::unique_ptr<Browser> resultPageBrowser;
  std::unique_ptr<Browser> popupBrowser;
};

// Creates the worker's window for `worker`, which must outlive it, and the browsers it owns.
HWND CreateWorkerWindow(HINSTANCE instance, WorkerForm& worker);

// Ends the process at once: no further event of the worker runs. Called only where a mode or an
// event of the window ends, never from the routines they call.
[[noreturn]] void EndWorker();
