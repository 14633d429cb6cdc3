#pragma once
#include <string>

// Opens an address in Internet Explorer (iexplore.exe in "Internet Explorer" under the folder named
// by the environment variable "ProgramFiles"), minimized with focus. Errors are ignored.
void OpenInInternetExplorer(const std::string& url);
