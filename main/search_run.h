#pragma once
// A keyword search: the worker process that runs it and the rows it delivers into the mailbox.
#include <cstdint>

#include "core/worker_protocol.h"
#include "shared/handles.h"

struct SearchRun {
  // Running from a successful worker start until its end marker or a stop press; the search
  // button's caption follows this, and a press of the button acts on it.
  enum class State { Idle, Running };
  State state = State::Idle;
  // The running search's worker process, held from its start until the search ends (its end
  // marker or a stop press). A stop ends the process through this handle, never by its id: an id
  // is given to another program once the worker has gone, a held handle names the worker alone.
  UniqueHandle worker;
  int32_t foundCount = 0;
  core::SlotIntake slotIntake;
  // Set while the window itself clears slot 0 after the end marker: no write of the worker.
  bool clearingEndMarker = false;
};
