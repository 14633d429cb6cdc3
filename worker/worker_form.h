#pragma once
// Sarvik's only window, Form1: never shown. It owns the timers that bound each mode and the
// surface the desktop-client automation draws captured window images into.
#include <windows.h>

#include <string>

#include "core/worker_protocol.h"

inline constexpr wchar_t kWorkerClassName[] = L"SarvikForm1";
inline constexpr wchar_t kWorkerDesignCaption[] = L"tavi313tavi313";

inline constexpr UINT_PTR kTimer2 = 2;  // transfer-mode limit
inline constexpr UINT_PTR kTimer3 = 3;  // search-mode limit
inline constexpr UINT kTransferLimitMs = 13000;
inline constexpr UINT kSearchLimitMs = 60000;

struct WorkerForm {
  HWND window = nullptr;
  core::WorkerCommand command;
  // Set when the desktop client's main window was not found; the transfer limit then waits for
  // the user's answers instead of ending the process.
  bool clientWindowMissing = false;
};

WorkerForm& TheWorker();
HWND CreateWorkerWindow(HINSTANCE instance);

// Ends the process at once: no further event of the worker runs.
[[noreturn]] void EndWorker();
