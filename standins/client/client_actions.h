#pragma once
// What the client does when its buttons are clicked: open the task windows (after their
// scripted delays), take or reject a link, add a task or show why it cannot.
#include <windows.h>

#include "client_state.h"

void HandleClick(ClientState& state, WindowKind kind, POINT point);

// A window whose delay has run out opens now.
void HandleOpenTimer(ClientState& state, UINT_PTR timer);

// The link box's text changed: a rejection mark from an earlier submit goes away.
void HandleLinkChanged(ClientState& state);

// One capture (PrintWindow) of a window has been drawn; the BT window's notice strip shows in
// a scripted number of captures only.
void NoteCapture(ClientState& state, WindowKind kind);

// Whether the BT window's red notice strip is part of the image drawn for this use.
enum class ImageUse { Screen, Capture };
bool NoticeStripVisible(const ClientState& state, ImageUse use);
