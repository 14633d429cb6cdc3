// Transfer mode: adds one magnet link as an offline BT task through the desktop client's windows.
#include "worker/modes.h"

#include <windows.h>

#include "shared/wait.h"

// SEAM: the desktop-client automation arrives with the cloud-transfer work. Until then the worker
// writes no result: it waits for its time limit, as a worker whose client never answers would.
int AddOfflineTaskViaClient(WorkerForm&, const std::string&) {
  for (;;) {
    WaitMessage();
    PumpPendingMessages();
  }
}
