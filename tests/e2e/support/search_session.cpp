#include "support/search_session.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "support/standin_sites.h"

namespace e2e {

namespace {

// Percent-encodes every byte outside the unreserved characters, for a control API query value:
// the harness's own, so a fault in the encoder under test cannot hide in the count it asks for.
std::string QueryEscape(std::string_view text) {
  // Each escaped byte becomes '%' plus two uppercase hex digits, taken as the high and low four
  // bits: a space (0x20) gives "%20" and '/' (0x2F) gives "%2F".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // The cast to unsigned char keeps isalnum defined for bytes at or above 0x80, and keeps c >> 4
    // in 0..15 so it indexes kHex.
    auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

bool SearchStart(const VorlekApp& app, const std::wstring& keyword, SearchTrigger trigger) {
  HWND word = app.KeywordBox();
  // A missing box or a failed text set stops here, before any trigger is sent.
  if (!word || !HwndSetText(word, keyword)) return false;
  if (trigger == SearchTrigger::Button) return ButtonClick(app.Button(L"搜索资源"));
  // KeyPress takes no window, so the box must hold the focus before Enter is pressed.
  if (!HwndFocus(word)) return false;
  KeyPress(VK_RETURN);
  return true;
}

HWND SearchWaitFinishedBox(const VorlekApp& app, milliseconds timeout) {
  HWND box = nullptr;
  WaitUntil(
      [&] {
        // Only a Vorlek-titled dialog of this process whose text equals the end text counts; other
        // boxes are passed over, and the check runs every 100 ms until the timeout.
        for (HWND candidate : DialogsFind(kVorlekTitle, app.process.Pid()))
          if (MessageBoxText(candidate) == kSearchFinishedText) box = candidate;
        return box != nullptr;
      },
      timeout, 100ms);
  return box;
}

SearchOutcome SearchRunToEnd(const VorlekApp& app, const std::wstring& keyword, SearchTrigger trigger,
                             milliseconds timeout) {
  SearchOutcome outcome;
  if (!SearchStart(app, keyword, trigger)) {
    ADD_FAILURE() << "could not start the search";
    return outcome;
  }
  HWND box = SearchWaitFinishedBox(app, timeout);
  // On a timeout, finished stays false but the rows and label are still read, so a test can see
  // how far the search got.
  outcome.finished = box != nullptr;
  outcome.rows = ListedRows(app.ListView());
  outcome.foundLabel = HwndGetText(app.FoundLabel());
  if (box) {
    EXPECT_TRUE(DialogPressButton(box, IDOK));
    // After the box is answered, the worker has 10 s to exit.
    EXPECT_TRUE(ProcessWaitGoneByImageName(kWorkerImage, 10s)) << "the worker outlived its answered end box";
  }
  return outcome;
}

std::wstring FoundCountText(size_t count) { return L"搜索到资源共：" + std::to_wstring(count) + L"个"; }

int SearchPageRequests(const std::wstring& keyword, int page) {
  // For the keyword "abc" and page 2, the path is "/bt/search/abc-first-asc-2", sent as
  // "count?path=%2Fbt%2Fsearch%2Fabc-first-asc-2".
  std::string target = "/bt/search/" + Narrow(keyword) + "-first-asc-" + std::to_string(page);
  auto answer = SitesControl(kTorrentSitePort, "count?path=" + QueryEscape(target));
  // atoi gives 0 for a non-numeric answer, so only a site that cannot be reached yields -1.
  return answer ? std::atoi(answer->c_str()) : -1;
}

bool TorrentSiteSet(const std::string& knobs) {
  auto answer = SitesControl(kTorrentSitePort, "set?" + knobs);
  // The knobs count as accepted only when the answer holds a "page_size=" setting.
  return answer && answer->find("page_size=") != std::string::npos;
}

}  // namespace e2e
