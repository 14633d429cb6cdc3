/*
 * Finds and drives an installed copy of the app. The install folder and shortcut paths come from
 * the shell's folder lookups, and the uninstall entry is read under HKEY_LOCAL_MACHINE. Install
 * and uninstall run the setup programs silently, then wait for them to exit and for the files and
 * entry they remove. RemoveAnyInstall builds on the rest to clear what an earlier test left, and
 * WaitForVorlekRunningFrom matches visible windows to the program file of their process.
 */
#include "support/installed_vorlek.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include "support/vorlek_app.h"

namespace e2e {

std::wstring TestReleaseSetup(const std::wstring& version, const std::wstring& variant) {
  std::wstring folder = L"e2e-release";
  // An empty variant adds no subfolder; "other-signer" turns the folder into
  // "e2e-release\other-signer".
  if (!variant.empty()) folder += L"\\" + variant;
  return BuildPath(folder + L"\\Vorlek-" + version + L"-setup.exe");
}

std::wstring InstallFolder() {
  wchar_t folder[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, folder);
  return std::wstring(folder) + L"\\Vorlek";
}

std::wstring StartMenuShortcut() {
  wchar_t folder[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, folder);
  return std::wstring(folder) + L"\\Vorlek.lnk";
}

std::optional<std::wstring> UninstallEntryText(const wchar_t* name) {
  wchar_t value[1024] = {};
  // The size is in bytes, as RegGetValueW expects, so a value longer than the 1024-character
  // buffer fails and reads as missing.
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

std::optional<DWORD> UninstallEntryNumber(const wchar_t* name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

bool InstallSilently(const std::wstring& setup) {
  if (!FileExists(setup)) {
    ADD_FAILURE() << Narrow(setup) << " is missing: make the test releases with scripts/test-releases.sh";
    return false;
  }
  Process installer = ProcessLaunch(setup, {.args = L"/S"});
  // A launch that fails, or an installer still running after 120 s, counts as failure without its
  // exit code being read.
  if (!installer || !ProcessWaitExit(installer, 120s)) return false;
  return ProcessExitCode(installer) == 0u;
}

bool UninstallSilently(bool purge) {
  const std::wstring uninstaller = InstallFolder() + L"\\uninstall.exe";
  Process process = ProcessLaunch(uninstaller, {.args = purge ? L"/S /PURGE" : L"/S", .work_dir = L"C:\\"});
  if (!process || !ProcessWaitExit(process, 30s)) return false;
  // The copy it started in the temporary folder does the work, and deletes the uninstaller last.
  return WaitUntil([&] { return !FileExists(uninstaller) && !UninstallEntryText(L"DisplayName"); }, 60s);
}

void RemoveAnyInstall() {
  KillHelperProcesses();
  // A leftover uninstaller first gets a purging uninstall. The forced removals after it run either
  // way, so a half-removed install is still cleared.
  if (FileExists(InstallFolder() + L"\\uninstall.exe")) UninstallSilently(true);
  DirRemoveTree(InstallFolder());
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey);
  FileDelete(StartMenuShortcut());
}

std::vector<std::wstring> FolderFileNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::string StandInSettings() { return FileReadBytes(BuildPath(L"main\\Vorlek.ini")).value_or(""); }

HWND WaitForVorlekRunningFrom(const std::wstring& program, milliseconds timeout) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND window : WindowsFind({.cls = kVorlekClass, .visible_only = true})) {
          // A window whose process cannot be opened, or whose image path cannot be read, is
          // skipped. The path comparison ignores case.
          UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, HwndGetProcessId(window)));
          wchar_t path[MAX_PATH] = {};
          DWORD size = MAX_PATH;
          if (process && QueryFullProcessImageNameW(process.Get(), 0, path, &size) &&
              CompareStringOrdinal(path, -1, program.c_str(), -1, TRUE) == CSTR_EQUAL) {
            found = window;
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

}  // namespace e2e
