// The main window's procedure and the control subclasses: they only dispatch to the handlers.
#include <windows.h>
#include <commctrl.h>

#include "main/form.h"
#include "main/form_events.h"
#include "shared/wait.h"

namespace {

// Holds null until WM_NCCREATE has stored the Form, so messages that arrive earlier go to the
// default procedure.
Form* FormOf(HWND hwnd) { return reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// id is the control or menu identifier and code the notification code. Button cases act only on
// BN_CLICKED, so other button notifications are ignored.
void OnCommand(Form& form, int id, int code) {
  switch (id) {
    case kIdSearchButton:
      if (code == BN_CLICKED) OnSearchButton(form);
      break;
    case kIdSaveButton:
      if (code == BN_CLICKED) OnSaveButton(form);
      break;
    case kIdCopyMagnetButton:
      if (code == BN_CLICKED) CopyLinkWithoutLabel(form, form.controls.magnetBox);
      break;
    case kIdCopyThunderButton:
      if (code == BN_CLICKED) CopyLinkWithoutLabel(form, form.controls.thunderBox);
      break;
    case kIdInvertButton:
      if (code == BN_CLICKED) InvertAllChecks(form);
      break;
    case kIdCheckAllButton:
      if (code == BN_CLICKED) CheckAllRows(form);
      break;
    case kIdMagnetTorrentButton:
      if (code == BN_CLICKED) OnConvertFromRow(form);
      break;
    case kIdHelpButton:
      if (code == BN_CLICKED) OnHelpButton(form);
      break;
    case kIdConverterButton:
      if (code == BN_CLICKED) OnConvertFromConverterBox(form);
      break;
    // Only the loss of focus is handled here. The hint is cleared by a mouse release in
    // KeywordBoxProc, so tabbing into the box leaves the hint in place.
    case kIdKeywordBox:
      if (code == EN_KILLFOCUS) OnKeywordBoxFocusLost(form);
      break;
    case kIdConverterBox:
      if (code == EN_SETFOCUS) OnConverterBoxFocusGained(form);
      if (code == EN_KILLFOCUS) OnConverterBoxFocusLost(form);
      break;
    // EN_CHANGE follows each change of the hidden status box's text.
    case kIdStatusBox:
      if (code == EN_CHANGE) OnStatusBoxChanged(form);
      break;
    // Menu entries arrive without a button notification code, so their cases do not check it. Some
    // of them share handlers with the buttons above.
    case kIdMenuSave: OnRowMenuSave(form); break;
    case kIdMenuCopyMagnet: CopyWholeText(form, form.controls.magnetBox); break;
    case kIdMenuCopyThunder: CopyWholeText(form, form.controls.thunderBox); break;
    case kIdMenuSaveTorrent: OnConvertFromRow(form); break;
    case kIdMenuInvertChecks: InvertAllChecks(form); break;
    case kIdMenuCheckAll: CheckAllRows(form); break;
    default: break;
  }
}

LRESULT OnNotify(Form& form, const NMHDR& header) {
  // The second click of a quick pair arrives as a double click; to the user it is a click all the same.
  bool rowClick =
      header.code == NM_CLICK || header.code == NM_RCLICK || header.code == NM_DBLCLK || header.code == NM_RDBLCLK;
  if (header.hwndFrom == form.controls.resultList && rowClick) {
    // The list's click notifications carry an NMITEMACTIVATE that begins with this NMHDR, so the
    // cast reads iItem from the same block.
    const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
    // iItem is -1 when the click hits no row, such as empty space below the last row, and then
    // nothing is handled.
    if (activate.iItem >= 0) OnResultRowClicked(form, activate.iItem);
  }
  return 0;
}

// Labels and the frame on the window's own background.
LRESULT StaticControlBackground(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  // System colour brushes belong to the system and are never deleted. The brush matches the class
  // background set in CreateForm.
  return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
}

// The window's Form travels in the creation parameters and stays with the window from then on.
void AttachForm(HWND hwnd, const CREATESTRUCTW& create) {
  // This is the pointer CreateForm passes to CreateWindowExW. The window keeps only this raw
  // pointer, while the unique_ptr CreateForm returns owns the Form.
  auto* form = static_cast<Form*>(create.lpCreateParams);
  // Set during creation because CreateForm never stores CreateWindowExW's return value.
  form->window = hwnd;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(form));
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is handled before the lookup, so that message and every later one find the Form.
  if (message == WM_NCCREATE) AttachForm(hwnd, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
  Form* form = FormOf(hwnd);
  if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND: OnCommand(*form, LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_NOTIFY: return OnNotify(*form, *reinterpret_cast<NMHDR*>(lParam));
    case kDocumentCompleteMessage: OnBrowserDocumentComplete(*form, wParam, lParam); return 0;
    // HIWORD(wParam) is the new DPI, and lParam points to the system's suggested window rectangle.
    case WM_DPICHANGED: ApplyFormDpi(*form, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_CTLCOLORSTATIC: return StaticControlBackground(HDC(wParam));
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default:
      // This message number comes from a function call, not a constant, so it cannot be a case
      // label and is compared here.
      if (message == TaskbarProgress::ButtonCreatedMessage()) {
        form->save.taskbar.OnButtonCreated(hwnd);
        return 0;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// Mailbox boxes: every write of a slot is seen, also one that leaves the text as it was.
LRESULT CALLBACK MailboxSlotProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR slot,
                                 DWORD_PTR formData) {
  if (message != WM_SETTEXT) return DefSubclassProc(hwnd, message, wParam, lParam);
  // The default handling stores the text first, so the handler sees the slot already holding it.
  // lParam is the written string.
  LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
  // slot is the subclass id given in AttachControlHandlers, which is the slot's index.
  OnMailboxSlotWritten(*reinterpret_cast<Form*>(formData), int(slot), reinterpret_cast<const wchar_t*>(lParam));
  return result;
}

// The commit button: the worker's click commits exactly one row, whatever the button's visibility.
LRESULT CALLBACK CommitButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR formData) {
  // BM_CLICK is never forwarded, so the default click handling and its BN_CLICKED never happen,
  // and OnCommand sees nothing for this button.
  if (message != BM_CLICK) return DefSubclassProc(hwnd, message, wParam, lParam);
  CommitResultRow(*reinterpret_cast<Form*>(formData));
  return 0;
}

LRESULT CALLBACK KeywordBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR formData) {
  Form& form = *reinterpret_cast<Form*>(formData);
  switch (message) {
    case WM_GETDLGCODE:
      // Enter reaches the box as a character instead of being taken by the dialog navigation.
      if (lParam && reinterpret_cast<MSG*>(lParam)->message == WM_KEYDOWN && wParam == VK_RETURN)
        return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
      break;
    case WM_CHAR:
      // Enter arrives as a carriage-return character, and it still reaches the default procedure
      // below after the search starts.
      if (wParam == VK_RETURN) OnSearchButton(form);
      break;
    case WM_LBUTTONUP: {
      // The edit handles the release first, and only then is the hint cleared.
      LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      OnKeywordBoxClicked(form);
      return result;
    }
    default: break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ResultListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR formData) {
  // The press is recorded before the list's own handling, which reports the row click.
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    // Middle-button presses count as non-right presses, the same as left ones.
    case WM_MBUTTONDBLCLK: OnResultListMousePress(*reinterpret_cast<Form*>(formData), false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: OnResultListMousePress(*reinterpret_cast<Form*>(formData), true); break;
    default: break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void AttachControlHandlers(Form& form) {
  // Every subclass gets the Form's address as its reference data. The mailbox slots also pass
  // their index as the subclass id, which comes back as the slot argument.
  auto data = DWORD_PTR(&form);
  for (size_t slot = 0; slot < form.controls.mailboxSlots.size(); ++slot)
    SetWindowSubclass(form.controls.mailboxSlots[slot], MailboxSlotProc, slot, data);
  SetWindowSubclass(form.controls.commitButton, CommitButtonProc, 0, data);
  SetWindowSubclass(form.controls.keywordBox, KeywordBoxProc, 0, data);
  SetWindowSubclass(form.controls.resultList, ResultListProc, 0, data);
}

std::unique_ptr<Form> CreateForm(HINSTANCE instance) {
  WNDCLASSEXW windowClass = {sizeof windowClass};
  windowClass.lpfnWndProc = FormProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kMainWindowClassName;
  // A second registration of the same class name fails, so a second call returns null.
  if (!RegisterClassExW(&windowClass)) return nullptr;

  auto form = std::make_unique<Form>();
  // Fixed single border, no minimize or maximize box: the window cannot be resized.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  // WS_EX_CONTROLPARENT lets Tab navigation enter the child controls. The position and size given
  // here do not last: CreateFormControls resizes the window and centres it on its monitor's work
  // area.
  if (!CreateWindowExW(WS_EX_CONTROLPARENT, kMainWindowClassName, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
                       nullptr, nullptr, instance, form.get()))
    return nullptr;
  // Runs after creation because it needs form.window, which was set during WM_NCCREATE, to read
  // the DPI and create the children.
  CreateFormControls(*form);
  SetDialogNavigationWindow(form->window);
  return form;
}

void ShowForm(Form& form) {
  ShowWindow(form.window, SW_SHOWNORMAL);
  UpdateWindow(form.window);
  // Focus starts on the search button, and the keyword box keeps its hint until it is clicked.
  SetFocus(form.controls.searchButton);
}
