#pragma once
// One checker case: a fresh folder, a client started with the case's script, expectations
// collected as the case goes, and the client stopped at the end whatever happened.
#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "check_driver.h"
#include "shared/handles.h"

struct CheckSetup {
  std::wstring clientPath;
  std::wstring workRoot;     // one sub-folder per case
  std::wstring shotsFolder;  // empty: no screenshots
  std::set<std::string> shotsTaken;
};

class CaseRun {
 public:
  CaseRun(CheckSetup& setup, const std::string& name);
  ~CaseRun();
  CaseRun(const CaseRun&) = delete;
  CaseRun& operator=(const CaseRun&) = delete;

  // Writes the script (UTF-8 lines; journal and events paths are added) and starts the client.
  bool Start(const std::string& script, int show = SW_SHOWNORMAL);
  // Copies the client into the case folder with the script as script.ini beside it and starts
  // the copy with no arguments, as the programs start an installed client; the journal and
  // events are then the copy's default files, which are the case's own.
  bool StartCopyWithScriptBeside(const std::string& script);
  // Starts the client as its starter would, with no arguments (a second start, for instance).
  bool StartAgain(UniqueHandle& process);

  void Expect(bool ok, const std::string& what);
  bool Passed() const { return failures_.empty(); }
  const std::vector<std::string>& Failures() const { return failures_; }

  std::vector<std::string> JournalLines() const;
  std::vector<ClientEvent> Events() const;
  const UniqueHandle& Process() const { return process_; }

  // Saves what the screen shows of the window as a PNG, once per tag over the whole run.
  void Shot(HWND window, const std::string& tag);

 private:
  void StopClient();

  CheckSetup& setup_;
  std::wstring folder_;
  std::wstring journal_;
  std::wstring events_;
  UniqueHandle process_;
  std::vector<std::string> failures_;
};

struct NamedCase {
  std::string name;
  std::function<void(CaseRun&)> run;
};

std::vector<NamedCase> LinkCases();
std::vector<NamedCase> WindowCases();
