// The result list: rows committed by the search worker, row clicks, check marks and copying.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "main/form.h"
#include "main/form_events.h"
#include "main/result_list.h"
#include "shared/controls.h"

namespace {

// List columns filled from the mailbox slots, in the order the commit fills them.
struct ColumnSource {
  int column;
  int slot;
};
constexpr ColumnSource kRowColumns[] = {{1, 1}, {2, 5}, {3, 4}, {4, 2}, {5, 3}};

int LvRowCount(HWND list) { return int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

void LvSetCellText(HWND list, int row, int column, const std::wstring& text) {
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(row), LPARAM(&item));
}

int LvAppendRow(HWND list, const std::wstring& text) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = LvRowCount(list);
  item.pszText = const_cast<wchar_t*>(text.c_str());
  return int(SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item)));
}

}  // namespace

std::wstring LvGetCellText(HWND list, int row, int column) {
  std::wstring text(1024, L'\0');
  for (;;) {
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = int(text.size());
    int length = int(SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), LPARAM(&item)));
    if (length < int(text.size()) - 1) {
      text.resize(size_t(length));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

void LvSetChecked(HWND list, int row, bool checked) {
  LVITEMW item = {};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
  SendMessageW(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

bool LvIsChecked(HWND list, int row) {
  auto state = UINT(SendMessageW(list, LVM_GETITEMSTATE, WPARAM(row), LVIS_STATEIMAGEMASK));
  return (state >> 12) == 2;
}

int ResultRowCount(const Form& form) { return LvRowCount(form.resultList); }

void SetUpResultListColumns(Form& form) {
  HWND list = form.resultList;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  struct Column {
    const wchar_t* header;
    double widthShare;
  };
  const Column columns[] = {{L"资源标题", 0.6}, {L"文件大小", 0.15}, {L"热度", 0.1},
                            {L"发布时间", 0.1}, {L"0", 0},          {L"0", 0}};
  RECT bounds;
  GetWindowRect(list, &bounds);
  int listWidth = bounds.right - bounds.left;
  for (int i = 0; i < 6; ++i) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(columns[i].header);
    column.cx = int(listWidth * columns[i].widthShare);
    column.iSubItem = i;
    SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(i), LPARAM(&column));
  }
}

void ClearResultList(Form& form) { SendMessageW(form.resultList, LVM_DELETEALLITEMS, 0, 0); }

void CommitResultRow(Form& form) {
  form.slotIntake.OnCommit();
  ++form.foundCount;
  HwndSetText(form.foundLabel, L"搜索到资源共：" + std::to_wstring(form.foundCount) + L"个");
  int row = LvAppendRow(form.resultList, HwndGetTextW(form.mailboxSlots[0]));
  if (row < 0) return;
  for (const ColumnSource& source : kRowColumns)
    LvSetCellText(form.resultList, row, source.column, HwndGetTextW(form.mailboxSlots[size_t(source.slot)]));
  LvSetChecked(form.resultList, row, true);
}

void OnResultListMousePress(Form& form, bool rightButton) { form.rightButtonDown = rightButton ? 1 : 0; }

void OnResultRowClicked(Form& form, int row) {
  HwndSetText(form.magnetBox, kMagnetLabel + LvGetCellText(form.resultList, row, kMagnetColumn));
  HwndSetText(form.thunderBox, kThunderLabel + LvGetCellText(form.resultList, row, kThunderColumn));
  if (form.rightButtonDown == 1) {
    POINT cursor;
    GetCursorPos(&cursor);
    TrackPopupMenu(form.rowMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, form.window,
                   nullptr);
  }
  form.rightButtonDown = 0;
}

void CheckAllRows(Form& form) {
  for (int row = 0, count = LvRowCount(form.resultList); row < count; ++row) LvSetChecked(form.resultList, row, true);
}

void InvertAllChecks(Form& form) {
  for (int row = 0, count = LvRowCount(form.resultList); row < count; ++row)
    LvSetChecked(form.resultList, row, !LvIsChecked(form.resultList, row));
}

void CopyLinkWithoutLabel(Form& form, HWND box) {
  std::wstring text = HwndGetTextW(box);
  // A box with fewer characters than the label holds no link: the clipboard is left empty.
  if (text.size() < kLinkLabelLength) {
    ClipboardClearAndSetText(form.window, nullptr);
    return;
  }
  std::wstring link = text.substr(kLinkLabelLength);
  ClipboardClearAndSetText(form.window, &link);
}

void CopyWholeText(Form& form, HWND box) {
  std::wstring text = HwndGetTextW(box);
  ClipboardClearAndSetText(form.window, &text);
}
