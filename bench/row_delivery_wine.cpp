// Cost of one delivered result row under Wine, against the bare cost of the seven cross-process
// sends a row takes (six WM_SETTEXT and one BM_CLICK into a trivial window of another process),
// measured side by side in one run:
//   sends   the seven sends into a sink process whose window does nothing with them
//   mailbox the same seven sends into Vorlek's mailbox, which commits each row to its list
//   search  a real search: Vorlek starts Sarvik, which loads the stand-in site's pages, reads them
//           and delivers every row; press of the button to the end box, divided by the rows
// Run by bench/row_delivery.sh (own stand-in with a generated catalogue); exits 1 on failure.
#include <windows.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "driver/driver.h"
#include "core/result_row.h"
#include "main/form.h"
#include "support/standin_sites.h"

using namespace e2e;

namespace {

constexpr wchar_t kSinkClass[] = L"RowDeliverySink";
constexpr int kSentRows = 2000;
constexpr wchar_t kSearchWord[] = L"vorlek";  // the generated catalogue's tag
// The sink's child ids: one edit box per slot, in slot order, then the commit button.
constexpr int kSinkSlot0 = 100;
constexpr int kSinkCommit = kSinkSlot0 + core::kSlotCount;

using Slots = std::array<HWND, core::kSlotCount>;

using Clock = std::chrono::steady_clock;

double MicrosPerRow(Clock::duration elapsed, int rows) {
  return std::chrono::duration<double, std::micro>(elapsed).count() / rows;
}

LRESULT CALLBACK SinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The trivial receiver: six edit boxes and a button, as the mailbox has, and nothing behind them.
int RunSink() {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = SinkProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kSinkClass;
  RegisterClassW(&windowClass);
  HWND window = CreateWindowW(kSinkClass, L"sink", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
  for (int slot = 0; slot < core::kSlotCount; ++slot)
    CreateWindowW(L"EDIT", L"", WS_CHILD, 0, slot * 20, 200, 20, window, HMENU(INT_PTR(kSinkSlot0 + slot)), nullptr,
                  nullptr);
  CreateWindowW(L"BUTTON", L"commit", WS_CHILD, 0, 130, 80, 20, window, HMENU(INT_PTR(kSinkCommit)), nullptr, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

// One row as the worker sends it: the slots in the protocol's order, then the commit click.
void SendRowTo(const Slots& slots, HWND commit, int n) {
  std::wstring i = std::to_wstring(n);
  const std::array<std::wstring, core::kSlotCount> texts = {
      L"Mountain.Crystal.vorlek." + i + L".1080p.BluRay.x264",
      L"1.5 GB",
      L"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef0123" + i.substr(0, 4),
      L"thunder://QUFtYWduZXQ6P3h0PXVybjpidGlo" + i,
      L"2015-03-0" + i.substr(0, 1),
      i};
  for (int slot : core::kRowSendOrder)
    SendMessageW(slots[size_t(slot)], WM_SETTEXT, 0, LPARAM(texts[size_t(slot)].c_str()));
  SendMessageW(commit, BM_CLICK, 0, 0);
}

Clock::duration TimeRows(const Slots& slots, HWND commit, int rows) {
  auto start = Clock::now();
  for (int n = 0; n < rows; ++n) SendRowTo(slots, commit, n);
  return Clock::now() - start;
}

bool Fail(const char* what) {
  std::printf("row-delivery: %s\n", what);
  return false;
}

HWND FinishedBox(DWORD pid) {
  for (HWND box : DialogsFind(L"Vorlek", pid))
    if (MessageBoxText(box) == L"搜索完成！") return box;
  return nullptr;
}

bool Run() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  Process sink = ProcessLaunch(self, {.args = L"--sink"});
  HWND sinkWindow = sink ? WindowWait({.cls = kSinkClass, .pid = sink.Pid()}, 20s) : nullptr;
  if (!sinkWindow) return Fail("the sink window did not come");
  Slots sinkSlots{};
  for (size_t slot = 0; slot < sinkSlots.size(); ++slot)
    sinkSlots[slot] = ChildFindById(sinkWindow, kSinkSlot0 + int(slot));
  HWND sinkCommit = ChildFindById(sinkWindow, kSinkCommit);

  std::wstring folder = ScratchDir(L"bench-row-delivery");
  if (!FileCopy(BuildPath(L"main\\Vorlek.exe"), PathJoin(folder, L"Vorlek.exe")) ||
      !FileCopy(BuildPath(L"worker\\Sarvik.exe"), PathJoin(folder, L"Sarvik.exe")) ||
      !FileCopy(BuildPath(L"main\\Vorlek.ini"), PathJoin(folder, L"Vorlek.ini")))
    return Fail("cannot copy the programs");
  Process vorlek = ProcessLaunch(PathJoin(folder, L"Vorlek.exe"));
  HWND form =
      vorlek ? WindowWait({.cls = kMainWindowClassName, .pid = vorlek.Pid(), .visible_only = true}, 30s) : nullptr;
  if (!form) return Fail("Vorlek's window did not show");
  Slots mailbox{};
  for (size_t slot = 0; slot < mailbox.size(); ++slot) mailbox[slot] = ChildFindById(form, kIdMailboxSlot0 + int(slot));
  HWND commit = ChildFindById(form, kIdCommitButton);
  HWND list = ChildFindById(form, kIdResultList);

  // Warm both receivers up, then alternate so that neither gets the quieter half of the run.
  TimeRows(sinkSlots, sinkCommit, 50);
  Clock::duration sends{}, mailboxTime{};
  for (int round = 0; round < 2; ++round) {
    sends += TimeRows(sinkSlots, sinkCommit, kSentRows / 2);
    mailboxTime += TimeRows(mailbox, commit, kSentRows / 2);
  }
  if (LvRowCount(list) != kSentRows) return Fail("the mailbox did not commit every row");

  if (!SitesControl(kTorrentSitePort, "set?page_size=100")) return Fail("the torrent site stand-in is not running");
  HwndSetText(ChildFindById(form, kIdKeywordBox), kSearchWord);
  auto start = Clock::now();
  ButtonClick(ChildFindById(form, kIdSearchButton));
  HWND box = nullptr;
  WaitUntil([&] { return (box = FinishedBox(vorlek.Pid())) != nullptr; }, 120s, 5ms);
  auto searchTime = Clock::now() - start;
  int searchRows = LvRowCount(list);
  SitesReset();
  if (!box) return Fail("the search did not end");
  DialogPressButton(box, IDOK);
  if (searchRows <= 0) return Fail("the search delivered no row");

  double bare = MicrosPerRow(sends, kSentRows);
  double committed = MicrosPerRow(mailboxTime, kSentRows);
  double searched = MicrosPerRow(searchTime, searchRows);
  std::printf("row-delivery: seven bare sends %.1f us/row (%d rows)\n", bare, kSentRows);
  std::printf("row-delivery: mailbox commit   %.1f us/row (%d rows)  ratio %.2f\n", committed, kSentRows,
              committed / bare);
  std::printf("row-delivery: real search      %.1f us/row (%d rows, %.2f s)  ratio %.2f\n", searched, searchRows,
              std::chrono::duration<double>(searchTime).count(), searched / bare);
  ProcessTerminate(vorlek);
  ProcessTerminate(sink);
  ProcessKillAllByImageName(L"Sarvik.exe");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && std::wstring(argv[1]) == L"--sink") return RunSink();
  return Run() ? 0 : 1;
}
