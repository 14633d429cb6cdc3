// The common file save dialog (GetSaveFileNameW) of another process, as Wine's comdlg32 builds
// it: a "#32770" window whose file name box is a ComboBoxEx (id 1148, cmb13) holding an Edit.
#pragma once

#include <windows.h>

#include <string>

#include "driver/wait.h"

namespace e2e {

// Waits for the save dialog with that title (the lpstrTitle the program passed).
HWND SaveDialogWait(const std::wstring& title, DWORD pid = 0, milliseconds timeout = kDefaultTimeout);
// The edit box that takes the file name; nullptr if the dialog has none.
HWND SaveDialogFileNameBox(HWND dialog);
// The file name the dialog proposes.
std::wstring SaveDialogGetFileName(HWND dialog);
// Puts path (a full path or a bare name) into the file name box, presses Save and waits until
// the dialog has closed. False when it stays open (an overwrite question, a bad folder).
bool SaveDialogSave(HWND dialog, const std::wstring& path, milliseconds timeout = kDefaultTimeout);
// Presses Cancel and waits until the dialog has closed.
bool SaveDialogCancel(HWND dialog, milliseconds timeout = kDefaultTimeout);

}  // namespace e2e
