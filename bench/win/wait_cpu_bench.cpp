// CPU cost of a 2-second WaitWithEvents against a wait that spins on the event queue, measured
// side by side in one run. A timer ticks every 10 ms during both waits, so both handle messages.
#include <windows.h>

#include <cstdio>

#include "core/tick.h"
#include "shared/wait.h"

namespace {

double CpuSeconds() {
  FILETIME creation, exit, kernel, user;
  GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user);
  auto toSeconds = [](FILETIME t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7; };
  return toSeconds(kernel) + toSeconds(user);
}

double WallSeconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart) / double(frequency.QuadPart);
}

// The wait as first designed: it never sleeps between two pumps.
void SpinningWait(int ms) {
  DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  } while (core::TicksRemaining(start, GetTickCount(), ms) > 0);
}

int ticks = 0;
void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) { ++ticks; }

struct Figures {
  double cpu, wall;
  int ticks;
};

template <typename Wait>
Figures Measure(Wait wait, int ms) {
  ticks = 0;
  double cpu0 = CpuSeconds(), wall0 = WallSeconds();
  wait(ms);
  return {CpuSeconds() - cpu0, WallSeconds() - wall0, ticks};
}

}  // namespace

int wmain() {
  const int ms = 2000;
  SetTimer(nullptr, 0, 10, OnTick);
  Figures sleeping = Measure(WaitWithEvents, ms);
  Figures spinning = Measure(SpinningWait, ms);
  std::printf("wait of %d ms with a 10 ms timer running\n", ms);
  std::printf("%-16s cpu %.3f s  wall %.3f s  busy %5.1f %%  ticks handled %d\n", "WaitWithEvents", sleeping.cpu,
              sleeping.wall, 100 * sleeping.cpu / sleeping.wall, sleeping.ticks);
  std::printf("%-16s cpu %.3f s  wall %.3f s  busy %5.1f %%  ticks handled %d\n", "spinning wait", spinning.cpu,
              spinning.wall, 100 * spinning.cpu / spinning.wall, spinning.ticks);
  if (sleeping.cpu > 0)
    std::printf("spinning costs %.0fx the CPU time\n", spinning.cpu / sleeping.cpu);
  else
    std::printf("WaitWithEvents used no measurable CPU time\n");
  return 0;
}
