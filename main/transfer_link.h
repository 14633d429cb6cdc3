#pragma once
// One link through one transfer worker, in this session's turn (see transfer_turn.h).
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "core/transfer_outcome.h"

// Clears the exchange file's keys, starts the worker with `link` (UTF-8) and the status box's
// handle, waits for its end and reads its result. Nothing when no worker ran: the turn was given
// up (`giveUp`) or the program is ending. `onWaitingForTurn` runs once when another transfer holds
// the turn.
std::optional<core::RowOutcome> TransferLink(HWND statusBox, const std::string& link,
                                             const std::function<void()>& onWaitingForTurn,
                                             const std::function<bool()>& giveUp);
