#pragma once
// The client's top-level windows: classes, creation, showing and closing.
#include <windows.h>

#include <optional>
#include <string_view>

#include "client_state.h"

bool RegisterClientClasses(HINSTANCE instance);

// Creates the window of that kind (not shown yet) and records it in the state.
HWND CreateClientWindow(ClientState& state, WindowKind kind);

// Creates the window if needed and shows it; the event log records "opened".
void OpenClientWindow(ClientState& state, WindowKind kind, int showCommand = SW_SHOWNOACTIVATE);

// Destroys the window of that kind, if open, and records why.
void CloseClientWindow(ClientState& state, WindowKind kind, std::string_view reason);

std::optional<WindowKind> KindOfWindow(const ClientState& state, HWND window);
std::string_view NameOf(WindowKind kind);

// Posted by a second start of the program to the running one's main (or login) window.
UINT ShowRequestMessage();
