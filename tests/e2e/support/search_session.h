#pragma once
// Driving a real search through Vorlek and its worker against the stand-in torrent site: start it
// the way a user does, wait for the end-of-search box, and ask the site what it was asked for.
#include <windows.h>

#include <string>
#include <vector>

#include "support/result_rows.h"
#include "support/vorlek_app.h"

namespace e2e {

inline constexpr wchar_t kSearchFinishedText[] = L"搜索完成！";
inline constexpr wchar_t kWorkerImage[] = L"Sarvik.exe";

enum class SearchTrigger { EnterKey, Button };

// Puts the keyword into the keyword box and starts the search with Enter in the box or a click on
// "搜索资源". False when a control could not be reached.
bool SearchStart(const VorlekApp& app, const std::wstring& keyword, SearchTrigger trigger);

// Waits for Vorlek's message box "搜索完成！"; nullptr after timeout.
HWND SearchWaitFinishedBox(const VorlekApp& app, milliseconds timeout);

struct SearchOutcome {
  bool finished = false;  // the "搜索完成！" box came
  std::vector<ListedRow> rows;
  std::wstring foundLabel;
};

// Runs one search to its end: starts it, waits for the end box, reads the list and the found label while the
// box is open, answers the box and waits until the worker has ended.
SearchOutcome SearchRunToEnd(const VorlekApp& app, const std::wstring& keyword,
                             SearchTrigger trigger = SearchTrigger::Button, milliseconds timeout = 60s);

// The status text after `count` committed rows.
std::wstring FoundCountText(size_t count);

// Requests the torrent site has seen for the result page `page` of `keyword` (matched with its
// percent escapes decoded, as the site reads them); -1 when the site is down.
int SearchPageRequests(const std::wstring& keyword, int page);

// Sets torrent site knobs ("page_size=12&delay_ms=0"); false when the site refused them.
bool TorrentSiteSet(const std::string& knobs);

}  // namespace e2e
