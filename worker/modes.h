#pragma once
// The worker's two modes as the window and wWinMain drive them. Neither mode ends the process
// itself: each says when the worker is to end, and its caller ends it.
#include <memory>
#include <optional>
#include <string>

#include "core/worker_protocol.h"

struct WorkerForm;
struct DocumentComplete;

// Search mode: load the first result page for the keyword; pages and rows follow from browser events.
void OpenSearchPage(WorkerForm& worker, const std::string& keyword);

enum class SearchProgress {
  GoesOn,  // a next page, if any, is read when its own document completes
  Ended,   // the main window has been told that the search is over: the worker ends at once
};

// A browser of the worker has completed a document; a result page of the result page browser is
// read, and its rows are sent to the main window.
SearchProgress OnBrowserDocumentComplete(WorkerForm& worker, std::unique_ptr<DocumentComplete> event);

// Tells the main window that the search is over, by the end marker in its title slot.
void TellSearchEnded(const WorkerForm& worker);

// Transfer mode: add one link as an offline task in the desktop client. Returns the result for the
// main program, or none when the client is not installed: the user has then been offered its
// download page, and "yun" tells the main program instead.
std::optional<core::ClientResult> AddOfflineTaskViaClient(WorkerForm& worker, const std::string& link);
