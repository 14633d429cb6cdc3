#pragma once
// The browser layer's fetch step, apart from its threads: one navigation fetched with WinINet,
// decoded and parsed. The Internet handles a fetch holds are registered with its FetchCancel, so
// that the owner can abort a fetch that blocks in the network from its own thread.
#include <windows.h>
#include <wininet.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "shared/browser.h"

class FetchCancel {
 public:
  // Registers a handle the fetch has just opened. False (and the handle closed) when the fetch was
  // abandoned meanwhile: the fetch must stop.
  bool Adopt(HINTERNET handle);
  // Closes every registered handle, children first. Idempotent; called by the fetch at its end and
  // by the owner to abort it.
  void CloseAll();
  // Marks the fetch abandoned and aborts its network calls; its result will not be delivered.
  void Abandon();
  bool Abandoned();
  std::mutex& Mutex() { return mutex_; }
  bool AbandonedLocked() const { return abandoned_; }

 private:
  std::mutex mutex_;
  bool abandoned_ = false;
  std::vector<HINTERNET> handles_;
};

// Fetches, decodes and parses `url`. nullptr when the page stalled (it never completes) or the fetch
// was abandoned.
std::unique_ptr<DocumentComplete> LoadDocumentCancellable(const std::string& url, FetchCancel& cancel);

// The body's bytes as UTF-8, decoded by the encoding the byte order mark, the Content-Type header
// or the meta prescan names (UTF-8 when none does).
std::string DecodePageText(std::string_view bytes, std::string_view contentType);
