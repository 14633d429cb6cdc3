// client-check: runs the stand-in client through every scripted outcome and window behaviour,
// printing PASS or FAIL per case; exits with 1 when any case fails.
//   client-check.exe [/client=PATH] [/shots=FOLDER] [/only=TEXT]
#include <windows.h>

#include <cstdio>
#include <string>

#include "check_case.h"
#include "shared/wide.h"

namespace {

// Returns the first argument that starts with "/name=", matched by case; missing and empty values
// both give an empty string.
std::wstring SwitchValue(int count, wchar_t** arguments, const std::wstring& name) {
  std::wstring prefix = L"/" + name + L"=";
  // Index 0 is the program itself.
  for (int i = 1; i < count; ++i) {
    std::wstring argument = arguments[i];
    if (argument.rfind(prefix, 0) == 0) return argument.substr(prefix.size());
  }
  return {};
}

std::wstring WithTrailingSlash(std::wstring folder) {
  // An empty folder stays empty, so no /shots switch still means no screenshots.
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
  CheckSetup setup;
  setup.clientPath = SwitchValue(count, arguments, L"client");
  // Without /client, the client is looked for beside the checker.
  if (setup.clientPath.empty()) setup.clientPath = ProgramFolder() + L"BaiduYunGuanjia.exe";
  setup.shotsFolder = WithTrailingSlash(SwitchValue(count, arguments, L"shots"));
  if (!setup.shotsFolder.empty()) CreateDirectoryW(setup.shotsFolder.c_str(), nullptr);
  std::string only = Narrow(SwitchValue(count, arguments, L"only"));
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // Every case folder lies under client-check in the temp folder.
  setup.workRoot = WithTrailingSlash(temp) + L"client-check\\";

  std::vector<NamedCase> cases = LinkCases();
  // Link cases run first, then the window cases.
  for (NamedCase& windowCase : WindowCases()) cases.push_back(std::move(windowCase));
  int failed = 0, run = 0;
  for (const NamedCase& check : cases) {
    // /only keeps the cases whose name contains the text, matched by case.
    if (!only.empty() && check.name.find(only) == std::string::npos) continue;
    ++run;
    // The run lives for one iteration, so its destructor stops the client before the next case
    // starts.
    CaseRun caseRun(setup, check.name);
    check.run(caseRun);
    if (caseRun.Passed()) {
      std::printf("PASS %s\n", check.name.c_str());
    } else {
      ++failed;
      std::printf("FAIL %s\n", check.name.c_str());
      for (const std::string& failure : caseRun.Failures()) std::printf("     - %s\n", failure.c_str());
    }
    // Output is flushed per case so progress shows when stdout is piped.
    std::fflush(stdout);
  }
  std::printf("%d of %d cases passed\n", run - failed, run);
  // A filter that matches no case also exits with 1.
  return failed == 0 && run > 0 ? 0 : 1;
}
