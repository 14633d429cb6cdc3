// Hint texts: the keyword box and the converter box show a hint while they are empty. The hint is ordinary text to
// the rest of the program.
#include "main/form.h"
#include "main/form_events.h"
#include "shared/controls.h"

void OnKeywordBoxClicked(Form& form) {
  if (HwndGetTextW(form.keywordBox) == kKeywordHint) HwndSetText(form.keywordBox, std::wstring());
}

void OnKeywordBoxFocusLost(Form& form) {
  if (GetWindowTextLengthW(form.keywordBox) == 0) HwndSetText(form.keywordBox, std::wstring(kKeywordHint));
}

void OnConverterBoxFocusGained(Form& form) {
  if (HwndGetTextW(form.converterBox) == kConverterHint) HwndSetText(form.converterBox, std::wstring());
}

void OnConverterBoxFocusLost(Form& form) {
  if (GetWindowTextLengthW(form.converterBox) == 0) HwndSetText(form.converterBox, std::wstring(kConverterHint));
}
