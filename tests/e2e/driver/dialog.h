// Message boxes and other dialogs ("#32770" windows) of other processes: wait for one by its
// title, read its text and buttons, and answer it by pressing a button.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "driver/wait.h"

namespace e2e {

struct DialogButton {
    int id;  // IDOK, IDCANCEL, IDYES, IDNO...
    std::wstring text;
};

// Waits for a visible "#32770" window with exactly that title (of that process, when pid is
// not 0); nullptr after timeout.
HWND DialogWait(const std::wstring& title, DWORD pid = 0, milliseconds timeout = kDefaultTimeout);
// Visible "#32770" windows with that title, newest (topmost) first.
std::vector<HWND> DialogsFind(const std::wstring& title, DWORD pid = 0);
// The message of a message box: the text of its static control with id 0xFFFF (the id a
// message box gives its text), else the longest static text.
std::wstring MessageBoxText(HWND box);
// The dialog's push buttons, in z-order.
std::vector<DialogButton> DialogButtons(HWND dialog);
// Presses the button with that id (a WM_COMMAND as the button itself sends when clicked) and
// waits until the dialog has closed. False when the dialog has no such button or stays open.
bool DialogPressButton(HWND dialog, int id, milliseconds timeout = kDefaultTimeout);
// Waits for a message box by title, checks nothing, and answers it with id: for tests that only
// need a box out of the way. Returns the box's text ("" when no box came).
std::wstring MessageBoxAnswer(const std::wstring& title, int id, DWORD pid = 0, milliseconds timeout = kDefaultTimeout);

}  // namespace e2e
