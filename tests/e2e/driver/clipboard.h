// The clipboard, shared by all processes of the Wine session (and the X selection).
#pragma once

#include <optional>
#include <string>

#include "driver/wait.h"

namespace e2e {

// The Unicode text on the clipboard; nullopt when there is none (or the clipboard stayed held
// open by another process for the whole timeout).
std::optional<std::wstring> ClipboardGetText(milliseconds timeout = 2s);
bool ClipboardSetText(const std::wstring& text, milliseconds timeout = 2s);
bool ClipboardClear(milliseconds timeout = 2s);
// Waits until the clipboard holds exactly text.
bool ClipboardWaitText(const std::wstring& text, milliseconds timeout = kDefaultTimeout);

}  // namespace e2e
