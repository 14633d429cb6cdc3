#pragma once
// Vorlek under test: started from the build tree, or from a scratch folder in which the worker
// Sarvik.exe is the recorder, so a test can read the command line Vorlek builds and speak the
// worker's side of the protocol itself.
#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "core/result_row.h"
#include "core/worker_protocol.h"
#include "driver/driver.h"

namespace e2e {

inline constexpr wchar_t kVorlekClass[] = L"VorlekForm1";
inline constexpr wchar_t kVorlekTitle[] = L"Vorlek";

struct VorlekApp {
  Process process;
  HWND form = nullptr;
  std::wstring folder;     // where Vorlek.exe runs from
  std::wstring workerLog;  // recorder log of the worker's command lines (recorder worker only)

  HWND Child(int id) const { return ChildFindById(form, id); }
  HWND Button(const std::wstring& caption) const { return ChildFind(form, L"Button", caption); }
  HWND KeywordBox() const;
  HWND ListView() const;
  HWND FoundLabel() const;
  HWND ProgressLabel() const;
  HWND MagnetBox() const;
  HWND ThunderBox() const;
  HWND ConverterBox() const;
  HWND StatusBox() const;
  std::array<HWND, core::kSlotCount> Mailbox() const;
  HWND CommitButton() const;
};

enum class WorkerKind {
  Real,          // the built Sarvik.exe
  Recorder,      // recorder.exe copied as Sarvik.exe; it records its command line and stays alive
  FakeTransfer,  // fake_worker.exe copied as Sarvik.exe; it reports VORLEK_FAKE_RESULT as "err"
};

struct VorlekLaunch {
  WorkerKind worker = WorkerKind::Real;
  std::vector<std::pair<std::wstring, std::wstring>> env;
  bool waitForWindow = true;  // false: the test waits for whatever comes first (an update box…)
  // The bytes of the Vorlek.ini placed beside the programs; none: the test build's own, which
  // points at the stand-ins.
  std::optional<std::string> settingsFile;
};

// Starts Vorlek from a scratch folder holding Vorlek.exe and the chosen worker; waits until its
// window is shown. Fails the calling test (ADD_FAILURE) when it does not come.
VorlekApp VorlekStart(const std::wstring& scratchName, const VorlekLaunch& launch = {});

// The worker's command lines recorded so far (recorder worker), one per start.
std::vector<std::wstring> RecordedWorkerCommandLines(const VorlekApp& app);

// Waits for a recorded worker start and reads its search command the way Sarvik does.
std::optional<core::WorkerCommand> WaitForSearchCommand(const VorlekApp& app, size_t startIndex,
                                                        milliseconds timeout = kDefaultTimeout);

// One row as the worker sends it: slot texts in slot order (0 title .. 5 heat).
using SlotTexts = std::array<std::wstring, core::kSlotCount>;

// Sends one row the way the worker does: the slots in core::kRowSendOrder with WM_SETTEXT, then
// BM_CLICK on the commit button; every send is synchronous.
void SendRow(const core::SearchHandles& handles, const SlotTexts& row);
// Sends the end marker "ok" into slot 0 (blocks until Vorlek's handler returns).
void SendEndMarker(const core::SearchHandles& handles);

// Presses the search button and returns the search command of the worker it started.
std::optional<core::WorkerCommand> StartRecordedSearch(VorlekApp& app, const std::wstring& keyword);

// Ends every worker and client process a test may have left behind.
void KillHelperProcesses();

}  // namespace e2e
