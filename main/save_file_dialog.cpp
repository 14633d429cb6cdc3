// The save dialog that asks where a .torrent file goes.
#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "main/form.h"
#include "main/magnet_to_torrent.h"
#include "shared/controls.h"
#include "shared/wide.h"

namespace {

// Room for long paths: a chosen path that does not fit would be refused by the dialog.
constexpr size_t kFileNameChars = 4096;
// Both entries carry the same name, as the dialog has always shown them.
constexpr wchar_t kFilter[] = L"所有文件(*.torrent)\0*.torrent\0所有文件(*.torrent)\0*.*\0";

}  // namespace

std::string AskSaveFileName(Form& form, const std::wstring& title, const std::string& defaultName) {
  std::vector<wchar_t> fileName(kFileNameChars, L'\0');
  const std::wstring proposed = Widen(defaultName).substr(0, kFileNameChars - 1);
  proposed.copy(fileName.data(), proposed.size());
  std::vector<wchar_t> fileTitle(kFileNameChars, L'\0');

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  // Owned by the window, so the window waits for the answer instead of starting another dialog.
  dialog.hwndOwner = form.window;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = fileName.data();
  dialog.nMaxFile = DWORD(fileName.size());
  dialog.lpstrFileTitle = fileTitle.data();
  dialog.nMaxFileTitle = DWORD(fileTitle.size());
  dialog.lpstrTitle = title.c_str();
  // A name typed without an extension becomes a .torrent file, the kind being saved.
  dialog.lpstrDefExt = L"torrent";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  if (GetSaveFileNameW(&dialog)) return Narrow(std::wstring(fileName.data()));
  if (CommDlgExtendedError() != 0)
    ShowMessage(form.window, L"未知原因导致操作失败！", kProductTitle, MB_OK | MB_ICONERROR);
  return {};
}
