// Waiting for something another process does. Every wait has a timeout, so a failing test ends
// with a failed assertion instead of hanging.
#pragma once

#include <chrono>
#include <functional>

namespace e2e {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

// Timeouts the tests use unless they need their own: long enough for a slow Wine start.
inline constexpr milliseconds kDefaultTimeout = 10s;
inline constexpr milliseconds kDefaultPoll = 50ms;

// Calls predicate until it returns true or timeout has passed; true when it did. The predicate
// is tried once more at the deadline, so a zero timeout means "test once".
bool WaitUntil(const std::function<bool()>& predicate, milliseconds timeout = kDefaultTimeout,
               milliseconds poll = kDefaultPoll);

// Sleeps while dispatching the calling thread's messages (the test thread owns no windows of
// its own, but the clipboard and SendInput want a live queue).
void SleepPumping(milliseconds duration);

}  // namespace e2e
