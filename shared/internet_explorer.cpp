#include "shared/internet_explorer.h"

#include <windows.h>

#include "core/worker_protocol.h"
#include "shared/process.h"

void OpenInInternetExplorer(const std::string& url) {
  std::string folder = EnvironmentVariable(L"ProgramFiles");
  if (folder.empty()) return;
  if (folder.back() != '\\') folder += '\\';
  std::string program = folder + "Internet Explorer\\iexplore.exe";
  StartProgram(program, core::QuoteProgramPath(program) + " " + url, SW_SHOWMINIMIZED);
}
