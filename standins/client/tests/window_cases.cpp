// The client's windows themselves: how it starts (hidden, minimized, at its login), how its
// task windows open (delays) and close (corner), and how it ends.
#include <string>
#include <vector>

#include "check_case.h"
#include "shared/wide.h"

namespace {

// Pasted into the download window's first child before its click, and expected back as the only
// journal line in RunScriptBesideCase.
const std::wstring kLink = L"magnet:?xt=urn:btih:3333333333333333333333333333333333333333&dn=corner";

enum class Stage { Download, Bt, TaskList };

// Walks to the window of the stage through the clicks the automation makes; 0 when the way is
// blocked (a window that does not open).
HWND ReachStage(Stage stage, int waitMs = 3000) {
  // The main window gets a fixed 3000 ms; `waitMs` applies to each later window in turn.
  HWND main = WaitForClientWindow(kMainWindow, 3000);
  if (!main) return nullptr;
  PostClickAt(main, 520, 110);
  HWND download = WaitForClientWindow(kDownloadWindow, waitMs);
  if (!download || stage == Stage::Download) return download;
  // SendMessageW returns only after the text is set, so the link is in place before the posted
  // click is handled.
  SendMessageW(GetWindow(download, GW_CHILD), WM_SETTEXT, 0, LPARAM(kLink.c_str()));
  PostClickAt(download, 480, 249);
  HWND bt = WaitForClientWindow(kBtWindow, waitMs);
  if (!bt || stage == Stage::Bt) return bt;
  PostClickAt(bt, 400, 465);
  return WaitForClientWindow(kTaskListWindow, waitMs);
}

// The window name that RunDelayRow passes to CountEvents when checking the withheld event.
const char* StageWindowName(Stage stage) {
  if (stage == Stage::Download) return "download";
  if (stage == Stage::Bt) return "bt";
  return "tasklist";
}

struct CornerRow {
  std::string name;
  std::string script;
  Stage stage;
  // True when the corner click must close the window, false when it must still be open afterwards.
  bool closes;
};

void RunCornerRow(CaseRun& run, const CornerRow& row) {
  if (!run.Start(row.script)) return;
  HWND window = ReachStage(row.stage);
  run.Expect(window != nullptr, "task window reached");
  if (!window) return;
  ClickCloseCorner(window);
  // A window that must stay open is waited on for the full timeout, so its case uses a shorter 800
  // ms.
  bool gone = WaitForWindowGone(window, row.closes ? 2000 : 800);
  run.Expect(gone == row.closes, row.closes ? "closed by its corner" : "stayed open after its corner click");
  // Closing a task window must not take the main window with it.
  run.Expect(IsWindow(FindClientWindow(kMainWindow)), "main window untouched");
}

struct DelayRow {
  std::string name;
  std::string script;
  Stage stage;
  // False for rows whose script withholds the window; `atLeastMs` is then unused.
  bool appears;
  // Set somewhat below the scripted delay, e.g. 850 for 900, because the timing starts before the
  // walk's clicks.
  int atLeastMs;
};

void RunDelayRow(CaseRun& run, const DelayRow& row) {
  if (!run.Start(row.script)) return;
  ULONGLONG before = GetTickCount64();
  // A withheld window costs the full wait, so rows expecting none wait 1500 ms instead of 5000.
  HWND window = ReachStage(row.stage, row.appears ? 5000 : 1500);
  // Covers the whole walk from the main window, so it includes earlier windows' delays; the 700 ms
  // row zeroes those in its script.
  ULONGLONG took = GetTickCount64() - before;
  run.Expect((window != nullptr) == row.appears, row.appears ? "window opened" : "window never opened");
  if (row.appears)
    run.Expect(took >= ULONGLONG(row.atLeastMs), "opened after its delay (" + std::to_string(took) + " ms)");
  else
    run.Expect(CountEvents(run.Events(), StageWindowName(row.stage), "withheld", "never") == 1, "withholding logged");
}

void RunHiddenCase(CaseRun& run) {
  if (!run.Start("start=hidden")) return;
  HWND main = WaitForClientWindow(kMainWindow, 3000);
  run.Expect(main != nullptr, "main window exists while hidden");
  if (!main) return;
  // Gives the client time to show the window if it were going to, before visibility is checked.
  Sleep(300);
  run.Expect(!IsWindowVisible(main), "main window hidden");
  UniqueHandle second;
  // The second instance must end at once with 0, make the first show its window, and add no second
  // main window.
  run.Expect(run.StartAgain(second), "second start");
  DWORD exitCode = 99;
  run.Expect(second && WaitForExit(second, 5000, exitCode) && exitCode == 0, "second start ended at once");
  run.Expect(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, 3000), "main window shown by the second start");
  run.Expect(FindClientWindow(kMainWindow) == main, "still one main window");
  run.Expect(CountEvents(run.Events(), "main", "show-request") == 1, "show request logged");
  DWORD stillRunning = 0;
  // A 0 ms wait that does not see the process exit means the first client is still running.
  run.Expect(!WaitForExit(run.Process(), 0, stillRunning), "first client still running");
}

void RunLoginCase(CaseRun& run) {
  if (!run.Start("start=login")) return;
  HWND login = WaitForClientWindow(kLoginWindow, 3000);
  run.Expect(login != nullptr, "login window (DuiHostWnd) present");
  Sleep(300);
  // Checked before the null return, so the absence of a main window is recorded even when no login
  // window appeared.
  run.Expect(FindClientWindow(kMainWindow) == nullptr, "no main window before login");
  if (!login) return;
  run.Shot(login, "login");
  // After this click the main window must appear and the login window must go within 2000 ms each.
  PostClickAt(login, 210, 247);
  run.Expect(WaitForClientWindow(kMainWindow, 2000) != nullptr, "main window after login");
  run.Expect(WaitForWindowGone(login, 2000), "login window gone after login");
}

struct MinimizedRow {
  std::string name;
  std::string script;
  int show;
};

void RunMinimizedRow(CaseRun& run, const MinimizedRow& row) {
  // `show` is the show command the starter passes; one row minimizes through the script and one
  // through SW_SHOWMINIMIZED.
  if (!run.Start(row.script, row.show)) return;
  HWND main = WaitForClientWindow(kMainWindow, 3000);
  run.Expect(main != nullptr, "main window present");
  if (!main) return;
  run.Expect(WaitUntil([&] { return IsIconic(main) != FALSE; }, 2000), "main window minimized");
  ShowWindow(main, SW_SHOWNORMAL);
  run.Expect(WaitUntil([&] { return !IsIconic(main) && IsWindowVisible(main); }, 2000), "restored by SW_SHOWNORMAL");
  // A click acknowledged with exactly one event shows the restored window handles input at the
  // restored place.
  PostClickAt(main, 357, 62);
  run.Expect(WaitUntil([&] { return CountEvents(run.Events(), "main", "click", "357,62 drive-tab") == 1; }, 2000),
             "click at (357, 62) acknowledged");
  run.Expect(CountEvents(run.Events(), "main", "restored") == 1, "restore logged");
}

void RunMissedClickCase(CaseRun& run) {
  if (!run.Start("")) return;
  HWND main = WaitForClientWindow(kMainWindow, 3000);
  // Returning Expect's void result records the failure and leaves in one statement.
  if (!main) return run.Expect(false, "main window present");
  PostClickAt(main, 700, 500);
  PostClickAt(main, 520, 140);
  // Neither posted click may open the download window within 1000 ms, and only the 700,500 click
  // must be logged as hitting nothing.
  run.Expect(WaitForClientWindow(kDownloadWindow, 1000) == nullptr, "no window opens for a click beside the button");
  run.Expect(CountEvents(run.Events(), "main", "click", "700,500 nothing") == 1, "missed click logged");
}

void RunCloseCase(CaseRun& run) {
  if (!run.Start("")) return;
  HWND main = WaitForClientWindow(kMainWindow, 3000);
  if (!main) return run.Expect(false, "main window present");
  HWND download = ReachStage(Stage::Download);
  run.Expect(download != nullptr, "download window open");
  // Sent while the download window is still open, so the client must end with 0 even with a task
  // window showing.
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD exitCode = 99;
  run.Expect(WaitForExit(run.Process(), 3000, exitCode) && exitCode == 0, "client ends with 0 on WM_CLOSE");
  run.Expect(CountEvents(run.Events(), "client", "exit") == 1, "exit logged");
}

void RunScriptBesideCase(CaseRun& run) {
  // The client runs from a copy with script.ini beside it, and its journal and events are read
  // from beside that copy.
  if (!run.StartCopyWithScriptBeside("download_delay=0\nbt_delay=0\ntasklist_delay=never")) return;
  HWND bt = ReachStage(Stage::Bt);
  run.Expect(bt != nullptr, "BT window reached");
  if (!bt) return;
  PostClickAt(bt, 400, 465);
  run.Expect(WaitForWindowGone(bt, 2000), "BT window closed after the confirm");
  // The journal must hold exactly the pasted link, narrowed, and nothing else.
  run.Expect(WaitUntil([&] { return run.JournalLines() == std::vector<std::string>{Narrow(kLink)}; }, 2000),
             "task in journal.txt beside the program");
  run.Expect(CountEvents(run.Events(), "tasklist", "withheld", "never") == 1,
             "script.ini beside the program was read, into events.txt beside it");
}

void RunBadSettingCase(CaseRun& run) {
  if (!run.Start("quota=many")) return;
  DWORD exitCode = 99;
  // An unreadable setting must end the client with exit code 2 within 3000 ms.
  run.Expect(WaitForExit(run.Process(), 3000, exitCode) && exitCode == 2, "client refuses a bad script with 2");
  run.Expect(CountEvents(run.Events(), "client", "bad-setting") == 1, "bad setting logged");
}

}  // namespace

std::vector<NamedCase> WindowCases() {
  std::vector<NamedCase> cases;
  std::vector<CornerRow> corners = {
      {"corner closes the download window", "", Stage::Download, true},
      {"corner closes the BT window", "", Stage::Bt, true},
      {"BT window ignores its corner", "bt_ignores_corner=1", Stage::Bt, false},
      {"corner closes the task list", "", Stage::TaskList, true},
  };
  // Each lambda captures its row by value, so the case keeps its data after the local vector is
  // destroyed.
  for (const CornerRow& row : corners) cases.push_back({row.name, [row](CaseRun& run) { RunCornerRow(run, row); }});
  std::vector<DelayRow> delays = {
      {"download window never opens", "download_delay=never", Stage::Download, false, 0},
      {"download window after 900 ms", "download_delay=900", Stage::Download, true, 850},
      {"BT window never opens", "bt_delay=never", Stage::Bt, false, 0},
      {"task list never opens", "tasklist_delay=never", Stage::TaskList, false, 0},
      {"task list after 700 ms", "download_delay=0\nbt_delay=0\ntasklist_delay=700", Stage::TaskList, true, 650},
  };
  for (const DelayRow& row : delays) cases.push_back({row.name, [row](CaseRun& run) { RunDelayRow(run, row); }});
  std::vector<MinimizedRow> minimized = {
      {"start minimized by script", "start=minimized", SW_SHOWNORMAL},
      {"start minimized by its starter", "", SW_SHOWMINIMIZED},
  };
  for (const MinimizedRow& row : minimized)
    cases.push_back({row.name, [row](CaseRun& run) { RunMinimizedRow(run, row); }});
  cases.push_back({"hidden, second start shows it", RunHiddenCase});
  cases.push_back({"login window only", RunLoginCase});
  cases.push_back({"click beside the buttons", RunMissedClickCase});
  cases.push_back({"WM_CLOSE ends the client", RunCloseCase});
  cases.push_back({"script.ini and journal beside the program", RunScriptBesideCase});
  cases.push_back({"bad script setting", RunBadSettingCase});
  return cases;
}
