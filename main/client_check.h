#pragma once
// Making sure the cloud drive's desktop client runs and shows its main window before a save run.
#include <windows.h>

#include <cstdint>
#include <string>

struct Form;

enum class ClientReadiness {
  Ready,     // go on with the save run
  NotReady,  // stop; the user has already been told why
};
ClientReadiness EnsureClientReady(Form& form);

// Id of the process that owns the window; 0 when it cannot be found.
uint32_t ProcessIdOfWindow(HWND window);
// Full path of the process's program file; empty when the process cannot be read.
std::string ProcessImagePath(uint32_t processId);
