/*
 * Starts Vorlek for the end-to-end tests and plays the worker's side of a search. VorlekStart
 * copies Vorlek.exe, its settings and the chosen worker into a scratch folder, launches it and
 * waits for its window. The child accessors then find controls in that window by id. With the
 * recorder or fake worker, the worker's command lines land in workerLog, which
 * RecordedWorkerCommandLines and WaitForSearchCommand read. SendRow and SendEndMarker send
 * messages to the window handles a search command carries.
 */
#include "support/vorlek_app.h"

#include <gtest/gtest.h>

#include "main/form.h"
#include "support/text_lines.h"

namespace e2e {
namespace {

// What stands on the screen when the window does not show: a screenshot and the process's
// top-level windows (a box it is waiting in, a window left hidden), for the failure message.
std::string DescribeMissingWindow(const VorlekApp& app) {
  std::wstring text = L"screen: " + ScreenSavePng(L"vorlek-did-not-show.png") + L"; its windows:";
  // Every top-level window of the process is listed with its class, title and visibility, hidden
  // ones included.
  for (HWND window : WindowsFind({.pid = app.process.Pid()})) {
    wchar_t cls[128] = L"";
    GetClassNameW(window, cls, int(std::size(cls)));
    text += L" [" + std::wstring(cls) + L" \"" + HwndGetText(window) + L"\"" +
            (IsWindowVisible(window) ? L" visible" : L" hidden") + L"]";
  }
  return Narrow(text);
}

}  // namespace

// Each accessor looks its control up in form by id on every call; nothing is cached.
HWND VorlekApp::KeywordBox() const { return Child(kIdKeywordBox); }
HWND VorlekApp::ListView() const { return Child(kIdResultList); }
HWND VorlekApp::FoundLabel() const { return Child(kIdFoundLabel); }
HWND VorlekApp::ProgressLabel() const { return Child(kIdProgressLabel); }
HWND VorlekApp::MagnetBox() const { return Child(kIdMagnetBox); }
HWND VorlekApp::ThunderBox() const { return Child(kIdThunderBox); }
HWND VorlekApp::ConverterBox() const { return Child(kIdConverterBox); }
HWND VorlekApp::StatusBox() const { return Child(kIdStatusBox); }
HWND VorlekApp::CommitButton() const { return Child(kIdCommitButton); }

std::array<HWND, core::kSlotCount> VorlekApp::Mailbox() const {
  std::array<HWND, core::kSlotCount> boxes{};
  // The slot ids are consecutive from kIdMailboxSlot0, so slot 3 maps to kIdMailboxSlot0 + 3.
  for (size_t slot = 0; slot < boxes.size(); ++slot) boxes[slot] = Child(kIdMailboxSlot0 + int(slot));
  return boxes;
}

VorlekApp VorlekStart(const std::wstring& scratchName, const VorlekLaunch& launch) {
  VorlekApp app;
  app.folder = ScratchDir(scratchName);
  // Each step uses EXPECT, not ASSERT: it records a failure but the start goes on, and the caller
  // checks app.form.
  EXPECT_FALSE(app.folder.empty());
  EXPECT_TRUE(FileCopy(BuildPath(L"main\\Vorlek.exe"), app.folder + L"\\Vorlek.exe"));
  if (launch.settingsFile)
    EXPECT_TRUE(FileWriteBytes(app.folder + L"\\Vorlek.ini", *launch.settingsFile));
  else
    EXPECT_TRUE(FileCopy(BuildPath(L"main\\Vorlek.ini"), app.folder + L"\\Vorlek.ini"));
  LaunchOptions options;
  options.env = launch.env;
  // Both test workers are copied under the name Sarvik.exe so Vorlek starts them as its worker,
  // and both write their log through VORLEK_RECORDER_LOG.
  if (launch.worker == WorkerKind::Recorder || launch.worker == WorkerKind::FakeTransfer) {
    const wchar_t* program =
        launch.worker == WorkerKind::Recorder ? L"tests\\e2e\\recorder.exe" : L"tests\\e2e\\fake_worker.exe";
    EXPECT_TRUE(FileCopy(BuildPath(program), app.folder + L"\\Sarvik.exe"));
    app.workerLog = app.folder + L"\\Sarvik.log";
    options.env.push_back({L"VORLEK_RECORDER_LOG", app.workerLog});
    // Only the recorder is asked to stay alive after recording.
    if (launch.worker == WorkerKind::Recorder) options.env.push_back({L"VORLEK_RECORDER_STAY", L"1"});
  } else {
    EXPECT_TRUE(FileCopy(BuildPath(L"worker\\Sarvik.exe"), app.folder + L"\\Sarvik.exe"));
  }
  app.process = ProcessLaunch(app.folder + L"\\Vorlek.exe", options);
  EXPECT_TRUE(app.process) << "Vorlek.exe did not start";
  if (launch.waitForWindow && app.process) {
    app.form = WindowWait({.cls = kVorlekClass, .pid = app.process.Pid(), .visible_only = true}, 30s);
    // DescribeMissingWindow runs only when the window did not show, since it saves a screenshot.
    EXPECT_NE(app.form, nullptr) << "Vorlek's window did not show; " << (app.form ? "" : DescribeMissingWindow(app));
  }
  return app;
}

std::vector<std::wstring> RecordedWorkerCommandLines(const VorlekApp& app) {
  std::vector<std::wstring> lines;
  // A missing log reads as empty text, which gives no lines.
  for (const std::string& line : TextLines(FileReadBytes(app.workerLog).value_or(""))) lines.push_back(Widen(line));
  return lines;
}

std::optional<core::WorkerCommand> WaitForSearchCommand(const VorlekApp& app, size_t startIndex, milliseconds timeout) {
  std::vector<std::wstring> lines;
  // startIndex is the line count from before the search started, so the line at that index is the
  // first start after it; lines is refilled on each poll.
  if (!WaitUntil([&] { return (lines = RecordedWorkerCommandLines(app)).size() > startIndex; }, timeout))
    return std::nullopt;
  std::string line = Narrow(lines[startIndex]);
  std::string workerPath = Narrow(app.folder) + "\\Sarvik.exe";
  // The recorded line is parsed with the core argument functions, given the path the worker runs
  // from in this folder.
  return core::ParseWorkerArguments(core::ArgumentText(line, workerPath));
}

// Handles travel as 32-bit values; going through intptr_t sign-extends them to the width of an
// HWND.
static HWND HandleOf(int32_t value) { return reinterpret_cast<HWND>(intptr_t(value)); }

void SendRow(const core::SearchHandles& handles, const SlotTexts& row) {
  // The slot texts are set in kRowSendOrder, not in slot order; the commit click goes to the
  // handle after the last slot, at index kSlotCount.
  for (int slot : core::kRowSendOrder)
    SendMessageW(HandleOf(handles[size_t(slot)]), WM_SETTEXT, 0, LPARAM(row[size_t(slot)].c_str()));
  SendMessageW(HandleOf(handles[core::kSlotCount]), BM_CLICK, 0, 0);
}

void SendEndMarker(const core::SearchHandles& handles) {
  // The end marker goes only into slot 0, and no commit click follows it.
  SendMessageW(HandleOf(handles[0]), WM_SETTEXT, 0, LPARAM(L"ok"));
}

std::optional<core::WorkerCommand> StartRecordedSearch(VorlekApp& app, const std::wstring& keyword) {
  // The line count is taken before the click so that a line from an earlier search is not read as
  // this one's.
  size_t before = RecordedWorkerCommandLines(app).size();
  HwndSetText(app.KeywordBox(), keyword);
  ButtonClick(app.Button(L"搜索资源"));
  return WaitForSearchCommand(app, before);
}

void KillHelperProcesses() {
  // Processes are killed by image name, so every process with these images ends, whichever test
  // started it.
  for (const wchar_t* image : {L"Sarvik.exe", L"BaiduYunGuanjia.exe", L"iexplore.exe", L"Vorlek.exe"})
    ProcessKillAllByImageName(image);
}

}  // namespace e2e
