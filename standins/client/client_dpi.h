#pragma once
// The stand-in's own DPI awareness, chosen by its script, taken before it creates a window.
#include "client_script.h"

// Makes this process (or, where the process's awareness is already fixed, this thread) count
// pixels as the mode says. Returns the awareness in force afterwards, for the event log.
std::string_view ApplyDpiMode(DpiMode mode);
