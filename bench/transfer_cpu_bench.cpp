// CPU use of Vorlek.exe and Sarvik.exe during a save of ten rows through the stand-in client,
// against their wall time. Both programs spend the run waiting (for the worker's window to go,
// for the client's windows to open, between probe captures), so each ratio should stay near 0.
// Run by bench/transfer_cpu.sh under Wine; prints one line per program and exits 1 on failure.
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

#include "driver/driver.h"
#include "main/form.h"

using namespace e2e;

namespace {

constexpr int kRows = 10;
constexpr wchar_t kUninstallKey[] =
    L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\百度云管家";

double Seconds(const FILETIME& time) {
  ULARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  return double(value.QuadPart) / 1e7;
}

struct Usage {
  double cpu = 0;   // user + kernel seconds
  double wall = 0;  // seconds alive (until now for a running process)
};

Usage UsageOf(HANDLE process) {
  FILETIME created, exited, kernel, user, now;
  Usage usage;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return usage;
  usage.cpu = Seconds(kernel) + Seconds(user);
  DWORD code = 0;
  GetSystemTimeAsFileTime(&now);
  bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  usage.wall = (ended ? Seconds(exited) : Seconds(now)) - Seconds(created);
  return usage;
}

bool Fail(const char* what) {
  std::printf("transfer-cpu: %s\n", what);
  return false;
}

bool Run() {
  std::wstring folder = ScratchDir(L"bench-transfer-cpu");
  std::wstring client = PathJoin(folder, L"BaiduYunGuanjia.exe");
  if (!FileCopy(BuildPath(L"standins\\client\\BaiduYunGuanjia.exe"), client) ||
      !FileCopy(BuildPath(L"main\\Vorlek.exe"), PathJoin(folder, L"Vorlek.exe")) ||
      !FileCopy(BuildPath(L"worker\\Sarvik.exe"), PathJoin(folder, L"Sarvik.exe")))
    return Fail("cannot copy the programs");
  HKEY key = nullptr;
  std::wstring quoted = L"\"" + client + L"\"";
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    RegSetValueExW(key, L"DisplayIcon", 0, REG_SZ, reinterpret_cast<const BYTE*>(quoted.c_str()),
                   DWORD((quoted.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  Process clientProcess = ProcessLaunch(client);
  if (!WindowWait({.cls = L"BaseGui", .title = L"欢迎使用百度云管家"}, 20s)) return Fail("the client did not open");
  Process vorlek = ProcessLaunch(PathJoin(folder, L"Vorlek.exe"));
  HWND form = WindowWait({.cls = kFormClassName, .pid = vorlek.Pid(), .visible_only = true}, 30s);
  if (!form) return Fail("Vorlek did not open");

  for (int row = 1; row <= kRows; ++row) {
    wchar_t link[128];
    swprintf(link, 128, L"magnet:?xt=urn:btih:%040X&dn=bench%d", row, row);
    const std::wstring slots[6] = {L"资源", L"1 GB", link, L"thunder://x", L"2015-03-08", L"1"};
    for (int slot : {5, 2, 0, 4, 1, 3})
      SendMessageW(ChildFindById(form, kIdMsgText0 + slot), WM_SETTEXT, 0, LPARAM(slots[slot].c_str()));
    SendMessageW(ChildFindById(form, kIdCommand15), BM_CLICK, 0, 0);
  }

  HWND save = ChildFindById(form, kIdCommand12);
  ButtonClick(save);
  HWND confirm = DialogWait(L"Vorlek", vorlek.Pid(), 20s);
  if (!confirm) return Fail("no confirmation box");
  Usage vorlekBefore = UsageOf(vorlek.Handle());
  DialogPressButton(confirm, IDOK);

  // Each worker is opened as soon as it shows up, so its times stay readable after it has ended.
  std::map<DWORD, HANDLE> workers;
  bool ended = WaitUntil(
      [&] {
        for (DWORD pid : ProcessIdsByImageName(L"Sarvik.exe")) {
          if (workers.count(pid)) continue;
          if (HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) workers[pid] = handle;
        }
        return HwndGetText(save) == L"保存到网盘";
      },
      std::chrono::milliseconds(kRows * 20000), 20ms);
  Usage vorlekAfter = UsageOf(vorlek.Handle());
  if (!ended) return Fail("the run did not end");

  Usage sarvik;
  for (auto& [pid, handle] : workers) {
    Usage one = UsageOf(handle);
    sarvik.cpu += one.cpu;
    sarvik.wall += one.wall;
    CloseHandle(handle);
  }
  double vorlekCpu = vorlekAfter.cpu - vorlekBefore.cpu;
  double vorlekWall = vorlekAfter.wall - vorlekBefore.wall;
  std::printf("rows=%d workers=%zu\n", kRows, workers.size());
  std::printf("Vorlek.exe  cpu=%.3fs wall=%.3fs ratio=%.3f%%\n", vorlekCpu, vorlekWall,
              vorlekWall > 0 ? 100 * vorlekCpu / vorlekWall : 0);
  std::printf("Sarvik.exe  cpu=%.3fs wall=%.3fs ratio=%.3f%% (all workers together)\n", sarvik.cpu, sarvik.wall,
              sarvik.wall > 0 ? 100 * sarvik.cpu / sarvik.wall : 0);
  return true;
}

}  // namespace

int wmain() {
  bool ok = Run();
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey);
  for (const wchar_t* image : {L"Sarvik.exe", L"BaiduYunGuanjia.exe", L"Vorlek.exe"}) ProcessKillAllByImageName(image);
  return ok ? 0 : 1;
}
