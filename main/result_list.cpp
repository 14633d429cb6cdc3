// The result list: rows committed by the search worker, row clicks, check marks and copying.
#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <string>

#include "core/result_row.h"

#include "main/form.h"
#include "main/form_events.h"
#include "main/result_list.h"
#include "shared/controls.h"

namespace {

// The list's columns besides the title (column 0) and the hidden link columns.
constexpr int kFileSizeColumn = 1;
constexpr int kHeatColumn = 2;
constexpr int kDateAddedColumn = 3;

// List columns filled from the mailbox slots, in the order the commit fills them; the title slot
// makes the row itself.
struct ColumnSource {
  int column;
  core::Slot slot;
};
// CommitResultRow fills these cells in this order once the title slot has made the row; the last
// two put the links into the zero-width columns 4 and 5 that OnResultRowClicked and the save
// commands read back.
constexpr ColumnSource kRowColumns[] = {{kFileSizeColumn, core::kSlotFileSize},
                                        {kHeatColumn, core::kSlotHeat},
                                        {kDateAddedColumn, core::kSlotDateAdded},
                                        {kMagnetColumn, core::kSlotMagnet},
                                        {kThunderColumn, core::kSlotThunder}};

// The state images of a list with check boxes: 1 is the unchecked box, 2 the checked one.
constexpr UINT kUncheckedImage = 1;
constexpr UINT kCheckedImage = 2;

int LvRowCount(HWND list) { return int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

// No mask is set, as this message uses only iSubItem and pszText; the text is only read during the
// send.
void LvSetCellText(HWND list, int row, int column, const std::wstring& text) {
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(row), LPARAM(&item));
}

// Inserting at the current row count puts the row last; the result is the new index, or -1 when
// the list refused it, which CommitResultRow checks before filling cells.
int LvAppendRow(HWND list, const std::wstring& text) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = LvRowCount(list);
  item.pszText = const_cast<wchar_t*>(text.c_str());
  return int(SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item)));
}

}  // namespace

// The message returns the characters copied without the terminator, and a result that fills the
// buffer may be cut, so the buffer doubles and the read repeats: with 1024 chars, a 1023-character
// cell returns 1023, which is not below 1023, so it is read again into 2048 and kept whole.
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

// Only the state-image bits are written through stateMask, so selection and focus stay as they
// were.
void LvSetChecked(HWND list, int row, bool checked) {
  LVITEMW item = {};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(checked ? kCheckedImage : kUncheckedImage);
  SendMessageW(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

// A row with no state image or the unchecked box counts as unchecked; only image 2 counts as
// checked.
bool LvIsChecked(HWND list, int row) {
  auto state = UINT(SendMessageW(list, LVM_GETITEMSTATE, WPARAM(row), LVIS_STATEIMAGEMASK));
  return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(kCheckedImage);
}

int ResultRowCount(const Form& form) { return LvRowCount(form.controls.resultList); }

// Widths are shares of the list's window width at the time of the call: an 800-pixel list gets
// 480, 120, 80 and 80 pixels, and the two link columns get 0, which hides them.
void SetUpResultListColumns(Form& form) {
  HWND list = form.controls.resultList;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  struct Column {
    const wchar_t* header;
    double widthShare;
  };
  const Column columns[] = {{L"资源标题", 0.6}, {L"文件大小", 0.15}, {L"热度", 0.1},
                            {L"发布时间", 0.1}, {L"0", 0},           {L"0", 0}};
  RECT bounds;
  GetWindowRect(list, &bounds);
  int listWidth = bounds.right - bounds.left;
  for (int i = 0; i < int(std::size(columns)); ++i) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(columns[i].header);
    column.cx = int(listWidth * columns[i].widthShare);
    column.iSubItem = i;
    SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(i), LPARAM(&column));
  }
}

void ClearResultList(Form& form) { SendMessageW(form.controls.resultList, LVM_DELETEALLITEMS, 0, 0); }

// The intake is told of the commit first; every new row starts checked, so a save run takes it
// unless the user unchecks it.
void CommitResultRow(Form& form) {
  form.search.slotIntake.OnCommit();
  ++form.search.foundCount;
  const FormControls& controls = form.controls;
  HwndSetText(controls.foundLabel, L"搜索到资源共：" + std::to_wstring(form.search.foundCount) + L"个");
  int row = LvAppendRow(controls.resultList, HwndGetTextW(controls.mailboxSlots[core::kSlotTitle]));
  if (row < 0) return;
  for (const ColumnSource& source : kRowColumns)
    LvSetCellText(controls.resultList, row, source.column, HwndGetTextW(controls.mailboxSlots[size_t(source.slot)]));
  LvSetChecked(controls.resultList, row, true);
}

void OnResultListMousePress(Form& form, bool rightButton) { form.rightButtonDown = rightButton; }

// The press flag is cleared after each click, so a later left click only fills the link boxes and
// opens no menu.
void OnResultRowClicked(Form& form, int row) {
  const FormControls& controls = form.controls;
  HwndSetText(controls.magnetBox, kMagnetLabel + LvGetCellText(controls.resultList, row, kMagnetColumn));
  HwndSetText(controls.thunderBox, kThunderLabel + LvGetCellText(controls.resultList, row, kThunderColumn));
  if (form.rightButtonDown) {
    POINT cursor;
    GetCursorPos(&cursor);
    TrackPopupMenu(controls.rowMenu.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0,
                   form.window, nullptr);
  }
  form.rightButtonDown = false;
}

void CheckAllRows(Form& form) {
  HWND list = form.controls.resultList;
  for (int row = 0, count = LvRowCount(list); row < count; ++row) LvSetChecked(list, row, true);
}

void InvertAllChecks(Form& form) {
  HWND list = form.controls.resultList;
  for (int row = 0, count = LvRowCount(list); row < count; ++row) LvSetChecked(list, row, !LvIsChecked(list, row));
}

// The box holds the label that OnResultRowClicked put in front plus the link; a text exactly as
// long as the label puts an empty link on the clipboard.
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
