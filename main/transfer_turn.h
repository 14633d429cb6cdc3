#pragma once
// One transfer worker at a time on the desktop: every Vorlek window of the user's session takes
// its turn through one named mutex before it clears the exchange file's keys and starts a worker,
// and gives it back once it has read the worker's result. The workers share the exchange file and
// the client's windows, so two at once would overwrite each other's link and report.
#include <windows.h>

#include <functional>

#include "shared/handles.h"

enum class TurnWait { Taken, GivenUp, Ending };

class TransferTurn {
 public:
  TransferTurn() = default;
  ~TransferTurn() { Give(); }
  TransferTurn(const TransferTurn&) = delete;
  TransferTurn& operator=(const TransferTurn&) = delete;

  // Waits for the turn while the window's messages are handled. `onWaiting` runs once when the
  // turn is not free at once; `giveUp` is asked between short waits (a stop press). A turn left
  // by a program that ended while holding it is taken as free.
  TurnWait Take(const std::function<void()>& onWaiting, const std::function<bool()>& giveUp);
  void Give();

 private:
  UniqueHandle mutex_;
  bool held_ = false;
};
