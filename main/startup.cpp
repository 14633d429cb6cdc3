// Form1's load: the start-up sequence, in its order, before the window is first shown.
#include "main/form.h"
#include "main/maker_services.h"
#include "main/result_list.h"
#include "shared/controls.h"
#include "shared/wide.h"

static std::wstring FormCaption() {
  return L"Vorlek|QQ群:" + Widen(VORLEK_SUPPORT_GROUP) + L"  V1.1";
}

bool RunStartUp(Form& form) {
  HwndSetText(form.window, FormCaption());
  if (CheckForUpdate(form)) return false;  // a newer version's installer runs instead
  LoadKeywordBlacklist(form);
  HitStatisticsPage(form, "tj2.html");
  // The statistics browser is silent by construction: it shows no dialog of its own.
  SetUpResultListColumns(form);
  return true;
}
