#pragma once
// Window and registry routines both programs use on the cloud drive's desktop client.
#include <windows.h>

#include <string>
#include <string_view>

// Posts a left click (button down, then up) at a client-area point; returns before the target sees it.
void PostClickAt(HWND window, int x, int y);

// Text of a registry value, without its terminating NUL; empty on any failure or an empty key path.
std::string ReadRegistryString(HKEY root, std::string_view keyPath, std::string_view valueName);

// The desktop client's uninstall entry and what the programs know of it.
inline constexpr std::string_view kClientInstallKey =
    "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\百度云管家";
inline constexpr std::string_view kClientInstallValue = "DisplayIcon";
inline constexpr wchar_t kClientMainClass[] = L"BaseGui";
inline constexpr wchar_t kClientMainTitle[] = L"欢迎使用百度云管家";
inline constexpr wchar_t kClientLoginClass[] = L"DuiHostWnd";
inline constexpr wchar_t kClientBoxTitle[] = L"云转存";

// The client's program path from its uninstall entry, double quotes removed.
std::string ClientProgramPathFromRegistry();
// A visible (neither hidden nor system) file named "BaiduYunGuanjia.exe", any letter case.
bool IsInstalledClientProgram(const std::string& path);
// The cloud drive web site's page that offers the client for download.
std::string ClientDownloadPageUrl();
