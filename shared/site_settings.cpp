#include "shared/site_settings.h"

#include <windows.h>

#include <optional>

#include "shared/handles.h"
#include "shared/process.h"
#include "shared/wide.h"

namespace {

// A file of our own that only this process creates, removed by the system when it is closed.
bool FolderIsWritable(const std::wstring& folder) {
  const std::wstring probe = folder + L"\\~vorlek-write-test-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  UniqueHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return bool(file) || GetLastError() == ERROR_FILE_EXISTS;
}

// The file's bytes, at most one byte past the limit (enough to know it is too large);
// nullopt when there is no file to read.
std::optional<std::string> ReadSettingsBytes(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string bytes(core::kMaxSettingsFileBytes + 1, '\0');
  size_t filled = 0;
  DWORD read = 0;
  while (filled < bytes.size() &&
         ReadFile(file.Get(), bytes.data() + filled, DWORD(bytes.size() - filled), &read, nullptr) && read > 0)
    filled += read;
  bytes.resize(filled);
  return bytes;
}

const wchar_t* ProblemText(core::SettingProblem problem) {
  switch (problem) {
    case core::SettingProblem::kNotWebAddress: return L"不是可用的网址（须以 http:// 或 https:// 开头）";
    case core::SettingProblem::kNoBt: return L"不含“bt”，搜索结果页将无法识别";
  }
  return L"";
}

}  // namespace

std::wstring SettingsFilePath() {
  const std::wstring programFolder = Widen(ProgramFolder());
  const std::wstring name = Widen(core::kSettingsFileName);
  const std::wstring userFolder = Widen(EnvironmentVariable(L"APPDATA"));
  if (userFolder.empty() || FolderIsWritable(programFolder)) return programFolder + L"\\" + name;
  return userFolder + L"\\Vorlek\\" + name;
}

const SettingsFile& LoadedSettings() {
  static const SettingsFile settings = [] {
    std::wstring path = SettingsFilePath();
    core::SiteSettingsReading reading = core::ReadSiteSettings(ReadSettingsBytes(path).value_or(""));
    return SettingsFile{std::move(path), std::move(reading)};
  }();
  return settings;
}

std::wstring SettingsProblemText(const SettingsFile& settings) {
  const core::SiteSettingsReading& reading = settings.reading;
  const std::wstring& path = settings.path;
  if (reading.fileUnusable)
    return L"设置文件 " + path +
           L" 过大或编码无法识别（应为 UTF-8 或带 BOM 的 UTF-16，不超过 64 KB），已使用默认设置。";
  if (reading.rejected.empty()) return {};
  std::wstring text = L"设置文件 " + path + L" 中 [sites] 的以下设置无法使用，已改用默认地址：";
  for (const core::RejectedSetting& rejected : reading.rejected)
    text += L"\n\n" + Widen(rejected.key) + L"：" + ProblemText(rejected.problem) + L"\n默认：" +
            Widen(rejected.replacement);
  return text;
}
