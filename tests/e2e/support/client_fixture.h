#pragma once
// The stand-in desktop client as a test installs and runs it: a copy in a scratch folder, the
// uninstall entry that tells the programs where it is, its journal and event log, and the
// exchange file through which workers report.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/worker_protocol.h"
#include "driver/driver.h"

namespace e2e {

inline constexpr wchar_t kClientMainClass[] = L"BaseGui";
inline constexpr wchar_t kClientMainTitle[] = L"欢迎使用百度云管家";
inline constexpr wchar_t kClientBoxTitle[] = L"云转存";

struct InstalledClient {
  std::wstring folder;
  std::wstring program;  // folder\BaiduYunGuanjia.exe
  std::wstring journal;  // one line per task added
  std::wstring events;   // every click and window change
};

// Copies the stand-in client (or, with recorderInstead, the recorder under the client's name)
// into a fresh scratch folder.
InstalledClient ClientInstall(const std::wstring& scratchName, bool recorderInstead = false);
// Writes the uninstall entry's "DisplayIcon" with the quoted program path, as an installer does.
bool ClientRegister(const std::wstring& programPath);
void ClientUnregister();

// Starts the installed stand-in with script switches ("/start=minimized", "/invalid=abc", ...)
// and waits until its main or login window exists.
Process ClientStart(const InstalledClient& client, const std::vector<std::wstring>& switches = {});
HWND ClientMainWindow();

std::vector<std::string> ClientJournal(const InstalledClient& client);
std::string ClientEvents(const InstalledClient& client);
// Waits until the event log holds a line with every one of these pieces.
bool ClientWaitEvent(const InstalledClient& client, const std::vector<std::string>& pieces,
                     milliseconds timeout = kDefaultTimeout);

// The exchange file, found and keyed by core's names as both programs do (core::kKeyResult, ...).
std::wstring ExchangeRead(std::string_view key);
void ExchangeWrite(std::string_view key, const std::wstring& value);
void ExchangeRemove();

}  // namespace e2e
