#pragma once
// Everything the running stand-in client knows: its script, its windows and what they show.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "client_layout.h"
#include "client_log.h"
#include "client_script.h"
#include "shared/handles.h"

// What the BT task window shows in its notice row and beside its confirm button.
enum class BtNotice { None, AlreadySaved, Quota, UnknownError };

struct ClientState {
  HINSTANCE instance = nullptr;
  Script script;
  EventLog events;
  std::wstring journalPath;

  std::array<HWND, kWindowKinds> windows{};
  std::array<bool, kWindowKinds> buttonDown{};  // a press seen, waiting for its release
  bool mainMinimized = false;

  HWND linkEdit = nullptr;
  bool linkRejected = false;

  std::string btLink;
  BtNotice btNotice = BtNotice::None;
  int btCapturesSinceNotice = 0;

  std::vector<std::string> addedLinks;

  UniqueFont font;
  UniqueFont titleFont;

  HWND& Window(WindowKind kind) { return windows[int(kind)]; }
  HWND Window(WindowKind kind) const { return windows[int(kind)]; }
};
