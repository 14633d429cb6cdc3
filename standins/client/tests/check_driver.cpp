/*
 * The checker drives the client only from outside: it polls with short sleeps until a condition
 * holds or a deadline passes, posts mouse messages, starts processes and reads files back.
 * ReadEvents builds on ReadFileBytes and SplitLines, and CountEvents filters its result.
 */
#include "check_driver.h"

HWND FindClientWindow(const ClientWindowName& name) { return FindWindowW(name.className, name.title); }

// The condition is checked at least once, even when ms is 0, and again every 10 ms until the
// deadline passes.
bool WaitUntil(const std::function<bool()>& done, int ms) {
  ULONGLONG end = GetTickCount64() + ULONGLONG(ms);
  for (;;) {
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(10);
  }
}

HWND WaitForClientWindow(const ClientWindowName& name, int ms) {
  HWND found = nullptr;
  // On a timeout the last search result, nullptr, is returned.
  WaitUntil([&] { return (found = FindClientWindow(name)) != nullptr; }, ms);
  return found;
}

bool WaitForWindowGone(HWND window, int ms) {
  return WaitUntil([&] { return !IsWindow(window); }, ms);
}

void PostClickAt(HWND window, int x, int y) {
  // A click at (520, 110) packs to 110 * 65536 + 520 = 7209480; both messages are posted, so the
  // call returns before the client handles them.
  LPARAM position = LPARAM(y) * 65536 + x;
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, position);
  PostMessageW(window, WM_LBUTTONUP, 0, position);
}

void ClickCloseCorner(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  // The x is taken from the window width, so a window 600 pixels wide is clicked at (598, 1) in
  // client coordinates.
  PostClickAt(window, place.right - place.left - 2, 1);
}

bool StartProgram(const std::wstring& program, const std::wstring& arguments, int show, UniqueHandle& process) {
  // The program path is quoted in the command line so the child's first argument is the whole
  // path.
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The show state is the one the child's first ShowWindow with the default show state uses.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = WORD(show);
  PROCESS_INFORMATION started{};
  // The command line is passed as a writable buffer because CreateProcessW may change it.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started))
    return false;
  // Only the process handle is kept; the thread handle is not needed.
  CloseHandle(started.hThread);
  process = UniqueHandle(started.hProcess);
  return true;
}

bool WaitForExit(const UniqueHandle& process, int ms, DWORD& exitCode) {
  if (WaitForSingleObject(process.Get(), DWORD(ms)) != WAIT_OBJECT_0) return false;
  // exitCode is written only after the process has ended.
  return GetExitCodeProcess(process.Get(), &exitCode) != 0;
}

std::string ReadFileBytes(const std::wstring& path) {
  // Wide sharing lets the file be read while the client still has it open for writing.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // A missing file reads as an empty string.
  if (!file) return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  // True only when every byte was written.
  return file && WriteFile(file.Get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
}

// "a\nb\n" gives "a" and "b": a trailing newline adds no empty line, while "a\n\nb" keeps the
// empty middle line. Empty text gives none, and '\r' is kept.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<ClientEvent> ReadEvents(const std::wstring& path) {
  std::vector<ClientEvent> events;
  for (const std::string& line : SplitLines(ReadFileBytes(path))) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
      size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    // Lines without exactly four tab-separated fields are skipped, and the first field, the
    // elapsed time, is dropped.
    if (fields.size() == 4) events.push_back({fields[1], fields[2], fields[3]});
  }
  return events;
}

int CountEvents(const std::vector<ClientEvent>& events, const std::string& window, const std::string& event,
                const std::string& detail) {
  int count = 0;
  for (const ClientEvent& entry : events) {
    // A detail of "*" matches any detail.
    if (entry.window == window && entry.event == event && (detail == "*" || entry.detail == detail)) ++count;
  }
  return count;
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  // The path is cut to the length GetModuleFileNameW returns.
  path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
  size_t slash = path.find_last_of(L"\\/");
  // The folder keeps its trailing separator, so a file name can be appended directly.
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}
