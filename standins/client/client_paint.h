#pragma once
// Draws a client window's whole image. The same routine serves the screen (WM_PAINT) and
// captures (WM_PRINT, WM_PRINTCLIENT), so a capture shows every mark the screen shows. Marks are
// solid fills of exact colours; text never uses those colours and is drawn without smoothing.
#include <windows.h>

#include "client_actions.h"
#include "client_state.h"

void PaintClientWindow(HDC dc, const ClientState& state, WindowKind kind, ImageUse use);

// The fonts every window draws with.
UniqueFont MakeTextFont(int pixelHeight, int weight);
