#pragma once
// The browser layer: our stand-in for a hidden embedded browser control. A navigation is fetched
// with WinINet on a background thread, decoded by its charset, parsed by the core's HTML parser and
// handed to the owning window's thread as a posted document-complete message. No script runs, no
// dialog is ever shown (the browser is always silent), and the programs' own logic stays on the
// UI thread: the background thread touches no window except through PostMessage.
//
// How an owner uses it (the window procedure only dispatches):
//
//   case kDocumentCompleteMessage:
//     if (const DocumentComplete* done = form.conversion.browser->Accept(TakeDocumentComplete(lParam)))
//       OnConversionPageComplete(form, *done);
//
// With several browsers on one window, route by DocumentCompleteBrowserId(wParam) first; every
// message must be taken with TakeDocumentComplete, also when no browser wants it, so that its
// document is freed. The message carries a token the browser issued, never a pointer: one posted
// by another program with a made-up lParam takes nothing.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/html/document.h"

// Posted to the owner window. wParam: the id of the browser that posted it; lParam: the token of
// the event, which whoever takes it with TakeDocumentComplete then owns.
inline constexpr UINT kDocumentCompleteMessage = WM_APP + 0x2B0;

// A finished navigation, as the document-complete event of a browser reports it. It is always the
// top-level document's: we load no frames, so no completion is a frame's.
struct DocumentComplete {
  int browserId = 0;
  std::uint64_t navigation = 0;  // which Navigate call this answers; stale ones are discarded
  // The completed address: the requested one after any redirects the server made.
  std::string url;
  // The parsed page. When the server could not be reached the browser completes with an empty
  // document at the requested address, as a browser completes with its own error page; an empty
  // document holds no element a page reader looks for.
  core::html::Document document;
  bool failed = false;  // the server could not be reached; `document` is the empty error page
};

// Takes the event whose token a kDocumentCompleteMessage carries; nullptr for a token this process
// never issued or whose event was already taken.
std::unique_ptr<DocumentComplete> TakeDocumentComplete(LPARAM lParam);
inline int DocumentCompleteBrowserId(WPARAM wParam) { return int(wParam); }

class Browser {
 public:
  // `owner` receives kDocumentCompleteMessage with `id` in wParam.
  Browser(HWND owner, int id);
  ~Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Starts loading `url`. A new navigation replaces the pending one: the older result is discarded
  // when it arrives. In cancel-every-navigation mode the navigation is refused and nothing loads.
  void Navigate(const std::string& url);

  // A browser that cancels every navigation it is asked for, before anything is fetched: the
  // target into which pop-up windows are directed, so that they load nowhere.
  void SetCancelEveryNavigation(bool cancel) { cancelEveryNavigation_ = cancel; }

  // Takes a posted completion. Returns the completion, now held by this browser as its current
  // document, or nullptr when it is not this browser's or answers a navigation since replaced.
  const DocumentComplete* Accept(std::unique_ptr<DocumentComplete> event);

  // The document the browser holds: the last accepted completion (an empty document before that).
  const core::html::Document& CurrentDocument() const;
  // document.body.innerText of the current document.
  std::string BodyText() const;

 private:
  struct Fetch;  // one navigation in flight, shared with its thread
  static DWORD WINAPI RunFetch(void* fetch);

  HWND owner_;
  int id_;
  bool cancelEveryNavigation_ = false;
  std::uint64_t latestNavigation_ = 0;
  std::shared_ptr<Fetch> pending_;
  std::unique_ptr<DocumentComplete> current_;
};
