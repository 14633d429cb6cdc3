// Stands in for Sarvik in transfer mode when a test needs one exact result: it registers its
// window under "hwnd" as the worker does, waits a moment (VORLEK_FAKE_LIFE_MS, 300 ms when unset),
// writes "err" from the environment variable VORLEK_FAKE_RESULT, records its command line and
// ends. With VORLEK_FAKE_EXIT_AT_ONCE set it records its command line and ends before writing
// anything, as a worker that crashes at its start.
#include <windows.h>

#include <string>
#include <string_view>

#include "core/worker_protocol.h"

namespace {

// The protocol's names are ASCII.
std::wstring Wide(std::string_view name) { return std::wstring(name.begin(), name.end()); }

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

void AppendLine(const std::wstring& path, const std::wstring& line) {
  if (path.empty()) return;
  int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), utf8.data(), size, nullptr, nullptr);
  utf8 += '\n';
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, utf8.data(), DWORD(utf8.size()), &written, nullptr);
  CloseHandle(file);
}

// The temporary folder as the programs take it: "temp", or where it is unset the system's.
std::wstring TempFolder() {
  std::wstring folder = Environment(L"temp");
  if (!folder.empty()) return folder;
  wchar_t path[MAX_PATH + 1] = {};
  DWORD length = GetTempPathW(MAX_PATH + 1, path);
  return length > 0 && length <= MAX_PATH ? std::wstring(path, length) : std::wstring();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (!Environment(L"VORLEK_FAKE_EXIT_AT_ONCE").empty()) {
    AppendLine(Environment(L"VORLEK_RECORDER_LOG"), GetCommandLineW());
    return 3;
  }
  const std::wstring exchange = TempFolder() + Wide(core::kExchangeFileName);
  const std::wstring section = Wide(core::kExchangeSection);
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", L"fake worker", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                instance, nullptr);
  WritePrivateProfileStringW(section.c_str(), Wide(core::kKeyWorkerWindow).c_str(),
                             std::to_wstring(int32_t(intptr_t(window))).c_str(), exchange.c_str());
  AppendLine(Environment(L"VORLEK_RECORDER_LOG"), GetCommandLineW());
  const std::wstring life = Environment(L"VORLEK_FAKE_LIFE_MS");
  Sleep(life.empty() ? 300 : DWORD(_wtoi(life.c_str())));
  WritePrivateProfileStringW(section.c_str(), Wide(core::kKeyResult).c_str(),
                             Environment(L"VORLEK_FAKE_RESULT").c_str(), exchange.c_str());
  DestroyWindow(window);
  return 0;
}
