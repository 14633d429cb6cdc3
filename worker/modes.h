#pragma once
#include <string>

struct WorkerForm;

// Search mode: load the first result page for the keyword; pages and rows follow from browser events.
void OpenSearchPage(WorkerForm& worker, const std::string& keyword);
// Transfer mode: add one link as an offline task in the desktop client; returns the result code.
int AddOfflineTaskViaClient(WorkerForm& worker, const std::string& link);
