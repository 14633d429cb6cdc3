#include "shared/exchange_file.h"

#include <windows.h>

#include "core/text.h"
#include "core/worker_protocol.h"
#include "shared/process.h"
#include "shared/wide.h"

std::string ReadIniValue(std::string_view section, std::string_view key, std::string_view path) {
  wchar_t buffer[512] = {};
  GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), L"", buffer, 512, Widen(path).c_str());
  return core::TrimSpaces(Narrow(buffer));  // the buffer is cut at its first NUL
}

bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value, std::string_view path) {
  return WritePrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), Widen(value).c_str(),
                                    Widen(path).c_str());
}

std::string ExchangeFilePath() {
  std::string folder = EnvironmentVariable(L"temp");
  if (folder.empty()) folder = SystemTempFolder();
  return core::ExchangeFilePath(folder);
}

std::string ReadExchangeValue(std::string_view key) {
  return ReadIniValue(core::kExchangeSection, key, ExchangeFilePath());
}

bool WriteExchangeValue(std::string_view key, std::string_view value) {
  return WriteIniValue(core::kExchangeSection, key, value, ExchangeFilePath());
}
