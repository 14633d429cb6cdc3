#pragma once
// The stand-in's own DPI awareness, chosen by its script, taken before it creates a window.
#include "client_script.h"

// Makes this process (or, where the process's awareness is already fixed, this thread) count
// pixels as the mode says. Returns the awareness in force afterwards, for the event log.
std::string_view ApplyDpiMode(DpiMode mode);

// Every window of the stand-in is created with the mode's awareness, wherever it is created: a
// window created inside a message handler or timer otherwise takes whatever awareness the
// system gives the thread there (Wine gives the process default, per-monitor).
class WindowCreationDpi {
 public:
  explicit WindowCreationDpi(DpiMode mode);
  ~WindowCreationDpi();
  WindowCreationDpi(const WindowCreationDpi&) = delete;
  WindowCreationDpi& operator=(const WindowCreationDpi&) = delete;

 private:
  void* previous_ = nullptr;
};
