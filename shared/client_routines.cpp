#include "shared/client_routines.h"

#include <vector>

#include "core/click.h"
#include "shared/dpi.h"
#include "shared/handles.h"
#include "shared/site_settings.h"
#include "shared/wide.h"

void PostClickAt(HWND window, int x, int y) {
  // The point is in the window's own pixels, whatever its DPI awareness.
  TargetDpiScope scope(window);
  LPARAM point = LPARAM(core::ClickLParam(x, y));
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(window, WM_LBUTTONUP, 0, point);
}

std::string ReadRegistryString(HKEY root, std::string_view keyPath, std::string_view valueName) {
  if (keyPath.empty()) return {};
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, Widen(keyPath).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return {};
  UniqueHkey key(opened);
  std::wstring name = Widen(valueName);
  DWORD size = 0;
  LONG status = RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, nullptr, &size);
  if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return {};
  if (core::RegistryTextLength(size, sizeof(wchar_t)) == 0) return {};
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  DWORD readSize = size;
  if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &readSize) !=
      ERROR_SUCCESS)
    return {};
  // The text ends at its first NUL; a value stored without one keeps all its characters.
  std::wstring_view text(buffer.data(), readSize / sizeof(wchar_t));
  return Narrow(text.substr(0, text.find(L'\0')));
}

std::string ClientProgramPathFromRegistry() {
  std::string path = ReadRegistryString(HKEY_LOCAL_MACHINE, kClientInstallKey, kClientInstallValue);
  std::erase(path, '"');
  return path;
}

bool IsInstalledClientProgram(const std::string& path) {
  if (path.empty()) return false;
  std::wstring wide = Widen(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY)) return false;
  size_t slash = wide.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
  return CompareStringOrdinal(name.c_str(), int(name.size()), L"BaiduYunGuanjia.exe", -1, TRUE) == CSTR_EQUAL;
}

std::string ClientDownloadPageUrl() { return Sites().clientDownloadPage; }
