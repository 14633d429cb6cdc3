// Keyword blacklist, statistics pages and help on the maker's web server.
#include "main/maker_services.h"

#include "core/maker_files.h"
#include "main/form.h"
#include "main/form_events.h"
#include "main/web_fetch.h"
#include "shared/internet_explorer.h"
#include "shared/site_settings.h"

std::string MakerAddress(const std::string& path) { return Sites().makerSiteRoot + path; }

void LoadKeywordBlacklist(Form& form) {
  form.keywordBlacklist = core::AcceptBlacklist(FetchUrlText(MakerAddress("/mirtel/black.txt"), kMakerTextFetchLimit));
}

void HitStatisticsPage(Form& form, const std::string& page) {
  // Silent by construction: the browser layer never shows a dialog of its own.
  if (!form.statisticsBrowser) form.statisticsBrowser = std::make_unique<Browser>(form.window, kStatisticsBrowserId);
  form.statisticsBrowser->Navigate(MakerAddress("/mirtel/" + page));
}

void OnHelpButton(Form&) { OpenInInternetExplorer(MakerAddress("/mirtel/help.html")); }
