#include "main/transfer_turn.h"

#include "shared/wait.h"

namespace {

// "Local\": the user's session, where the desktop client and the exchange file's folder belong.
constexpr wchar_t kTurnName[] = L"Local\\Vorlek.TransferTurn";
// How often a waiting run looks at its stop request.
constexpr DWORD kGiveUpCheckMs = 250;

}  // namespace

TurnWait TransferTurn::Take(const std::function<void()>& onWaiting, const std::function<bool()>& giveUp) {
  if (held_) return TurnWait::Taken;
  if (!mutex_) mutex_.Reset(CreateMutexW(nullptr, FALSE, kTurnName));
  // Without the mutex (a name taken by an object of another kind, no resources) the run goes on
  // unguarded, as it did before there was a turn.
  if (!mutex_) return TurnWait::Taken;
  bool told = false;
  for (;;) {
    WaitEnd end = WaitForObjectWithEvents(mutex_.Get(), told ? kGiveUpCheckMs : 0);
    if (end == WaitEnd::Signalled || end == WaitEnd::Abandoned) {
      held_ = true;
      return TurnWait::Taken;
    }
    if (end == WaitEnd::Ending) return TurnWait::Ending;
    if (!told) {
      told = true;
      onWaiting();
    }
    if (giveUp()) return TurnWait::GivenUp;
  }
}

void TransferTurn::Give() {
  if (held_) ReleaseMutex(mutex_.Get());
  held_ = false;
}
