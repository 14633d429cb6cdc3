// Scaled displays (120 to 192 dpi). Vorlek's window: every caption fits its control and the whole
// window fits the screen's work area, at each scale. The save run at 150 %: with the desktop
// client DPI-unaware, as the real one most likely is, and with it per-monitor aware, the worker
// closes a left-over task window by its corner, reads the client's marks and lands every
// checked link that is not saved already in the journal.
//
// Wine takes the DPI of a program's own window from the registry when the program starts, so the
// window checks change it between starts. The DPI it maps coordinates with between aware and
// unaware windows is fixed when its session starts: the save runs need a session that starts
// scaled (scripts/e2e.sh with VORLEK_E2E_DPI=144) and are skipped in any other.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "support/display_scale.h"
#include "support/save_run.h"
#include "support/search_session.h"
#include "support/standin_sites.h"

namespace e2e {
namespace {

class ScaledVorlekWindow : public testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    ProcessTerminate(app_.process);
    KillHelperProcesses();
  }
  VorlekApp app_;
};

TEST_P(ScaledVorlekWindow, EveryCaptionFitsItsControlAndTheWindowFitsTheWorkArea) {
  const int dpi = GetParam();
  ScopedLogPixels scale{DWORD(dpi)};
  ASSERT_TRUE(scale.Set());
  app_ = VorlekStart(L"scaled-window-" + std::to_wstring(dpi));
  ASSERT_NE(app_.form, nullptr);

  RECT window = HwndScreenRect(app_.form);
  MONITORINFO monitor{sizeof monitor};
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(app_.form, MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT& work = monitor.rcWork;
  EXPECT_GE(window.left, work.left);
  EXPECT_GE(window.top, work.top);
  EXPECT_LE(window.right, work.right);
  EXPECT_LE(window.bottom, work.bottom);

  // The layout follows the DPI as far as the work area lets it: the client area is 12900 twips
  // wide at the monitor's DPI, or the widest that fits.
  RECT client = HwndClientRect(app_.form);
  int fullWidth = MulDiv(12900, dpi, 1440);
  int frameWidth = (window.right - window.left) - client.right;
  if (fullWidth + frameWidth <= work.right - work.left)
    EXPECT_EQ(client.right, fullWidth);
  else
    EXPECT_GE(client.right, work.right - work.left - frameWidth - 9) << "at most one DPI step below the work area";

  int checked = 0;
  for (HWND control : ChildrenAll(app_.form)) {
    if (!HwndIsVisible(control) || HwndGetText(control).empty()) continue;
    std::optional<SIZE> extent = HwndTextExtent(control);
    ASSERT_TRUE(extent.has_value()) << "font of control " << HwndGetId(control);
    RECT room = HwndClientRect(control);
    EXPECT_LE(extent->cx, room.right) << "text of control " << HwndGetId(control) << " at " << dpi << " dpi";
    EXPECT_LE(extent->cy, room.bottom) << "text of control " << HwndGetId(control) << " at " << dpi << " dpi";
    ++checked;
  }
  EXPECT_GE(checked, 14) << HwndDescribeTree(app_.form);
  std::printf("at %d dpi: window %ld x %ld at (%ld, %ld), client %ld x %ld, work area %ld x %ld\n", dpi,
              window.right - window.left, window.bottom - window.top, window.left, window.top, client.right,
              client.bottom, work.right - work.left, work.bottom - work.top);
  WindowSavePng(app_.form, L"vorlek-" + std::to_wstring(dpi) + L"dpi.png");
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledVorlekWindow, testing::Values(96, 120, 144, 192));

// The link's info hash: the piece the client's "saved" rule matches.
std::wstring InfoHashOf(const std::wstring& magnet) {
  size_t start = magnet.find(L"btih:");
  if (start == std::wstring::npos) return magnet;
  start += 5;
  return magnet.substr(start, magnet.find(L'&', start) - start);
}

class ScaledSearchThenSave : public SaveTest, public testing::WithParamInterface<const wchar_t*> {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    SitesReset();
  }
};

// The DPI this test program started with, which is the session's.
int SessionDpi() {
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

TEST_P(ScaledSearchThenSave, EveryCheckedLinkLandsInTheJournalAt150Percent) {
  if (SessionDpi() != 144) GTEST_SKIP() << "needs a session at 144 dpi: VORLEK_E2E_DPI=144 scripts/e2e.sh";
  const std::wstring mode = GetParam();
  app_ = VorlekStart(L"scaled-save-app-" + mode);
  ASSERT_NE(app_.form, nullptr);
  SearchOutcome search = SearchRunToEnd(app_, L"Mountain");
  ASSERT_TRUE(search.finished);
  ASSERT_GE(search.rows.size(), 5u);
  ASSERT_TRUE(SetRowChecked(app_, 1, false));
  ASSERT_TRUE(SetRowChecked(app_, 3, false));
  std::vector<ListedRow> rows = ListedRows(app_.ListView());

  // Row 2 is already saved in the client: it shows the pale blue mark, which only a capture in
  // the client's own pixels finds where the mark is.
  const std::wstring savedHash = InfoHashOf(rows[2].magnet);
  client_ = ClientInstall(L"scaled-save-client-" + mode);
  ASSERT_TRUE(ClientRegister(client_.program));
  clientProcess_ = ClientStart(client_, {L"/dpi=" + mode, L"/saved=" + savedHash});
  ASSERT_TRUE(ClientWaitEvent(client_, {"client", "start", "dpi=" + Narrow(mode)})) << ClientEvents(client_);

  // A download window left open: the first worker's clean-up must hit its close corner.
  HWND clientMain = ClientMainWindow();
  ASSERT_NE(clientMain, nullptr);
  PostMessageW(clientMain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(520, 110));
  PostMessageW(clientMain, WM_LBUTTONUP, 0, MAKELPARAM(520, 110));
  ASSERT_NE(WindowWait({.cls = L"BaseGui", .title = L"新建离线下载任务窗口"}), nullptr);

  std::vector<std::string> expected;
  for (const ListedRow& row : rows)
    if (row.checked && row.magnet != rows[2].magnet) expected.push_back(Narrow(row.magnet));
  ASSERT_EQ(expected.size(), rows.size() - 3);

  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));
  ASSERT_TRUE(WaitRunEnded(app_, 180s)) << ClientEvents(client_);
  std::vector<core::RowOutcome> outcomes;
  for (const ListedRow& row : rows)
    if (row.checked)
      outcomes.push_back(row.magnet == rows[2].magnet ? core::RowOutcome::AlreadySaved : core::RowOutcome::Saved);
  EXPECT_EQ(AnswerSummary(app_), ExpectedSummary(core::RunEnd::AllRowsDone, outcomes));
  WindowSavePng(app_.form, L"scaled-search-then-save-" + mode + L".png");
  EXPECT_EQ(ClientJournal(client_), expected) << ClientEvents(client_);
  std::string events = ClientEvents(client_);
  EXPECT_NE(events.find("\tmain\tclick\t357,62 drive-tab"), std::string::npos) << events;
  EXPECT_NE(events.find("\tdownload\tclosed\tcorner"), std::string::npos) << events;
  EXPECT_NE(events.find("\tbt\talready-saved\t"), std::string::npos) << events;
  EXPECT_EQ(events.find("confirm-ignored"), std::string::npos) << "the saved link's mark was missed: " << events;
  FileWriteBytes(ArtifactPath(L"scaled-search-then-save-events-" + mode + L".txt"), events);
}

INSTANTIATE_TEST_SUITE_P(Client, ScaledSearchThenSave, testing::Values(L"unaware", L"per-monitor"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                           return std::wstring(info.param) == L"unaware" ? std::string("Unaware")
                                                                         : std::string("PerMonitor");
                         });

}  // namespace
}  // namespace e2e
