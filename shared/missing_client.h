#pragma once
// What both programs tell the user when the cloud drive's desktop client has no main window: an
// installed client is offered a start, a missing one its download page.
#include <windows.h>

enum class MissingClientAnswer {
  ClientStarted,  // installed, and started at the user's word (not waited for)
  StartDeclined,  // installed; the user declined and was asked to run it first
  NotInstalled,   // not installed: "yun" holds "exit", the download page was offered
};

// Asks about the missing client in boxes owned by `owner`, with `boxStyle` added to each box's
// buttons, and acts on the answer.
MissingClientAnswer OfferMissingClient(HWND owner, UINT boxStyle);
