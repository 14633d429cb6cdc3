// The desktop client check: finds the client by its windows, brings back a minimized or hidden
// main window, and starts or offers the client when its main window is missing.
#include "main/client_check.h"

#include <windows.h>
#include <psapi.h>

#include "core/worker_protocol.h"
#include "main/form.h"
#include "shared/client_routines.h"
#include "shared/controls.h"
#include "shared/exchange_file.h"
#include "shared/handles.h"
#include "shared/internet_explorer.h"
#include "shared/process.h"
#include "shared/wait.h"
#include "shared/wide.h"

namespace {

constexpr POINT kDriveTab{357, 62};
constexpr int kVisibilityChecks = 300;
constexpr int kVisibilityPauseMs = 10;

constexpr wchar_t kStillHidden[] = L"检测到你的百度云盘为最小化状态，请显示百度云盘界面";
constexpr wchar_t kNotLoggedIn[] = L"百度云管理没有登陆，登陆后重试！";
constexpr wchar_t kOfferStartInstalled[] = L"没有检测到百度云管家，本机已安装有云管家，是否启动？";
constexpr wchar_t kAskToRunClient[] = L"请运行完百度云管家后再继续本功能操作!";
constexpr wchar_t kOfferDownload[] = L"没有检测到百度云管家，本机没有发现有安装，是否前往百度云盘下载？";
constexpr wchar_t kAskToInstallClient[] = L"请安装完百度云管家后再继续本功能操作!";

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

ClientReadiness OfferToStartClient(Form& form, const std::string& path) {
  if (Ask(form, kOfferStartInstalled, MB_OKCANCEL) == IDOK) {
    StartProgramFile(path, SW_SHOWMINIMIZED);
    return ClientReadiness::Ready;
  }
  Ask(form, kAskToRunClient);
  return ClientReadiness::NotReady;
}

ClientReadiness OfferDownloadPage(Form& form) {
  WriteExchangeValue(core::kKeyClientMissing, core::kClientNotInstalled);
  if (Ask(form, kOfferDownload, MB_OKCANCEL) == IDOK)
    OpenInInternetExplorer(ClientDownloadPageUrl());
  else
    Ask(form, kAskToInstallClient);
  return ClientReadiness::NotReady;
}

}  // namespace

ClientReadiness EnsureClientReady(Form& form) {
  HWND main = FindWindowW(kClientMainClass, kClientMainTitle);
  std::string installedPath = ClientProgramPathFromRegistry();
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
  if (IsInstalledClientProgram(installedPath)) return OfferToStartClient(form, installedPath);
  return OfferDownloadPage(form);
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
