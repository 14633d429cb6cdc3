// Hint texts: WordText and the converter box show a hint while they are empty. The hint is ordinary text to
// the rest of the program.
#include "main/form.h"
#include "main/form_events.h"
#include "shared/controls.h"

void OnWordTextClicked(Form& form) {
  if (HwndGetTextW(form.wordText) == kWordTextHint) HwndSetText(form.wordText, std::wstring());
}

void OnWordTextFocusLost(Form& form) {
  if (GetWindowTextLengthW(form.wordText) == 0) HwndSetText(form.wordText, std::wstring(kWordTextHint));
}

void OnText4FocusGained(Form& form) {
  if (HwndGetTextW(form.converterBox) == kText4Hint) HwndSetText(form.converterBox, std::wstring());
}

void OnText4FocusLost(Form& form) {
  if (GetWindowTextLengthW(form.converterBox) == 0) HwndSetText(form.converterBox, std::wstring(kText4Hint));
}
