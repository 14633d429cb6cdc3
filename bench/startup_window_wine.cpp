// Time from starting Vorlek to its visible window, with the maker's web server in one state:
//   startup_window_wine.exe SCENARIO ROUNDS VORLEK.EXE [VORLEK.EXE...]
// SCENARIO: normal | slow (both text files answer after 30 s) | silent (no answer at all) |
// trickle (a byte a second) | down (nothing listens on the maker's port; the caller sees to it).
// Each Vorlek.exe given (a build to compare with, say) is started ROUNDS times, alternating; one
// line per program: "SCENARIO<TAB>PROGRAM<TAB>median ms<TAB>every round in ms". A window that has
// not come after 120 s counts as 120000. Run by bench/startup_window.sh; exits 1 on failure.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/standin_sites.h"

using namespace e2e;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLongestWait = 120s;

// The maker site's knobs for each scenario that needs the site up.
const std::map<std::wstring, std::string> kKnobs = {
    {L"normal", ""},
    {L"slow", "ver_mode=slow&black_mode=slow&slow_ms=30000"},
    {L"silent", "ver_mode=hang&black_mode=hang"},
    {L"trickle", "ver_mode=trickle&black_mode=trickle"},
};

bool PrepareSite(const std::wstring& scenario) {
  if (scenario == L"down") return !SitesControl(kMakerSitePort, "state");  // must not answer
  const auto knobs = kKnobs.find(scenario);
  if (knobs == kKnobs.end()) return false;
  // A reset also lets go the connections an earlier round left held.
  if (!SitesControl(kMakerSitePort, "reset")) return false;
  return knobs->second.empty() || SitesControl(kMakerSitePort, "set?" + knobs->second).has_value();
}

long long TimeToWindow(const std::wstring& program) {
  const auto start = Clock::now();
  Process vorlek = ProcessLaunch(program);
  if (!vorlek) return -1;
  HWND form = nullptr;
  WaitUntil(
      [&] {
        return (form = WindowFind({.cls = L"VorlekForm1", .pid = vorlek.Pid(), .visible_only = true})) != nullptr;
      },
      kLongestWait, 5ms);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  ProcessTerminate(vorlek);
  return form ? elapsed : std::chrono::duration_cast<std::chrono::milliseconds>(kLongestWait).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::printf("usage: startup_window_wine.exe SCENARIO ROUNDS VORLEK.EXE...\n");
    return 1;
  }
  const std::wstring scenario = argv[1];
  const int rounds = std::max(1, _wtoi(argv[2]));
  std::vector<std::wstring> programs(argv + 3, argv + argc);
  std::vector<std::vector<long long>> times(programs.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < programs.size(); ++i) {
      if (!PrepareSite(scenario)) {
        std::printf("startup-window: the maker site is not as \"%ls\" needs it\n", scenario.c_str());
        return 1;
      }
      const long long ms = TimeToWindow(programs[i]);
      if (ms < 0) {
        std::printf("startup-window: %ls did not start\n", programs[i].c_str());
        return 1;
      }
      times[i].push_back(ms);
    }
  }
  if (scenario != L"down") SitesControl(kMakerSitePort, "reset");
  for (size_t i = 0; i < programs.size(); ++i) {
    std::vector<long long> sorted = times[i];
    std::sort(sorted.begin(), sorted.end());
    std::printf("%ls\t%ls\t%lld\t", scenario.c_str(), programs[i].c_str(), sorted[sorted.size() / 2]);
    for (long long ms : times[i]) std::printf(" %lld", ms);
    std::printf("\n");
  }
  return 0;
}
