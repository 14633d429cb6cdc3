#pragma once
// Elapsed time on the system's 32-bit millisecond tick counter, which wraps to 0 after about
// 49.7 days and passes 2^31 after about 24.9 days. Unsigned subtraction gives the right distance
// across both moments for any wait shorter than the wrap period.
#include <cstdint>

namespace core {

inline uint32_t TicksElapsed(uint32_t start, uint32_t now) { return now - start; }

// Milliseconds still to wait for a wait of `ms` that began at `start`; 0 when the time is up.
// A request of 0 or less is already up.
inline uint32_t TicksRemaining(uint32_t start, uint32_t now, int32_t ms) {
  if (ms <= 0) return 0;
  uint32_t elapsed = TicksElapsed(start, now);
  return elapsed >= uint32_t(ms) ? 0 : uint32_t(ms) - elapsed;
}

}  // namespace core
