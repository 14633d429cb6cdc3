/*
 * Prepares one case's folder, starts the client either by a script path on the command line or as
 * a copy with script.ini beside it, and collects failed expectations as text. The client's journal
 * and event files are read back through the check_driver helpers. The destructor stops the client,
 * so every case ends with no client running, whatever its expectations did.
 */
#include "check_case.h"

#include "png_file.h"
#include "window_image.h"
#include "shared/wide.h"

namespace {

// Each byte that is not a letter or digit becomes '-', so "task added, Unicode link" gives
// "task-added--Unicode-link"; UTF-8 bytes above 127 also become '-'.
std::wstring FolderNameOf(const std::string& caseName) {
  std::wstring name;
  for (char c : caseName) name += (isalnum(static_cast<unsigned char>(c)) ? wchar_t(c) : L'-');
  return name;
}

}  // namespace

CaseRun::CaseRun(CheckSetup& setup, const std::string& name) : setup_(setup) {
  // Creates only the last folder level; an existing folder is left as it is.
  CreateDirectoryW(setup.workRoot.c_str(), nullptr);
  folder_ = setup.workRoot + FolderNameOf(name) + L"\\";
  CreateDirectoryW(folder_.c_str(), nullptr);
  journal_ = folder_ + L"journal.txt";
  events_ = folder_ + L"events.txt";
  // Files from an earlier run of the same case are removed, so the journal and events read later
  // come from this client only.
  DeleteFileW(journal_.c_str());
  DeleteFileW(events_.c_str());
}

CaseRun::~CaseRun() { StopClient(); }

bool CaseRun::Start(const std::string& script, int show) {
  // The journal and events keys are appended after the case's own lines.
  std::string text = script + "\njournal=" + Narrow(journal_) + "\nevents=" + Narrow(events_) + "\n";
  std::wstring scriptPath = folder_ + L"script.ini";
  Expect(WriteFileBytes(scriptPath, text), "script file written");
  // The argument is quoted as a whole so a path with spaces stays one argument.
  bool started = StartProgram(setup_.clientPath, L"\"/script=" + scriptPath + L"\"", show, process_);
  Expect(started, "client started");
  // Waits up to 5 s for the client's first input-idle point before the case goes on.
  if (started) WaitForInputIdle(process_.Get(), 5000);
  return started;
}

bool CaseRun::StartCopyWithScriptBeside(const std::string& script) {
  std::wstring copy = folder_ + L"BaiduYunGuanjia.exe";
  // FALSE lets the copy overwrite one left from an earlier run.
  Expect(CopyFileW(setup_.clientPath.c_str(), copy.c_str(), FALSE) != FALSE, "client copied");
  Expect(WriteFileBytes(folder_ + L"script.ini", script + "\n"), "script.ini written");
  bool started = StartProgram(copy, L"", SW_SHOWNORMAL, process_);
  Expect(started, "client copy started");
  if (started) WaitForInputIdle(process_.Get(), 5000);
  return started;
}

bool CaseRun::StartAgain(UniqueHandle& process) {
  return StartProgram(setup_.clientPath, L"", SW_SHOWMINIMIZED, process);
}

void CaseRun::Expect(bool ok, const std::string& what) {
  if (!ok) failures_.push_back(what);
}

std::vector<std::string> CaseRun::JournalLines() const { return SplitLines(ReadFileBytes(journal_)); }

std::vector<ClientEvent> CaseRun::Events() const { return ReadEvents(events_); }

void CaseRun::Shot(HWND window, const std::string& tag) {
  // The tag set is shared by all cases through the setup, so a repeated tag saves nothing.
  if (setup_.shotsFolder.empty() || !setup_.shotsTaken.insert(tag).second) return;
  WindowImage image;
  if (CaptureFromScreen(window, image)) SavePng(image, setup_.shotsFolder + Widen(tag) + L".png");
}

// Closes the client as a user would; a client that does not end is ended, so the next case
// starts a first instance, never a second one.
void CaseRun::StopClient() {
  if (!process_) return;
  for (const ClientWindowName& name : {kMainWindow, kLoginWindow}) {
    if (HWND window = FindClientWindow(name)) PostMessageW(window, WM_CLOSE, 0, 0);
  }
  DWORD exitCode = 0;
  // False on a timeout or when the exit code cannot be read; then the client is ended with code 1
  // and given up to 3 s more.
  if (!WaitForExit(process_, 3000, exitCode)) {
    TerminateProcess(process_.Get(), 1);
    WaitForSingleObject(process_.Get(), 3000);
  }
  process_.Reset();
}
