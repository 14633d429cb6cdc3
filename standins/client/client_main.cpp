// Stand-in for the cloud drive's desktop client (百度云管家): the windows, click points and marks
// the automation works with, and scripted outcomes, so the whole save path runs on this machine.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "client_dpi.h"
#include "client_paint.h"
#include "client_state.h"
#include "client_windows.h"
#include "shared/wide.h"

namespace {

// The named mutex marks a running instance. wWinMain tells a second start by this name already
// existing.
constexpr wchar_t kRunningMutex[] = L"BaiduYunGuanjia.StandIn.Running";

// The array from CommandLineToArgvW is freed with LocalFree, so unique_ptr needs this deleter.
struct LocalMemoryRelease {
  void operator()(void* memory) const { LocalFree(memory); }
};

std::vector<std::wstring> CommandLineArguments() {
  int count = 0;
  std::unique_ptr<LPWSTR, LocalMemoryRelease> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::wstring> result;
  // Index 0 is the program path and is skipped. A failed split gives a null array and an empty
  // list.
  for (int i = 1; arguments && i < count; ++i) result.emplace_back(arguments.get()[i]);
  return result;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  // Files larger than 1 << 24 bytes (16 MiB) are refused.
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > (1 << 24)) return false;
  bytes.resize(size_t(size.QuadPart));
  DWORD read = 0;
  // An empty file succeeds without calling ReadFile.
  return bytes.empty() ||
         (ReadFile(file.Get(), bytes.data(), DWORD(bytes.size()), &read, nullptr) && read == bytes.size());
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  path.resize(length);
  size_t slash = path.find_last_of(L"\\/");
  // The result keeps its trailing separator, so a file name can be appended directly. It is empty
  // when the path has no separator.
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

void ApplyScriptFile(Script& script, const std::wstring& path, std::vector<std::string>& errors) {
  std::string contents;
  if (!ReadWholeFile(path, contents)) {
    errors.push_back("cannot read script \"" + Narrow(path) + "\"");
    return;
  }
  std::vector<std::string> fileErrors;
  ApplyScriptText(script, contents, fileErrors);
  // Each error from the text is prefixed with the file's path, so a test can tell which file it
  // came from.
  for (const std::string& error : fileErrors) errors.push_back(Narrow(path) + ": " + error);
}

// Script files first, then the other switches, so a switch overrides what a file says. Without
// a /script switch, script.ini beside the program is read if it is there: the programs start
// the client by its path alone, and a test still decides what it does.
void ReadSettings(Script& script, std::vector<std::string>& errors) {
  std::vector<std::string> switches;
  bool scriptGiven = false;
  for (const std::wstring& argument : CommandLineArguments()) {
    std::string text = Narrow(argument);
    // "/script=" and "-script=" are both 8 characters, so substr(8) below leaves just the path for
    // either prefix.
    if (text.rfind("/script=", 0) != 0 && text.rfind("-script=", 0) != 0) {
      switches.push_back(text);
      continue;
    }
    scriptGiven = true;
    // Script files are applied in command-line order, so a later file overrides an earlier one.
    ApplyScriptFile(script, Widen(text.substr(8)), errors);
  }
  std::wstring besideProgram = ProgramFolder() + L"script.ini";
  if (!scriptGiven && GetFileAttributesW(besideProgram.c_str()) != INVALID_FILE_ATTRIBUTES)
    ApplyScriptFile(script, besideProgram, errors);
  for (const std::string& argument : switches) {
    std::string error;
    if (!ApplyScriptSwitch(script, argument, error)) errors.push_back(error);
  }
}

std::wstring PathOrBesideProgram(const std::string& path, const wchar_t* fileName) {
  // An empty configured path means the named file beside the program, such as journal.txt.
  return path.empty() ? ProgramFolder() + fileName : Widen(path);
}

// The client runs once: a second start shows the running client's window and ends.
int AskRunningClientToShow() {
  const WindowShape& main = ShapeOf(WindowKind::Main);
  const WindowShape& login = ShapeOf(WindowKind::Login);
  // Polls up to 40 times, 50 ms apart (about two seconds), for the running client's main window,
  // then its login window. Returns 1 if neither appears.
  for (int attempt = 0; attempt < 40; ++attempt) {
    HWND window = FindWindowW(main.className, main.title);
    if (!window) window = FindWindowW(login.className, login.title);
    if (window) {
      // Posted rather than sent, so this process never waits on the other one.
      PostMessageW(window, ShowRequestMessage(), 0, 0);
      return 0;
    }
    Sleep(50);
  }
  return 1;
}

// The start's show state, without activation (see OpenClientWindow).
int InactiveShowCommand(int showCommand) {
  bool minimized = showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINNOACTIVE;
  return minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE;
}

void OpenStartWindow(ClientState& state, int showCommand) {
  switch (state.script.start) {
    case StartMode::Login: OpenClientWindow(state, WindowKind::Login); break;
    // Hidden mode skips ShowWindow, so the main window stays invisible until a show request
    // arrives.
    case StartMode::Hidden:
      CreateClientWindow(state, WindowKind::Main);
      state.events.Write(NameOf(WindowKind::Main), "created", "not shown");
      break;
    case StartMode::Minimized: OpenClientWindow(state, WindowKind::Main, SW_SHOWMINNOACTIVE); break;
    case StartMode::Normal: OpenClientWindow(state, WindowKind::Main, InactiveShowCommand(showCommand)); break;
  }
}

int RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // After the loop ends, wParam holds the code given to PostQuitMessage.
  return int(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // GetLastError must be read straight after CreateMutexW. ERROR_ALREADY_EXISTS means another
  // instance holds the name, and this handle is closed on return.
  UniqueHandle running(CreateMutexW(nullptr, FALSE, kRunningMutex));
  if (GetLastError() == ERROR_ALREADY_EXISTS) return AskRunningClientToShow();

  ClientState state;
  state.instance = instance;
  std::vector<std::string> errors;
  ReadSettings(state.script, errors);
  state.journalPath = PathOrBesideProgram(state.script.journalPath, L"journal.txt");
  state.events = EventLog(PathOrBesideProgram(state.script.eventsPath, L"events.txt"), GetTickCount64());
  // With bad settings the DPI mode is left alone and the start line records "unchanged".
  std::string_view awareness = errors.empty() ? ApplyDpiMode(state.script.dpi) : "unchanged";
  state.events.Write("client", "start",
                     std::string(StartModeName(state.script.start)) + " pid=" + std::to_string(GetCurrentProcessId()) +
                         " dpi=" + std::string(awareness));
  // Every setting error is logged before exit code 2, so a test sees all of them from one start.
  for (const std::string& error : errors) state.events.Write("client", "bad-setting", error);
  if (!errors.empty()) return 2;

  state.font = MakeTextFont(14, FW_NORMAL);
  state.titleFont = MakeTextFont(16, FW_BOLD);
  // Exit code 3 means the window classes could not be registered.
  if (!RegisterClientClasses(instance)) return 3;
  OpenStartWindow(state, showCommand);
  return RunMessageLoop();
}
