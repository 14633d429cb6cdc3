#include "shared/process.h"

#include <shellapi.h>

#include <vector>

#include "core/worker_protocol.h"
#include "shared/handles.h"
#include "shared/wide.h"

std::string EnvironmentVariable(const wchar_t* name) {
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return Narrow(value);
}

std::string SystemTempFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  return length > 0 && length <= MAX_PATH ? Narrow(std::wstring_view(folder, length)) : std::string();
}

std::string OwnProgramPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramFolder() {
  std::string path = OwnProgramPath();
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

UniqueHandle StartProcess(const std::string& applicationPath, const std::string& commandLine, int showState) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = WORD(showState);
  PROCESS_INFORMATION info = {};
  std::wstring application = Widen(applicationPath);
  std::wstring line = Widen(commandLine);  // CreateProcessW may write into its command line
  if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return UniqueHandle();
  UniqueHandle thread(info.hThread);
  return UniqueHandle(info.hProcess);
}

uint32_t StartProgram(const std::string& applicationPath, const std::string& commandLine, int showState) {
  const UniqueHandle process = StartProcess(applicationPath, commandLine, showState);
  return process ? GetProcessId(process.Get()) : 0;
}

uint32_t StartProgramFile(const std::string& path, int showState) {
  if (uint32_t started = StartProgram(path, core::QuoteProgramPath(path), showState)) return started;
  // A program that asks for an administrator (our installer does) cannot be created by a process
  // that is not one; the shell asks the user for consent and starts it.
  constexpr DWORD kElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED, missing from mingw's headers
  if (GetLastError() != kElevationRequired) return 0;
  const std::wstring file = Widen(path);
  SHELLEXECUTEINFOW info = {sizeof info};
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.nShow = showState;
  if (!ShellExecuteExW(&info) || !info.hProcess) return 0;
  UniqueHandle process(info.hProcess);
  return GetProcessId(process.Get());
}
