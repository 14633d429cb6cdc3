#pragma once
// What the checker does to the client from outside, the way the automation and the main program
// do it: start it, find its windows by exact class and title, post clicks, send text, and read
// the files it writes.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/handles.h"

// The client's windows, by the classes and titles the automation looks for.
struct ClientWindowName {
  const wchar_t* className;
  const wchar_t* title;
};
inline constexpr ClientWindowName kMainWindow{L"BaseGui", L"欢迎使用百度云管家"};
inline constexpr ClientWindowName kLoginWindow{L"DuiHostWnd", L"欢迎使用百度云管家"};
inline constexpr ClientWindowName kDownloadWindow{L"BaseGui", L"新建离线下载任务窗口"};
inline constexpr ClientWindowName kBtWindow{L"BaseGui", L"新建离线BT任务"};
inline constexpr ClientWindowName kTaskListWindow{L"BaseGui", L"离线下载任务列表"};

HWND FindClientWindow(const ClientWindowName& name);
HWND WaitForClientWindow(const ClientWindowName& name, int ms);
// True when the window is gone within `ms`.
bool WaitForWindowGone(HWND window, int ms);
bool WaitUntil(const std::function<bool()>& done, int ms);

// lParam = y * 65536 + x; button down with MK_LBUTTON, then button up; both posted.
void PostClickAt(HWND window, int x, int y);
// The close corner of a task window: two pixels inside the right edge, second row.
void ClickCloseCorner(HWND window);

// Starts a program with arguments; `show` is the start's show state.
bool StartProgram(const std::wstring& program, const std::wstring& arguments, int show, UniqueHandle& process);
// Waits for the process to end; false on timeout. `exitCode` receives its exit code.
bool WaitForExit(const UniqueHandle& process, int ms, DWORD& exitCode);

std::string ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::vector<std::string> SplitLines(const std::string& text);

// One line of the client's event log: elapsed ms, window, event, detail.
struct ClientEvent {
  std::string window;
  std::string event;
  std::string detail;
};
std::vector<ClientEvent> ReadEvents(const std::wstring& path);
int CountEvents(const std::vector<ClientEvent>& events, const std::string& window, const std::string& event,
                const std::string& detail = "*");

std::wstring ProgramFolder();
