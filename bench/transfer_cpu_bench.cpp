// A save of ten rows through the stand-in client, driven for the CPU meter: both programs spend
// the run waiting (for the worker's window to go, for the client's windows to open, between probe
// captures), so their CPU time against wall time should stay near 0. Run by bench/transfer_cpu.sh
// under bench/transfer_cpu_meter.py, which does the measuring from Linux (Wine's GetProcessTimes
// on another process answers with the caller's own times). Prints "run-start" and "run-end" around
// the run and exits 1 on failure.
#include <windows.h>

#include <array>
#include <cstdio>
#include <string>

#include "driver/driver.h"
#include "core/result_row.h"
#include "main/form.h"

using namespace e2e;

namespace {

constexpr int kRows = 10;
constexpr int kStartUpOnlyWorkers = 5;
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\百度云管家";

void Mark(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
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
      !FileCopy(BuildPath(L"worker\\Sarvik.exe"), PathJoin(folder, L"Sarvik.exe")) ||
      !FileCopy(BuildPath(L"main\\Vorlek.ini"), PathJoin(folder, L"Vorlek.ini")))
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
  HWND form = WindowWait({.cls = kMainWindowClassName, .pid = vorlek.Pid(), .visible_only = true}, 30s);
  if (!form) return Fail("Vorlek did not open");

  for (int row = 1; row <= kRows; ++row) {
    wchar_t link[128];
    swprintf(link, 128, L"magnet:?xt=urn:btih:%040X&dn=bench%d", row, row);
    const std::array<std::wstring, core::kSlotCount> slots = {L"资源",        L"1 GB",       link,
                                                              L"thunder://x", L"2015-03-08", L"1"};
    for (int slot : core::kRowSendOrder)
      SendMessageW(ChildFindById(form, kIdMailboxSlot0 + slot), WM_SETTEXT, 0, LPARAM(slots[size_t(slot)].c_str()));
    SendMessageW(ChildFindById(form, kIdCommitButton), BM_CLICK, 0, 0);
  }

  HWND save = ChildFindById(form, kIdSaveButton);
  ButtonClick(save);
  HWND confirm = DialogWait(L"Vorlek", vorlek.Pid(), 20s);
  if (!confirm) return Fail("no confirmation box");
  // The meter reads Vorlek's CPU time at each mark; a worker's time it takes when the worker ends.
  Mark("run-start");
  DialogPressButton(confirm, IDOK);
  // The caption still reads "保存到网盘" for a moment after the box has closed; the run's end is
  // its return to that text after "停止保存".
  if (!HwndWaitText(save, L"停止保存", 10s)) return Fail("the run did not start");
  // Looked at seldom: every look is a message Vorlek handles, and its time is what is measured.
  if (!WaitUntil([&] { return HwndGetText(save) == L"保存到网盘"; }, std::chrono::milliseconds(kRows * 20000), 200ms))
    return Fail("the run did not end");
  Mark("run-end");
  std::printf("rows=%d\n", kRows);

  // Beside the run: workers started with no argument, which end right after their start-up, so
  // that the share of a worker's time that is only Wine starting a process can be told apart.
  Sleep(1000);  // keeps these starts clear of the run's end mark on the meter's clock
  Mark("start-up-only");
  for (int i = 0; i < kStartUpOnlyWorkers; ++i) {
    Process worker = ProcessLaunch(PathJoin(folder, L"Sarvik.exe"));
    if (!worker || !ProcessWaitExit(worker, 20s)) return Fail("a worker without argument did not end");
  }
  Mark("start-up-only-end");
  return true;
}

}  // namespace

int wmain() {
  bool ok = Run();
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey);
  for (const wchar_t* image : {L"Sarvik.exe", L"BaiduYunGuanjia.exe", L"Vorlek.exe"}) ProcessKillAllByImageName(image);
  return ok ? 0 : 1;
}
