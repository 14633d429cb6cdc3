#include "support/client_fixture.h"

#include <gtest/gtest.h>

#include "support/text_lines.h"

namespace e2e {
namespace {

// Under Wow6432Node, the 32-bit view of HKLM; ClientRegister creates this key and ClientUnregister
// deletes it.
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\百度云管家";

// Rebuilt from the temp environment variable on every call, so each exchange read or write follows
// the environment of that moment.
std::wstring ExchangeFile() {
  wchar_t temp[MAX_PATH] = {};
  GetEnvironmentVariableW(L"temp", temp, MAX_PATH);
  return Widen(core::ExchangeFilePath(Narrow(temp)));
}

std::wstring Wide(std::string_view name) { return Widen(std::string(name)); }

}  // namespace

InstalledClient ClientInstall(const std::wstring& scratchName, bool recorderInstead) {
  InstalledClient client;
  client.folder = ScratchDir(scratchName);
  client.program = PathJoin(client.folder, L"BaiduYunGuanjia.exe");
  client.journal = PathJoin(client.folder, L"journal.txt");
  client.events = PathJoin(client.folder, L"events.txt");
  std::wstring source =
      recorderInstead ? BuildPath(L"tests\\e2e\\recorder.exe") : BuildPath(L"standins\\client\\BaiduYunGuanjia.exe");
  EXPECT_TRUE(FileCopy(source, client.program)) << Narrow(source);
  return client;
}

bool ClientRegister(const std::wstring& programPath) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // Quoted so that a folder containing blanks still names one program; the stored size counts the
  // terminating null.
  std::wstring value = L"\"" + programPath + L"\"";
  LONG status = RegSetValueExW(key, L"DisplayIcon", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               DWORD((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void ClientUnregister() { RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey); }

Process ClientStart(const InstalledClient& client, const std::vector<std::wstring>& switches) {
  std::wstring args;
  // Switches are joined by single blanks with none before the first; an empty list launches with
  // no arguments.
  for (const std::wstring& item : switches) args += (args.empty() ? L"" : L" ") + item;
  Process process = ProcessLaunch(client.program, {.args = args});
  EXPECT_TRUE(process) << "the stand-in client did not start";
  // Either window class carrying the main title counts as shown. A timeout only records a test
  // failure, and the process is returned all the same.
  bool shown = WaitUntil(
      [&] {
        return WindowFind({.cls = kClientMainClass, .title = kClientMainTitle, .pid = process.Pid()}) ||
               WindowFind({.cls = L"DuiHostWnd", .title = kClientMainTitle, .pid = process.Pid()});
      },
      20s);
  EXPECT_TRUE(shown) << "the stand-in client opened no window; events:\n" << ClientEvents(client);
  return process;
}

HWND ClientMainWindow() { return FindWindowW(kClientMainClass, kClientMainTitle); }

std::vector<std::string> ClientJournal(const InstalledClient& client) {
  auto bytes = FileReadBytes(client.journal);
  // A missing journal reads as an empty list rather than failing.
  return bytes ? TextLines(*bytes) : std::vector<std::string>{};
}

std::string ClientEvents(const InstalledClient& client) { return FileReadBytes(client.events).value_or(""); }

// True once a single line holds every piece; with no pieces, the first line of the events file
// already matches.
bool ClientWaitEvent(const InstalledClient& client, const std::vector<std::string>& pieces, milliseconds timeout) {
  return WaitUntil(
      [&] {
        for (const std::string& line : TextLines(ClientEvents(client))) {
          bool all = true;
          for (const std::string& piece : pieces) all = all && line.find(piece) != std::string::npos;
          if (all) return true;
        }
        return false;
      },
      timeout);
}

std::wstring ExchangeRead(std::string_view key) {
  // The 512-character buffer cuts longer values; a missing key or file yields an empty string.
  wchar_t value[512] = {};
  GetPrivateProfileStringW(Wide(core::kExchangeSection).c_str(), Wide(key).c_str(), L"", value, 512,
                           ExchangeFile().c_str());
  return value;
}

void ExchangeWrite(std::string_view key, const std::wstring& value) {
  WritePrivateProfileStringW(Wide(core::kExchangeSection).c_str(), Wide(key).c_str(), value.c_str(),
                             ExchangeFile().c_str());
}

// After this, ExchangeRead returns empty strings until ExchangeWrite creates the file again.
void ExchangeRemove() { DeleteFileW(ExchangeFile().c_str()); }

}  // namespace e2e
