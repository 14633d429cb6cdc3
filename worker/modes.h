#pragma once
#include <memory>
#include <string>

#include "core/worker_protocol.h"

struct WorkerForm;
struct DocumentComplete;

// Search mode: load the first result page for the keyword; pages and rows follow from browser events.
void OpenSearchPage(WorkerForm& worker, const std::string& keyword);
// A browser of the worker has completed a document (WebBrowser1: a result page is read).
void OnBrowserDocumentComplete(WorkerForm& worker, std::unique_ptr<DocumentComplete> event);
// Transfer mode: add one link as an offline task in the desktop client; returns the result.
core::ClientResult AddOfflineTaskViaClient(WorkerForm& worker, const std::string& link);
