#pragma once
// Vorlek as a user installs it: the test releases scripts/test-releases.sh makes (signed with the
// test publisher), their silent install and uninstall, and what they leave in the prefix.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace e2e {

inline constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlek";

// "<build>\e2e-release\Vorlek-<version>-setup.exe"; `variant` picks a subfolder ("other-signer").
std::wstring TestReleaseSetup(const std::wstring& version, const std::wstring& variant = L"");
// Program Files\Vorlek, and the all-users Start-menu shortcut.
std::wstring InstallFolder();
std::wstring StartMenuShortcut();

// A value of the uninstall entry; nullopt when the entry or the value is missing.
std::optional<std::wstring> UninstallEntryText(const wchar_t* name);
std::optional<DWORD> UninstallEntryNumber(const wchar_t* name);

// Runs the installer with "/S" and waits for it; true when it ended with code 0.
bool InstallSilently(const std::wstring& setup);
// Runs the installed uninstaller with "/S" (and "/PURGE") and waits until it has finished: the
// uninstaller runs from a copy of itself and removes its own file last.
bool UninstallSilently(bool purge);
// Leaves no install behind, whatever an earlier test left.
void RemoveAnyInstall();

// Names of the files in a folder (not recursive); empty when it does not exist.
std::vector<std::wstring> FolderFileNames(const std::wstring& folder);

// The stand-ins' settings file of the test build, to place beside installed programs.
std::string StandInSettings();

// The window of a Vorlek whose program file is `program`; nullptr after the timeout.
HWND WaitForVorlekRunningFrom(const std::wstring& program, milliseconds timeout);

}  // namespace e2e
