#pragma once
// The main window: its controls, and the state that lives as long as the window.
#include <windows.h>

#include <memory>
#include <string>

#include "main/conversion.h"
#include "main/form_controls.h"
#include "main/save_run.h"
#include "main/search_run.h"
#include "shared/browser.h"

// Browser ids, as the document-complete message names them.
inline constexpr int kStatisticsBrowserId = 3;  // statistics pages
inline constexpr int kConversionBrowserId = 4;  // the magnet-to-torrent conversion service

struct Form {
  HWND window = nullptr;
  FormControls controls;
  UINT dpi = 96;        // the DPI of the monitor the window is on
  UINT layoutDpi = 96;  // the DPI its twips and font are scaled to: dpi, or less where the window
                        // would not fit the monitor's work area at dpi

  // The last press on the result list was the right button: the row click it makes opens the
  // pop-up menu.
  bool rightButtonDown = false;
  std::string keywordBlacklist;

  SearchRun search;
  SaveRun save;
  Conversion conversion;
  // The hidden browser of the statistics pages, made when first used (it needs the window as its
  // owner).
  std::unique_ptr<Browser> statisticsBrowser;
};

// Creates the main window hidden, with every control; nullptr on failure. The window holds a
// pointer to the Form: it must outlive the window, and is freed once the window has gone.
std::unique_ptr<Form> CreateForm(HINSTANCE instance);
// The start-up sequence; false when the program must end without showing its window.
bool RunStartUp(Form& form);
void ShowForm(Form& form);
