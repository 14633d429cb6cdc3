#pragma once
// Reading and resetting the result list, for the commands that work on its rows.
#include <windows.h>

#include <string>

struct Form;

// The list's hidden columns holding each row's links.
inline constexpr int kMagnetColumn = 4;
inline constexpr int kThunderColumn = 5;

void SetUpResultListColumns(Form& form);
void ClearResultList(Form& form);
int ResultRowCount(const Form& form);
// Rows and columns count from 0 here.
std::wstring LvGetCellText(HWND list, int row, int column);
bool LvIsChecked(HWND list, int row);
void LvSetChecked(HWND list, int row, bool checked);
