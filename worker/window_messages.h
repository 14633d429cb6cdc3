#pragma once
// The worker's messages into other programs' windows. Both are synchronous sends: they return
// only after the target has handled them. A dead or foreign handle is not detected.
#include <windows.h>

#include <string>

void SendTextToWindow(HWND target, const std::string& text);
void ClickButtonWindow(HWND target);
