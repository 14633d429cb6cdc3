// The main window's load: the start-up sequence, in its order, before the window is first shown.
#include "main/form.h"
#include "main/maker_services.h"
#include "main/result_list.h"
#include "shared/controls.h"
#include "shared/site_settings.h"
#include "shared/wide.h"

static std::wstring FormCaption() {
  return L"Vorlek|QQ群:" + Widen(VORLEK_SUPPORT_GROUP) + L"  V" + Widen(VORLEK_VERSION);
}

// Told once, before anything uses an address: which settings were not usable and what is used instead.
static void ReportSettingsProblems(Form& form) {
  const std::wstring problems = SettingsProblemText(LoadedSettings());
  if (!problems.empty()) ShowMessage(form.window, problems, kProductTitle, MB_OK | MB_ICONWARNING);
}

bool RunStartUp(Form& form) {
  HwndSetText(form.window, FormCaption());
  ReportSettingsProblems(form);
  if (CheckForUpdate(form)) return false;  // a newer version's installer runs instead
  LoadKeywordBlacklist(form);
  HitStatisticsPage(form, "tj2.html");
  // The statistics browser is silent by construction: it shows no dialog of its own.
  SetUpResultListColumns(form);
  return true;
}
