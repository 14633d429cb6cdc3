/*
 * Swaps the prefix's iexplore.exe for the recorder for the lifetime of one object. The constructor
 * moves the real program to a ".vorlek-saved" name and copies the recorder into its place. The
 * destructor kills running copies, moves the saved program back and deletes the log.
 */
#include "support/recorded_internet_explorer.h"

#include <windows.h>

#include "driver/driver.h"

namespace e2e {

RecordedInternetExplorer::RecordedInternetExplorer() {
  wchar_t folder[MAX_PATH] = {};
  GetEnvironmentVariableW(L"ProgramFiles", folder, MAX_PATH);
  program_ = std::wstring(folder) + L"\\Internet Explorer\\iexplore.exe";
  saved_ = program_ + L".vorlek-saved";
  log_ = program_ + L".log";
  FileDelete(log_);
  // An existing saved copy is left in place, so the program saved earlier is not overwritten by a
  // recorder copy.
  if (FileExists(program_) && !FileExists(saved_)) MoveFileW(program_.c_str(), saved_.c_str());
  ready_ = FileCopy(BuildPath(L"tests\\e2e\\recorder.exe"), program_);
}

RecordedInternetExplorer::~RecordedInternetExplorer() {
  // Running copies are killed first, because Windows refuses to delete the file of a running
  // program.
  ProcessKillAllByImageName(L"iexplore.exe");
  if (FileExists(saved_)) {
    FileDelete(program_);
    MoveFileW(saved_.c_str(), program_.c_str());
  }
  FileDelete(log_);
}

std::string RecordedInternetExplorer::Log() const {
  std::string text;
  // The assignment inside the condition keeps the last read, and polling stops at the first read
  // that is not empty.
  WaitUntil([&] { return !(text = FileReadBytes(log_).value_or("")).empty(); }, 10s);
  return text;
}

}  // namespace e2e
