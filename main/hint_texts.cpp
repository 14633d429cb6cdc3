// Hint texts: the keyword box and the converter box show a hint while they are empty. The hint is ordinary text to
// the rest of the program.
#include "main/form.h"
#include "main/form_events.h"
#include "shared/controls.h"

namespace {

void ClearHint(HWND box, const wchar_t* hint) {
  if (HwndGetTextW(box) == hint) HwndSetText(box, std::wstring());
}

void RestoreHintWhenEmpty(HWND box, const wchar_t* hint) {
  if (GetWindowTextLengthW(box) == 0) HwndSetText(box, std::wstring(hint));
}

}  // namespace

void OnKeywordBoxClicked(Form& form) { ClearHint(form.controls.keywordBox, kKeywordHint); }

void OnKeywordBoxFocusLost(Form& form) { RestoreHintWhenEmpty(form.controls.keywordBox, kKeywordHint); }

void OnConverterBoxFocusGained(Form& form) { ClearHint(form.controls.converterBox, kConverterHint); }

void OnConverterBoxFocusLost(Form& form) { RestoreHintWhenEmpty(form.controls.converterBox, kConverterHint); }
