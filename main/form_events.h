#pragma once
// The handlers of the main window's events, one per concern; the window procedure only dispatches to them.
#include <windows.h>

struct Form;

void CreateFormControls(Form& form);
// A move to a monitor of another DPI: fonts and twips-based layout at the new DPI.
void ApplyFormDpi(Form& form, UINT dpi, const RECT& suggested);
// Subclasses the controls whose own messages the main window must see (mailbox, Enter key, mouse presses).
void AttachControlHandlers(Form& form);

// Hint texts of the keyword box and the converter box.
void OnKeywordBoxClicked(Form& form);
void OnKeywordBoxFocusLost(Form& form);
void OnConverterBoxFocusGained(Form& form);
void OnConverterBoxFocusLost(Form& form);

// Search command and the worker's mailbox.
void OnSearchButton(Form& form);
void StopSearchWorker(Form& form);
void OnMailboxSlotWritten(Form& form, int slot, const wchar_t* text);

// Result list.
void CommitResultRow(Form& form);
void OnResultListMousePress(Form& form, bool rightButton);
void OnResultRowClicked(Form& form, int row);
void CheckAllRows(Form& form);
void InvertAllChecks(Form& form);
void CopyLinkWithoutLabel(Form& form, HWND box);
void CopyWholeText(Form& form, HWND box);
void OnRowMenuSave(Form& form);

// Transfer command and the status box.
void OnSaveButton(Form& form);
void OnStatusBoxChanged(Form& form);

// Magnet to torrent.
void OnConvertFromRow(Form& form);
void OnConvertFromConverterBox(Form& form);

// Help.
void OnHelpButton(Form& form);

// A hidden browser of the main window has completed a document (kDocumentCompleteMessage).
void OnBrowserDocumentComplete(Form& form, WPARAM wParam, LPARAM lParam);
