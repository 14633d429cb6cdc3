// The desktop client check: finds the client by its windows, brings back a minimized or hidden
// main window, and starts or offers the client when its main window is missing.
#include "main/client_check.h"

#include <windows.h>
#include <psapi.h>

#include "main/form.h"
#include "shared/client_routines.h"
#include "shared/controls.h"
#include "shared/handles.h"
#include "shared/missing_client.h"
#include "shared/process.h"
#include "shared/wait.h"
#include "shared/wide.h"

namespace {

constexpr POINT kDriveTab{357, 62};
constexpr int kVisibilityChecks = 300;
constexpr int kVisibilityPauseMs = 10;

constexpr wchar_t kStillHidden[] = L"检测到你的百度云盘为最小化状态，请显示百度云盘界面";
constexpr wchar_t kNotLoggedIn[] = L"百度云管理没有登陆，登陆后重试！";

int Ask(Form& form, const wchar_t* text, UINT buttons = MB_OK) {
  return ShowMessage(form.window, text, kClientBoxTitle, buttons);
}

// The main window exists but is hidden: the client's own program, started again, shows it. A
// window owned by some other program is left alone.
ClientReadiness ShowHiddenMainWindow(Form& form, HWND main) {
  std::string path = ProcessImagePath(ProcessIdOfWindow(main));
  if (!IsInstalledClientProgram(path)) return ClientReadiness::Ready;
  StartProgramFile(path, SW_SHOWMINIMIZED);
  for (int check = 0; check < kVisibilityChecks && !IsWindowVisible(main); ++check) WaitWithEvents(kVisibilityPauseMs);
  if (!IsWindowVisible(main)) {
    Ask(form, kStillHidden);
    return ClientReadiness::NotReady;
  }
  PostClickAt(main, kDriveTab.x, kDriveTab.y);
  return ClientReadiness::Ready;
}

}  // namespace

ClientReadiness EnsureClientReady(Form& form) {
  HWND main = FindWindowW(kClientMainClass, kClientMainTitle);
  if (main) {
    if (IsIconic(main)) ShowWindow(main, SW_SHOWNORMAL);
    if (!IsWindowVisible(main)) return ShowHiddenMainWindow(form, main);
    PostClickAt(main, kDriveTab.x, kDriveTab.y);
    return ClientReadiness::Ready;
  }
  if (FindWindowW(kClientLoginClass, kClientMainTitle)) {
    Ask(form, kNotLoggedIn);
    return ClientReadiness::NotReady;
  }
  return OfferMissingClient(form.window, 0) == MissingClientAnswer::ClientStarted ? ClientReadiness::Ready
                                                                                  : ClientReadiness::NotReady;
}

uint32_t ProcessIdOfWindow(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return processId;
}

std::string ProcessImagePath(uint32_t processId) {
  UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return {};
  HMODULE program = nullptr;
  DWORD needed = 0;
  if (!EnumProcessModules(process.Get(), &program, sizeof program, &needed) || !program) return {};
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameExW(process.Get(), program, path, MAX_PATH);
  if (length == 0) return {};
  return Narrow(std::wstring_view(path, length));
}
