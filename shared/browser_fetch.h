#pragma once
// The browser layer's fetch step, apart from its threads: one navigation fetched with WinINet,
// decoded and parsed. The Internet handles a fetch holds are registered with its FetchCancel, so
// that the owner can abort a fetch that blocks in the network from its own thread.
#include <memory>
#include <string>
#include <string_view>

#include "shared/browser.h"
#include "shared/internet_fetch.h"

// Fetches, decodes and parses `url`. nullptr when the page stalled (it never completes) or the fetch
// was abandoned.
std::unique_ptr<DocumentComplete> LoadDocumentCancellable(const std::string& url, FetchCancel& cancel);

// The body's bytes as UTF-8, decoded by the encoding the byte order mark, the Content-Type header
// or the meta prescan names (UTF-8 when none does).
std::string DecodePageText(std::string_view bytes, std::string_view contentType);
