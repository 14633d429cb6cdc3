// Update check, keyword blacklist, statistics pages and help on the maker's web server.
#include "main/maker_services.h"

#include "main/form.h"
#include "main/form_events.h"
#include "shared/internet_explorer.h"

static std::string MakerAddress(const std::string& path) { return std::string("http://") + VORLEK_MAKER_HOST + path; }

// SEAM: the version check over the web arrives with the web fetch layer; until then no update is offered.
bool CheckForUpdate(Form&) { return false; }

// SEAM: the blacklist download arrives with the web fetch layer; until then the list stays empty.
void LoadKeywordBlacklist(Form&) {}

// SEAM: the statistics browser arrives with the browser layer; until then no page is loaded.
void HitStatisticsPage(Form&, const std::string&) {}

void OnHelpButton(Form&) { OpenInInternetExplorer(MakerAddress("/mirtel/help.html")); }
