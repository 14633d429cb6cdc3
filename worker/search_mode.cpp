// Search mode: result pages of the torrent site, read item by item.
#include "worker/modes.h"

// SEAM: the browser layer and the result page reader arrive with the search work; until then a
// search worker sends nothing and ends by its time limit.
void OpenSearchPage(WorkerForm&, const std::string&) {}
