#pragma once
// Free functions over control windows, named by what they act on.
#include <windows.h>

#include <string>

std::wstring HwndGetTextW(HWND hwnd);
std::string HwndGetText(HWND hwnd);
void HwndSetText(HWND hwnd, const std::wstring& text);
void HwndSetText(HWND hwnd, const std::string& text);

// A window handle as the signed 32-bit value that travels between the programs, and back.
int32_t HwndToInt32(HWND hwnd);
HWND HwndFromInt32(int32_t value);

// Message box on the calling thread; the texts are the system's own.
int ShowMessage(HWND owner, const std::wstring& text, const wchar_t* title, UINT type = MB_OK);

// Puts one Unicode text on the clipboard after clearing it; an empty optional leaves it cleared.
void ClipboardClearAndSetText(HWND owner, const std::wstring* text);
