// Links through the client the way the automation takes them: click in the main window, text
// into the download window's first child, submit, probe 1, BT window, probe 2, confirm, probe 3,
// task list. Each row scripts one outcome and says what the probes and the journal must show.
#include <string>
#include <vector>

#include "check_case.h"
#include "probe_request.h"
#include "window_image.h"
#include "shared/wide.h"

namespace {

constexpr COLORREF kRed = RGB(221, 63, 54);
constexpr COLORREF kPaleBlue = RGB(192, 233, 250);

constexpr ProbeRectangle kProbe1{430, 455, 130, 140};
constexpr ProbeRectangle kProbe2{350, 360, 460, 470};
constexpr ProbeRectangle kProbe3{410, 500, 348, 350};

// Each probe is taken twice: by the window itself with PrintWindow, as the automation sees it
// (counts per capture), and from the screen, as the user sees it.
struct LinkOutcome {
  bool downloadAppeared = false;
  std::wstring linkHeld;  // the edit box's text after the link was sent
  int probe1 = 0;         // red in probe 1 (most seen in one capture)
  int screen1 = 0;
  bool btAppeared = false;
  int probe2 = 0;  // pale blue in probe 2
  int screen2 = 0;
  std::vector<int> probe3;  // red in probe 3, per capture after the confirm
  int screen3 = 0;
  bool btClosed = false;
  bool taskListAppeared = false;
  bool taskListClosedByClick = false;
};

// The window is borderless (probe points and click points share one origin) and large enough
// for its farthest point.
void ExpectLayout(CaseRun& run, HWND window, const char* name, int farX, int farY) {
  RECT outer{}, inner{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &inner);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  run.Expect(inner.right == width && inner.bottom == height, std::string(name) + " has no frame");
  run.Expect(width > farX && height > farY, std::string(name) + " holds its click and probe points");
}

// -1: the window could not capture itself; -2: no answer (the window is gone).
int SelfProbe(HWND window, const ProbeRectangle& probe, COLORREF colour) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, ProbeRequestMessage(), PackProbeRectangle(probe), LPARAM(colour), SMTO_ABORTIFHUNG,
                           3000, &answer))
    return -2;
  return int(LRESULT(answer));
}

int ScreenProbe(HWND window, const ProbeRectangle& probe, COLORREF colour) {
  WindowImage image;
  if (!CaptureFromScreen(window, image)) return -1;
  return CountColour(image, probe.x0, probe.x1, probe.y0, probe.y1, colour);
}

// The screen follows the window's painting, which comes when the client is idle: the count is
// read until it is the expected one or a second has passed.
int SettledScreenProbe(HWND window, const ProbeRectangle& probe, COLORREF colour, int expected) {
  int count = -1;
  WaitUntil([&] { return (count = ScreenProbe(window, probe, colour)) == expected; }, 1000);
  return count;
}

// Like the automation's probe 1: captures until red shows or the window has gone.
int ProbeRed1(HWND download) {
  int most = 0;
  for (int capture = 0; capture < 20 && IsWindow(download) && most <= 0; ++capture) {
    most = std::max(most, SelfProbe(download, kProbe1, kRed));
    if (most <= 0) Sleep(50);
  }
  return most;
}

int BtOutcomeEvents(CaseRun& run) {
  int count = 0;
  for (const char* event : {"added", "quota", "unknown-error", "confirm-ignored"})
    count += CountEvents(run.Events(), "bt", event);
  return count;
}

// The link goes in as a wide text, or as ANSI text the way the automation converts it.
LinkOutcome SubmitLink(CaseRun& run, const std::wstring& link, int probe3Captures, bool asAnsi = false) {
  LinkOutcome outcome;
  HWND main = WaitForClientWindow(kMainWindow, 3000);
  if (!main) return outcome;
  ExpectLayout(run, main, "main window", 520, 110);
  run.Shot(main, "main");
  PostClickAt(main, 520, 110);
  HWND download = WaitForClientWindow(kDownloadWindow, 3000);
  outcome.downloadAppeared = download != nullptr;
  if (!download) return outcome;
  ExpectLayout(run, download, "download window", 480, 249);

  HWND edit = GetWindow(download, GW_CHILD);
  if (asAnsi) {
    std::string ansi(link.size() * 4 + 1, '\0');
    ansi.resize(size_t(WideCharToMultiByte(CP_ACP, 0, link.c_str(), int(link.size()), ansi.data(), int(ansi.size()),
                                           nullptr, nullptr)));
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM(ansi.c_str()));
  } else {
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(link.c_str()));
  }
  wchar_t held[1024] = {};
  // GetWindowText does not ask a window of another process; WM_GETTEXT does.
  SendMessageW(edit, WM_GETTEXT, 1024, LPARAM(held));
  outcome.linkHeld = held;
  run.Shot(download, "download");

  PostClickAt(download, 480, 249);
  outcome.probe1 = ProbeRed1(download);
  if (outcome.probe1 > 0) {
    outcome.screen1 = SettledScreenProbe(download, kProbe1, kRed, outcome.probe1);
    run.Shot(download, "download-rejected");
  }

  HWND bt = WaitForClientWindow(kBtWindow, 1500);
  outcome.btAppeared = bt != nullptr;
  if (!bt) return outcome;
  ExpectLayout(run, bt, "BT window", 500, 470);
  outcome.probe2 = SelfProbe(bt, kProbe2, kPaleBlue);
  outcome.screen2 = SettledScreenProbe(bt, kProbe2, kPaleBlue, outcome.probe2);
  run.Shot(bt, outcome.probe2 > 0 ? "bt-already-saved" : "bt");

  // The probe-3 captures start once the client has taken the confirm, so that each row's
  // per-capture counts do not depend on when the posted click is handled.
  int outcomesBefore = BtOutcomeEvents(run);
  PostClickAt(bt, 400, 465);
  run.Expect(WaitUntil([&] { return BtOutcomeEvents(run) > outcomesBefore; }, 3000), "the client took the confirm");
  for (int capture = 0; capture < probe3Captures && IsWindow(bt); ++capture) {
    int count = SelfProbe(bt, kProbe3, kRed);
    if (count == -2) break;
    outcome.probe3.push_back(count);
  }
  outcome.btClosed = WaitForWindowGone(bt, 800);
  if (!outcome.btClosed) {
    outcome.screen3 = SettledScreenProbe(bt, kProbe3, kRed, outcome.probe3.empty() ? 0 : outcome.probe3.front());
    if (outcome.screen3 > 0) run.Shot(bt, "bt-notice-" + std::to_string(outcome.screen3));
  }
  if (!outcome.btClosed) return outcome;

  HWND taskList = WaitForClientWindow(kTaskListWindow, 3000);
  outcome.taskListAppeared = taskList != nullptr;
  if (!taskList) return outcome;
  ExpectLayout(run, taskList, "task list", 500, 100);
  run.Shot(taskList, "tasklist");
  PostClickAt(taskList, 500, 100);
  outcome.taskListClosedByClick = WaitForWindowGone(taskList, 2000);
  return outcome;
}

std::string Counts(const std::vector<int>& counts) {
  std::string text = "{";
  for (int count : counts) text += (text.size() > 1 ? "," : "") + std::to_string(count);
  return text + "}";
}

struct LinkRow {
  std::string name;
  std::string script;
  std::vector<std::wstring> earlierLinks;  // added, with the normal outcome, before the link
  std::wstring link;
  int probe1;
  bool btAppears;
  int probe2;
  std::vector<int> probe3;  // per capture; on screen the first count stays
  bool btCloses;
  std::vector<std::wstring> journal;
  bool asAnsi = false;
};

const std::wstring kUnicodeLink =
    L"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=%E7%94%B5%E5%BD%B1 测试 電影 ✓";
const std::wstring kFirst = L"magnet:?xt=urn:btih:1111111111111111111111111111111111111111&dn=first";
const std::wstring kSecond = L"magnet:?xt=urn:btih:2222222222222222222222222222222222222222&dn=second";
const std::wstring kSaved = L"magnet:?xt=urn:btih:5555555555555555555555555555555555555555&dn=saved";
const std::wstring kFailing = L"magnet:?xt=urn:btih:eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee&dn=failing";

std::vector<LinkRow> LinkRows() {
  const int fullProbe1 = 26 * 11, fullProbe2 = 11 * 11;
  return {
      {"task added, Unicode link", "", {}, kUnicodeLink, 0, true, 0, {}, true, {kUnicodeLink}},
      {"two tasks added in turn", "", {kFirst}, kSecond, 0, true, 0, {}, true, {kFirst, kSecond}},
      {"task added, link sent as ANSI text", "", {}, kSecond, 0, true, 0, {}, true, {kSecond}, true},
      {"invalid link", "invalid=not-a-magnet", {}, L"not-a-magnet:x", fullProbe1, false, 0, {}, false, {}},
      {"empty link", "", {}, L"", fullProbe1, false, 0, {}, false, {}},
      {"already saved", "saved=btih:5555", {}, kSaved, 0, true, fullProbe2, {0, 0}, false, {}},
      {"quota after one task", "quota=1", {kFirst}, kSecond, 0, true, 0, {156, 0, 0}, false, {kFirst}},
      {"quota, notice in every capture",
       "quota=0\nquota_mark_captures=0",
       {},
       kFirst,
       0,
       true,
       0,
       {156, 156, 156},
       false,
       {}},
      {"quota, 52 pixels in three captures",
       "quota=0\nquota_mark=52x1\nquota_mark_captures=3",
       {},
       kFirst,
       0,
       true,
       0,
       {52, 52, 52, 0},
       false,
       {}},
      {"quota, notice of 160", "quota=0\nquota_mark=80x2", {}, kFirst, 0, true, 0, {160, 0}, false, {}},
      {"unknown error", "error=btih:eeee", {kFirst}, kFailing, 0, true, 0, {90, 90, 90}, false, {kFirst}},
  };
}

void RunLinkRow(CaseRun& run, const LinkRow& row) {
  if (!run.Start(row.script)) return;
  for (const std::wstring& earlier : row.earlierLinks) {
    LinkOutcome outcome = SubmitLink(run, earlier, 1);
    run.Expect(outcome.taskListClosedByClick, "earlier link went all the way through");
  }
  LinkOutcome outcome = SubmitLink(run, row.link, int(row.probe3.size()), row.asAnsi);
  run.Expect(outcome.downloadAppeared, "download window opened on the click at (520, 110)");
  run.Expect(!outcome.downloadAppeared || outcome.linkHeld == row.link,
             "the edit box holds the link as sent, not \"" + Narrow(outcome.linkHeld) + "\"");
  run.Expect(outcome.probe1 == row.probe1,
             "probe 1 red count " + std::to_string(outcome.probe1) + ", expected " + std::to_string(row.probe1));
  run.Expect(outcome.screen1 == row.probe1, "probe 1 red count on screen " + std::to_string(outcome.screen1) +
                                                ", expected " + std::to_string(row.probe1));
  run.Expect(outcome.btAppeared == row.btAppears, row.btAppears ? "BT window opened" : "no BT window");
  if (!row.btAppears) {
    run.Expect(FindClientWindow(kDownloadWindow) != nullptr, "the download window stays open after a rejection");
  } else {
    run.Expect(outcome.probe2 == row.probe2, "probe 2 pale blue count " + std::to_string(outcome.probe2) +
                                                 ", expected " + std::to_string(row.probe2));
    run.Expect(outcome.screen2 == row.probe2, "probe 2 pale blue count on screen " + std::to_string(outcome.screen2) +
                                                  ", expected " + std::to_string(row.probe2));
    run.Expect(outcome.probe3 == row.probe3,
               "probe 3 red counts " + Counts(outcome.probe3) + ", expected " + Counts(row.probe3));
    run.Expect(outcome.btClosed == row.btCloses, row.btCloses ? "BT window closed" : "BT window stayed open");
    int onScreen = row.btCloses || row.probe3.empty() ? 0 : row.probe3.front();
    run.Expect(outcome.screen3 == onScreen, "probe 3 red count on screen " + std::to_string(outcome.screen3) +
                                                ", expected " + std::to_string(onScreen));
    if (row.btCloses) {
      run.Expect(outcome.taskListAppeared, "task list opened");
      run.Expect(outcome.taskListClosedByClick, "task list acknowledged by the click at (500, 100)");
    }
  }

  std::vector<std::string> expected;
  for (const std::wstring& line : row.journal) expected.push_back(Narrow(line));
  run.Expect(run.JournalLines() == expected, "journal holds exactly the added links, once each");
  std::vector<ClientEvent> events = run.Events();
  run.Expect(CountEvents(events, "download", "submit", Narrow(row.link)) == 1,
             "the client read the submitted link intact");
  run.Expect(CountEvents(events, "bt", "added") == int(row.journal.size()), "one 'added' event per journal line");
}

}  // namespace

std::vector<NamedCase> LinkCases() {
  std::vector<NamedCase> cases;
  for (const LinkRow& row : LinkRows()) cases.push_back({row.name, [row](CaseRun& run) { RunLinkRow(run, row); }});
  return cases;
}
